#ifndef PAGEWRIGHT_QLAYERSDLANIMATION_H
#define PAGEWRIGHT_QLAYERSDLANIMATION_H

#include "QLayerNamedAnimation.h"

/// A layer animated from a state variable: the variable's name.
class QLayerSDLAnimation : public QLayerNamedAnimation {
    Q_OBJECT

public:
    QLayerSDLAnimation(plCreatable* obj, QWidget* parent = nullptr);
    void commitEdits() override;
};

#endif
