/*
 * Gives a label its link look once, at construction, and turns a left press followed by a release
 * inside it into activated().
 */
#include "QLinkLabel.h"

#include <QMouseEvent>

QLinkLabel::QLinkLabel(QWidget* parent)
    : QLabel(parent)
{
    setLinkLook();
}

QLinkLabel::QLinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setLinkLook();
}

void QLinkLabel::setLinkLook()
{
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette linkPalette = palette();
    const QBrush blue(QColor(0, 0, 255, 255), Qt::SolidPattern);
    // The Disabled group is left alone, so a disabled label keeps its usual text colour.
    linkPalette.setBrush(QPalette::Active, QPalette::WindowText, blue);
    linkPalette.setBrush(QPalette::Inactive, QPalette::WindowText, blue);
    setPalette(linkPalette);
    setCursor(Qt::PointingHandCursor);
}

void QLinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Each press sets the flag anew, so pressing another button during a left press cancels the
    // click.
    fPressed = event->button() == Qt::LeftButton && rect().contains(event->pos());
}

void QLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!fPressed)
        return;
    fPressed = false;
    // The widget that took the press also receives the release when the pointer has left it, hence
    // the second position test.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit activated();
}
