#ifndef PAGEWRIGHT_QANIMTIMECONVERT_H
#define PAGEWRIGHT_QANIMTIMECONVERT_H

#include "QCreatable.h"

class QATCCurveLink;
class QDoubleListWidget;
class QFlagGroup;
class QFloatEdit;
class QTreeWidget;
class QTreeWidgetItem;
class plATCEaseCurve;
class plAnimTimeConvert;

/// The form of an animation time converter: its flags, timing values,
/// callbacks, stop points and three ease curves. Callbacks and curves
/// change at once; everything else is written back on close.
class QAnimTimeConvert : public QCreatable {
    Q_OBJECT

public:
    QAnimTimeConvert(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QFlagGroup* flagGroup() const { return fFlags; }
    QFloatEdit* beginEdit() const { return fBegin; }
    QFloatEdit* endEdit() const { return fEnd; }
    QFloatEdit* loopBeginEdit() const { return fLoopBegin; }
    QFloatEdit* loopEndEdit() const { return fLoopEnd; }
    QFloatEdit* speedEdit() const { return fSpeed; }
    QFloatEdit* animTimeEdit() const { return fAnimTime; }
    QFloatEdit* worldTimeEdit() const { return fWorldTime; }
    QTreeWidget* callbackTree() const { return fCallbacks; }
    QDoubleListWidget* stopPointList() const { return fStopPoints; }
    QATCCurveLink* easeInLink() const { return fEaseIn; }
    QATCCurveLink* easeOutLink() const { return fEaseOut; }
    QATCCurveLink* speedEaseLink() const { return fSpeedEase; }

protected slots:
    void callbackContextMenu(QPoint pos);
    void activateCallbackItem(QTreeWidgetItem* item, int column);
    void newEaseIn(short type);
    void newEaseOut(short type);
    void newSpeedEase(short type);
    void delEaseIn();
    void delEaseOut();
    void delSpeedEase();

private:
    plAnimTimeConvert* converter() const;
    /// Hands a new curve (or null) to the converter through setter; the
    /// old curve's form goes first, since the converter frees the curve.
    void replaceCurve(QATCCurveLink* link, plATCEaseCurve* old, plATCEaseCurve* curve,
        void (plAnimTimeConvert::*setter)(plATCEaseCurve*));

    QFlagGroup* fFlags;
    QFloatEdit *fBegin, *fEnd, *fLoopBegin, *fLoopEnd, *fSpeed, *fAnimTime, *fWorldTime;
    QTreeWidget* fCallbacks;
    QDoubleListWidget* fStopPoints;
    QATCCurveLink *fEaseIn, *fEaseOut, *fSpeedEase;
};

#endif
