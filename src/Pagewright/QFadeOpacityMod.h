/*
 * Declares a form whose widgets are filled from the object at construction and written back in
 * commitEdits.
 */
#ifndef PAGEWRIGHT_QFADEOPACITYMOD_H
#define PAGEWRIGHT_QFADEOPACITYMOD_H

#include "QCreatable.h"

class QCheckBox;
class QCreatableLink;
class QFloatEdit;

/// The fade-opacity modifier: "Bounds Centered" and the fade times.
class QFadeOpacityMod : public QCreatable {
    Q_OBJECT

public:
    QFadeOpacityMod(plCreatable* obj, QWidget* parent = nullptr);
    void commitEdits() override;

    QCheckBox* boundsCentered() const { return fBoundsCentered; }
    QFloatEdit* fadeUp() const { return fFadeUp; }
    QFloatEdit* fadeDown() const { return fFadeDown; }

private:
    // Built by FormPattern::basePartLink; commitEdits does not read it.
    QCreatableLink* fSynchLink;
    QCheckBox* fBoundsCentered;
    QFloatEdit* fFadeUp;
    QFloatEdit* fFadeDown;
};

#endif
