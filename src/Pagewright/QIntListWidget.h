#ifndef PAGEWRIGHT_QINTLISTWIDGET_H
#define PAGEWRIGHT_QINTLISTWIDGET_H

#include <QList>
#include <QListWidget>

/// A list of integers edited through its context menu; "Add Item" offers
/// the range given at construction. The form reads the list back with
/// values().
class QIntListWidget : public QListWidget {
    Q_OBJECT

public:
    QIntListWidget(int min, int max, QWidget* parent = nullptr);

    void addValue(int value);
    QList<int> values() const { return fValues; }

    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QList<int> fValues;
    int fMin, fMax;
};

#endif
