#ifndef PAGEWRIGHT_QATCEASECURVE_H
#define PAGEWRIGHT_QATCEASECURVE_H

#include "QCreatable.h"

class QFloatEdit;
class QGroupBox;

/// The form of one ease curve: its speeds, lengths and begin time and,
/// for a spline curve, the four spline coefficients.
class QATCEaseCurve : public QCreatable {
    Q_OBJECT

public:
    QATCEaseCurve(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QFloatEdit* startSpeedEdit() const { return fStartSpeed; }
    QFloatEdit* speedEdit() const { return fSpeed; }
    QFloatEdit* minLengthEdit() const { return fMinLength; }
    QFloatEdit* maxLengthEdit() const { return fMaxLength; }
    QFloatEdit* beginWorldTimeEdit() const { return fBeginWorldTime; }
    QFloatEdit* lengthEdit() const { return fLength; }
    /// The "Spline Coefficients" group, null for other curves.
    QGroupBox* splineGroup() const { return fSplineGroup; }
    QFloatEdit* coefEdit(int i) const { return fCoef[i]; }

private:
    QFloatEdit *fStartSpeed, *fSpeed, *fMinLength, *fMaxLength, *fBeginWorldTime, *fLength;
    QGroupBox* fSplineGroup = nullptr;
    QFloatEdit* fCoef[4] = { nullptr, nullptr, nullptr, nullptr };
};

#endif
