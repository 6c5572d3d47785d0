#ifndef PAGEWRIGHT_QFINDKEYDIALOG_H
#define PAGEWRIGHT_QFINDKEYDIALOG_H

#include "ResManager/plKey.h"
#include "ResManager/plLocation.h"

#include <QDialog>

#include <vector>

class QComboBox;
class plResManager;

/// "Find Object...": picks an existing object by page, class and name.
class QFindKeyDialog : public QDialog {
    Q_OBJECT

public:
    explicit QFindKeyDialog(QWidget* parent = nullptr);

    /// Presets the boxes to an existing key (an empty key: the first rows).
    void init(plResManager* mgr, plKey current);
    /// Presets the boxes to a page (when set) and a class (when not negative).
    void init(plResManager* mgr, plLocation loc, short type);
    /// The chosen object's key, or an empty key when no object is current.
    plKey selection() const;

    QComboBox* locationBox() const { return fLocationBox; }
    QComboBox* typeBox() const { return fTypeBox; }
    QComboBox* keyBox() const { return fKeyBox; }

private slots:
    void locationSelected(int idx);
    void typeSelected(int idx);

private:
    void fillLocations(plResManager* mgr);

    QComboBox* fLocationBox;
    QComboBox* fTypeBox;
    QComboBox* fKeyBox;
    plResManager* fResMgr = nullptr;
    std::vector<plLocation> fLocations;
    std::vector<short> fTypes;
    std::vector<plKey> fKeys;
};

#endif
