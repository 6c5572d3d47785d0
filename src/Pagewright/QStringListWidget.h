#ifndef PAGEWRIGHT_QSTRINGLISTWIDGET_H
#define PAGEWRIGHT_QSTRINGLISTWIDGET_H

#include <QListWidget>
#include <QStringList>

/// A list of strings edited through its context menu; the form reads the
/// list back with strings().
class QStringListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit QStringListWidget(QWidget* parent = nullptr);

    void addString(const QString& str);
    QStringList strings() const { return fStrings; }

    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QStringList fStrings;
};

#endif
