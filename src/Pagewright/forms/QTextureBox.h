#ifndef PAGEWRIGHT_QTEXTUREBOX_H
#define PAGEWRIGHT_QTEXTUREBOX_H

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class plMipmap;

/// Shows one level of a mipmap as an image, at its own size. The box keeps
/// the decoded pixels of that level and the image over them.
class QTextureBox : public QWidget {
public:
    explicit QTextureBox(QWidget* parent = nullptr);

    /// Decodes level of mip (the last level when level is beyond it) and
    /// shows it; a null mipmap, one without levels or one whose data does
    /// not decode shows nothing. Returns the decoding failure's message, or
    /// an empty text.
    QString loadLevel(const plMipmap* mip, int level);
    const QImage* image() const { return fImage.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QImage> fImage;
    std::vector<unsigned char> fBuffer;
};

#endif
