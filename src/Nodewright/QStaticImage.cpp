/*
 * Draws an owned picture, or a message without one. setPixmap and resizeEvent run fitPicture,
 * which stores the size paintEvent draws at.
 */
#include "QStaticImage.h"

#include <QPainter>
#include <QPixmap>

QStaticImage::QStaticImage(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QStaticImage::~QStaticImage()
{
    delete fPixmap;
}

void QStaticImage::setPixmap(QPixmap* pixmap)
{
    // Passing the current picture again must not delete it.
    if (pixmap == fPixmap)
        return;
    delete fPixmap;
    fPixmap = pixmap;
    fitPicture();
    update();
}

void QStaticImage::setMessage(const QString& message)
{
    fMessage = message;
    update();
}

void QStaticImage::fitPicture()
{
    if (!fPixmap || fPixmap->isNull())
        return;
    double fx = fPixmap->width() > width() ? double(width()) / fPixmap->width() : 1.0;
    double fy = fPixmap->height() > height() ? double(height()) / fPixmap->height() : 1.0;
    // The smaller factor keeps the proportions: 800x600 in a 400x400 widget gives 0.5 and 0.67, so
    // 400x300.
    double f = qMin(fx, fy);
    fScaledWidth = int(fPixmap->width() * f);
    fScaledHeight = int(fPixmap->height() * f);
}

void QStaticImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPicture();
}

void QStaticImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fPixmap && !fPixmap->isNull()) {
        // The pixmap stays at full size and is scaled while drawing, so enlarging the widget
        // regains detail.
        painter.drawPixmap(QRect(0, 0, fScaledWidth, fScaledHeight), *fPixmap);
    } else if (!fMessage.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, fMessage);
    }
}
