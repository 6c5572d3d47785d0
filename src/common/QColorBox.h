#ifndef KV_COMMON_QCOLORBOX_H
#define KV_COMMON_QCOLORBOX_H

#include <QColor>
#include <QWidget>

/// A colour swatch: paints its whole rectangle in the colour with a thin
/// black frame, and reports a left click (press and release inside it) as
/// `activated()`.
class QColorBox : public QWidget {
    Q_OBJECT

public:
    explicit QColorBox(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return fColor; }

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fColor;
    bool fPressed = false;
};

#endif
