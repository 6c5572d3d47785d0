#ifndef PAGEWRIGHT_QATCCURVELINK_H
#define PAGEWRIGHT_QATCCURVELINK_H

#include "QCreatableLink.h"

/// The link of one ease curve of a time converter: its menu creates a new
/// curve of a chosen class (createObject) or deletes the curve (delObject).
class QATCCurveLink : public QCreatableLink {
    Q_OBJECT

public:
    explicit QATCCurveLink(QWidget* parent = nullptr);

protected slots:
    void menuRequested() override;
};

#endif
