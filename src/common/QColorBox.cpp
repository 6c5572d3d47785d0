#include "QColorBox.h"

#include <QMouseEvent>
#include <QPainter>

QColorBox::QColorBox(QWidget* parent)
    : QWidget(parent)
{
    setColor(QColor());
}

void QColorBox::setColor(const QColor& color)
{
    fColor = color;
    update();
}

void QColorBox::mousePressEvent(QMouseEvent* event)
{
    fPressed = event->button() == Qt::LeftButton && rect().contains(event->pos());
}

void QColorBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!fPressed)
        return;
    fPressed = false;
    // A press that ends outside the swatch cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit activated();
}

void QColorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(fColor));
    painter.setPen(QPen(QColor(0, 0, 0, 255)));
    // The frame's right and bottom edges lie on the last pixel column and row.
    painter.drawRect(QRect(rect().topLeft(), QSize(width() - 1, height() - 1)));
    painter.end();
}
