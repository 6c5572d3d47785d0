#ifndef PAGEWRIGHT_QGUISKIN_H
#define PAGEWRIGHT_QGUISKIN_H

#include "QCreatable.h"

class QComboBox;
class QCreatableLink;
class QIntEdit;

/// The form of a GUI skin: margins, texture and the texture rectangle of
/// each of its fourteen elements, one shown at a time.
class QGUISkin : public QCreatable {
    Q_OBJECT

public:
    QGUISkin(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QIntEdit* itemMarginEdit() const { return fItemMargin; }
    QIntEdit* borderEdit() const { return fBorder; }
    QCreatableLink* textureLink() const { return fTexture; }
    QComboBox* elementBox() const { return fElement; }
    QIntEdit* xEdit() const { return fX; }
    QIntEdit* yEdit() const { return fY; }
    QIntEdit* widthEdit() const { return fWidth; }
    QIntEdit* heightEdit() const { return fHeight; }
    int currentElement() const { return fCurrentElement; }

protected slots:
    void setTexture();
    void unsetTexture();
    void setElement(int which);

private:
    QIntEdit *fItemMargin, *fBorder;
    QCreatableLink* fTexture;
    QComboBox* fElement;
    QIntEdit *fX, *fY, *fWidth, *fHeight;
    int fCurrentElement = -1;

    void storeElement();
};

#endif
