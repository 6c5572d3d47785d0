#ifndef PAGEWRIGHT_QLAYERNAMEDANIMATION_H
#define PAGEWRIGHT_QLAYERNAMEDANIMATION_H

#include "QCreatable.h"

class QCreatableLink;
class QLineEdit;

/// What the movie and SDL animation forms share: a link to the layer
/// animation's own form and one name field written back on close.
class QLayerNamedAnimation : public QCreatable {
    Q_OBJECT

public:
    QLineEdit* nameEdit() const { return fName; }

protected:
    QLayerNamedAnimation(
        plCreatable* obj, short type, const QString& label, const QString& name, QWidget* parent);

    QCreatableLink* fAnimLink;
    QLineEdit* fName;
};

#endif
