#ifndef PAGEWRIGHT_QFINDDRAWKEYDIALOG_H
#define PAGEWRIGHT_QFINDDRAWKEYDIALOG_H

#include "ResManager/plKey.h"
#include "ResManager/plLocation.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QSpinBox;
class plResManager;

/// Chooses a drawable of a page and a drawable index for a draw interface.
class QFindDrawKeyDialog : public QDialog {
    Q_OBJECT

public:
    explicit QFindDrawKeyDialog(QWidget* parent = nullptr);

    void init(plResManager* mgr, plLocation loc);
    /// The chosen drawable (empty when the page has none).
    plKey selection() const;

    QComboBox* keyBox() const { return fKeyBox; }
    QSpinBox* indexBox() const { return fIndex; }

private:
    plResManager* fResMgr = nullptr;
    plLocation fLocation;
    std::vector<plKey> fKeys;
    QComboBox* fKeyBox;
    QSpinBox* fIndex;
};

#endif
