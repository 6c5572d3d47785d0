#ifndef PAGEWRIGHT_QDOUBLELISTWIDGET_H
#define PAGEWRIGHT_QDOUBLELISTWIDGET_H

#include <QList>
#include <QListWidget>

/// A list of floating-point numbers edited through its context menu, shown
/// with six significant digits; the form reads the exact values back with
/// values(), or, for values given as 32-bit floats, with floatValues(),
/// which gives each float's very bits back (a NaN stays the NaN it was).
class QDoubleListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit QDoubleListWidget(QWidget* parent = nullptr);

    void addValue(double value);
    void addValue(float value);
    QList<double> values() const;
    QList<float> floatValues() const;

    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Entry {
        double value;
        float given; // the float it was given as, when givenAsFloat
        bool givenAsFloat;
    };
    void appendRow(const Entry& entry);

    QList<Entry> fEntries;
};

#endif
