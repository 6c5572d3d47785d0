/*
 * Copies the values of an ease curve into edits when the form is built, and commitEdits copies
 * them back into the same object. The form connects no signal from the edits, so typed values stay
 * in the widgets until commitEdits runs. Both passes reach the curve through fCreatable, which
 * must still be alive at that moment.
 */
#include "QATCEaseCurve.h"

#include "FormPattern.h"
#include "Objects/Animation/plSplineEaseCurve.h"
#include "QFloatEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>

// The class index comes from the object rather than a constant, since one form serves several
// curve classes.
QATCEaseCurve::QATCEaseCurve(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pCre->ClassIndex(), parent)
{
    plATCEaseCurve* curve = plATCEaseCurve::Convert(fCreatable, true);

    // The auto parameter hands setValue the member in its own type, without a conversion at this
    // point.
    auto makeEdit = [this](auto value) {
        auto* edit = new QFloatEdit(this);
        edit->setValue(value);
        return edit;
    };
    fStartSpeed = makeEdit(curve->fStartSpeed);
    fSpeed = makeEdit(curve->fSpeed);
    fMinLength = makeEdit(curve->fMinLength);
    fMaxLength = makeEdit(curve->fMaxLength);
    fBeginWorldTime = makeEdit(curve->fBeginWorldTime);
    fLength = makeEdit(curve->fLength);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(new QLabel(tr("Start Speed:"), this), 0, 0);
    layout->addWidget(fStartSpeed, 0, 1);
    layout->addItem(new QSpacerItem(16, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 2);
    layout->addWidget(new QLabel(tr("Speed:"), this), 0, 3);
    layout->addWidget(fSpeed, 0, 4);
    layout->addWidget(new QLabel(tr("Min Length:"), this), 1, 0);
    layout->addWidget(fMinLength, 1, 1);
    layout->addWidget(new QLabel(tr("Max Length:"), this), 1, 3);
    layout->addWidget(fMaxLength, 1, 4);
    layout->addWidget(new QLabel(tr("Begin World Time:"), this), 2, 0);
    layout->addWidget(fBeginWorldTime, 2, 1);
    layout->addWidget(new QLabel(tr("Length:"), this), 2, 3);
    layout->addWidget(fLength, 2, 4);

    if (plSplineEaseCurve* spline = plSplineEaseCurve::Convert(fCreatable, true)) {
        fSplineGroup = new QGroupBox(tr("Spline Coefficients"), this);
        auto* laySpline = new QGridLayout(fSplineGroup);
        for (int i = 0; i < 4; ++i) {
            fCoef[i] = new QFloatEdit(fSplineGroup);
            fCoef[i]->setValue(spline->fCoef[i]);
            // Fills two columns row by row: coefficient 2 goes to row 1, column 0, and coefficient
            // 3 to row 1, column 1.
            laySpline->addWidget(fCoef[i], i / 2, i % 2);
        }
        // Spans columns 0 to 4, the full width of the label, edit, spacer, label and edit above.
        layout->addWidget(fSplineGroup, 3, 0, 1, 5);
    }
}

void QATCEaseCurve::commitEdits()
{
    plATCEaseCurve* curve = plATCEaseCurve::Convert(fCreatable, true);
    curve->fStartSpeed = fStartSpeed->floatValue();
    curve->fSpeed = fSpeed->floatValue();
    curve->fMinLength = fMinLength->floatValue();
    curve->fMaxLength = fMaxLength->floatValue();
    curve->fBeginWorldTime = fBeginWorldTime->value();
    curve->fLength = fLength->floatValue();
    if (plSplineEaseCurve* spline = plSplineEaseCurve::Convert(fCreatable, true)) {
        for (int i = 0; i < 4; ++i)
            spline->fCoef[i] = fCoef[i]->floatValue();
    }
}
