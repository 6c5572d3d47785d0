#ifndef PAGEWRIGHT_QDRAWABLELIST_H
#define PAGEWRIGHT_QDRAWABLELIST_H

#include "QKeyList.h"

/// The drawables of a draw interface: pairs of drawable key and drawable
/// index, one row each, edited through the context menu.
class QDrawableList : public QKeyList {
    Q_OBJECT

public:
    explicit QDrawableList(plKey owner, QWidget* parent = nullptr);

    void addDrawable(plKey drawable, int index);
    void delDrawable(int row);
    QList<int> drawableIndices() const { return fIndices; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// Opens the materials that the spans of a row's drawable use.
    void openMaterials(int row);

    plKey fDrawOwner;
    QList<int> fIndices;
};

#endif
