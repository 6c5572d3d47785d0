#ifndef PAGEWRIGHT_QDOUBLELISTWIDGET_H
#define PAGEWRIGHT_QDOUBLELISTWIDGET_H

#include <QList>
#include <QListWidget>

/// A list of floating-point numbers edited through its context menu, shown
/// with six significant digits; the form reads the exact values back with
/// values().
class QDoubleListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit QDoubleListWidget(QWidget* parent = nullptr);

    void addValue(double value);
    QList<double> values() const { return fValues; }

    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QList<double> fValues;
};

#endif
