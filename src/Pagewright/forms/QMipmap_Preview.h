#ifndef PAGEWRIGHT_QMIPMAP_PREVIEW_H
#define PAGEWRIGHT_QMIPMAP_PREVIEW_H

#include "QCreatable.h"

class QSpinBox;
class QTextureBox;

/// Shows one level of a mipmap as an image, the level chosen in a spin box.
class QMipmap_Preview : public QCreatable {
    Q_OBJECT

public:
    QMipmap_Preview(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override { }

    QSpinBox* levelBox() const { return fLevelBox; }
    QTextureBox* textureBox() const { return fTexture; }
    int level() const { return fLevel; }

public slots:
    void setLevel(int level);

private:
    QTextureBox* fTexture;
    QSpinBox* fLevelBox;
    int fLevel = 0;
};

#endif
