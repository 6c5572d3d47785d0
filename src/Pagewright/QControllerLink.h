#ifndef PAGEWRIGHT_QCONTROLLERLINK_H
#define PAGEWRIGHT_QCONTROLLERLINK_H

#include "QCreatableLink.h"

/// A link to an owned animation controller; its menu creates a controller
/// of a chosen class (createObject) or deletes the one there (delObject).
class QControllerLink : public QCreatableLink {
    Q_OBJECT

public:
    QControllerLink(const QString& text, QWidget* parent = nullptr, bool withMenu = true);

protected slots:
    void menuRequested() override;
};

#endif
