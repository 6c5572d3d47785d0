#ifndef NODEWRIGHT_QSTATICIMAGE_H
#define NODEWRIGHT_QSTATICIMAGE_H

#include <QString>
#include <QWidget>

class QPixmap;

/// A picture preview: the picture drawn at the top left, shrunk
/// proportionally to fit the widget but never enlarged. Without a picture it
/// shows its message, if any (for a picture that could not be read).
class QStaticImage : public QWidget {
    Q_OBJECT

public:
    explicit QStaticImage(QWidget* parent = nullptr);
    ~QStaticImage() override;

    /// Takes the picture over (null for none), deleting the previous one, and
    /// fits it to the widget's size.
    void setPixmap(QPixmap* pixmap);
    QPixmap* pixmap() const { return fPixmap; }
    /// The text shown while there is no picture; empty for none.
    void setMessage(const QString& message);
    QString message() const { return fMessage; }

    /// The size the picture is drawn at; -1 before a picture was fitted.
    int scaledWidth() const { return fScaledWidth; }
    int scaledHeight() const { return fScaledHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPicture();

    QPixmap* fPixmap = nullptr;
    int fScaledWidth = -1;
    int fScaledHeight = -1;
    QString fMessage;
};

#endif
