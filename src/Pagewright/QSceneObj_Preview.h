#ifndef PAGEWRIGHT_QSCENEOBJ_PREVIEW_H
#define PAGEWRIGHT_QSCENEOBJ_PREVIEW_H

#include "QCreatable.h"

class QPlasmaRender;

/// The three-dimensional preview of a scene object; it edits nothing.
class QSceneObj_Preview : public QCreatable {
    Q_OBJECT

public:
    QSceneObj_Preview(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override { }

    QPlasmaRender* view() const { return fRender; }

private:
    QPlasmaRender* fRender;
};

#endif
