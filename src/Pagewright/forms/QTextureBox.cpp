/*
 * Decodes one mipmap level into a buffer, wraps it in an image and paints that unscaled.
 */
#include "QTextureBox.h"

#include "Debug/hsExceptions.h"
#include "Objects/Bitmap/plMipmap.h"

#include <QPainter>

QTextureBox::QTextureBox(QWidget* parent)
    : QWidget(parent)
{
}

QString QTextureBox::loadLevel(const plMipmap* mip, int level)
{
    // The image goes first because QImage does not copy the pixels it is given: it reads fBuffer
    // for as long as it lives.
    fImage.reset();
    fBuffer.clear();
    if (!mip) {
        update();
        return QString();
    }
    const int levels = static_cast<int>(mip->getNumLevels());
    // Level 9 of 4 becomes 3. With no levels the result is -1, which the next test catches along
    // with a negative argument.
    if (level >= levels)
        level = levels - 1;
    if (level < 0) {
        update();
        return QString();
    }

    const size_t size = mip->GetUncompressedSize(level);
    try {
        fBuffer.resize(size);
        mip->DecompressImage(level, fBuffer.data(), size);
    } catch (const hsException& ex) {
        fBuffer.clear();
        update();
        return QString::fromUtf8(ex.what());
    }
    // Compressed levels decode as R,G,B,A; the image wants B,G,R,A.
    if (mip->fCompressionType != plBitmap::kUncompressed) {
        for (size_t i = 0; i + 2 < size; i += 4)
            std::swap(fBuffer[i], fBuffer[i + 2]);
    }
    const int width = static_cast<int>(mip->getLevelWidth(level));
    const int height = static_cast<int>(mip->getLevelHeight(level));
    // Rows are width * 4 bytes apart, so a 64 by 32 level needs 64 * 4 * 32 = 8192 bytes in
    // fBuffer.
    fImage.reset(new QImage(fBuffer.data(), width, height, width * 4, QImage::Format_ARGB32));
    resize(width, height);
    update();
    return QString();
}

void QTextureBox::paintEvent(QPaintEvent* event)
{
    if (!fImage) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, *fImage);
}
