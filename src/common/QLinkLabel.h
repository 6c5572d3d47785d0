#ifndef KV_COMMON_QLINKLABEL_H
#define KV_COMMON_QLINKLABEL_H

#include <QLabel>

/// A label that looks and acts like a hyperlink: underlined blue text, a
/// pointing-hand cursor, and `activated()` on a left click (press and release
/// inside the label).
class QLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit QLinkLabel(QWidget* parent = nullptr);
    QLinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setLinkLook();

    bool fPressed = false;
};

#endif
