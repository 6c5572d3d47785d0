#ifndef PAGEWRIGHT_QTRACKBALL_H
#define PAGEWRIGHT_QTRACKBALL_H

#include <QMatrix4x4>
#include <QPointF>
#include <QVector3D>

/// A virtual trackball: a press picks a point on the unit sphere, a drag
/// turns the view so that the point follows the mouse. Positions run from
/// -1 to 1 across the view, y upwards.
class QTrackball {
public:
    virtual ~QTrackball() = default;

    void press(const QPointF& p);
    void drag(const QPointF& p);
    const QMatrix4x4& rotation() const { return fRotation; }

private:
    QMatrix4x4 fRotation;
    QMatrix4x4 fPressRotation;
    QVector3D fPressVector;
};

#endif
