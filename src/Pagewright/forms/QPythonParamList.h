#ifndef PAGEWRIGHT_QPYTHONPARAMLIST_H
#define PAGEWRIGHT_QPYTHONPARAMLIST_H

#include "Objects/Python/plPythonParameter.h"

#include <QList>
#include <QTreeWidget>

/// The three column texts of a parameter's row: ID, type name and value.
QStringList paramRowTexts(const plPythonParameter& param);

/// The parameters of a Python file modifier, kept as copies (one per row,
/// in row order) and edited through the context menu; the form writes
/// them back when it commits.
class QPythonParamList : public QTreeWidget {
    Q_OBJECT

public:
    explicit QPythonParamList(QWidget* parent = nullptr);

    void addParameter(const plPythonParameter& param);
    void delParameter(int row);
    QList<plPythonParameter> parameters() const { return fParams; }

    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

protected slots:
    void handleActivate(QTreeWidgetItem* item, int column);

private:
    QList<plPythonParameter> fParams;
};

#endif
