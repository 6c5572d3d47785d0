#ifndef PAGEWRIGHT_QLAYERMOVIE_H
#define PAGEWRIGHT_QLAYERMOVIE_H

#include "QLayerNamedAnimation.h"

/// A movie layer (also Bink and AVI): its movie file name.
class QLayerMovie : public QLayerNamedAnimation {
    Q_OBJECT

public:
    QLayerMovie(plCreatable* obj, QWidget* parent = nullptr);
    void commitEdits() override;
};

#endif
