/*
 * Turns mouse positions into a rotation. press() stores the starting point and rotation, and each
 * drag() computes a fresh result from those two, so a press must come before its drags and
 * rounding does not build up between them.
 */
#include "QTrackball.h"

#include <QQuaternion>

#include <algorithm>
#include <cmath>

namespace {

// Lifts a point onto the unit sphere: (0.6, 0) leaves 0.64 and gets z = 0.8. A point outside the
// circle, such as (1, 1), is pulled to its rim at about (0.71, 0.71, 0).
QVector3D onSphere(const QPointF& p)
{
    QVector3D v(float(p.x()), float(p.y()), 0.0f);
    const float rest = 1.0f - QVector3D::dotProduct(v, v);
    if (rest > 0.0f)
        v.setZ(std::sqrt(rest));
    else
        v.normalize();
    return v;
}

} // namespace

void QTrackball::press(const QPointF& p)
{
    fPressVector = onSphere(p);
    fPressRotation = fRotation;
}

void QTrackball::drag(const QPointF& p)
{
    const QVector3D c = onSphere(p);
    const QVector3D axis = QVector3D::crossProduct(fPressVector, c).normalized();
    // Rounding can take the product of two unit vectors just past 1.
    const float dot = std::max(-1.0f, std::min(1.0f, QVector3D::dotProduct(fPressVector, c)));
    const float angle = float(std::acos(dot) * 114.59155902616465);
    QMatrix4x4 turn;
    turn.rotate(QQuaternion::fromAxisAndAngle(axis, angle));
    // The turn stands on the left, so it applies after the stored rotation, about the view's axes.
    fRotation = turn * fPressRotation;
}
