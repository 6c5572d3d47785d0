#ifndef NODEWRIGHT_QSDLEDITOR_H
#define NODEWRIGHT_QSDLEDITOR_H

#include "WidgetSnapshot.h"

#include "Util/plString.h"
#include "Vault/plVaultBlob.h"

#include <QString>
#include <QWidget>

class QColorEdit;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class plResManager;
class plSDLMgr;
class plStateDataRecord;
class plStateVariable;

/// The descriptor name in the header of an SDL blob, or "(No SDL
/// Descriptor)" for an empty blob. A header that cannot be read throws
/// hsException.
QString sdlDescriptorName(const plVaultBlob& blob);

/// Shows one state record as a tree of its variables and edits the elements
/// of the selected variable in an area below the tree. Values reach the
/// record when another variable or element is selected, on `commitEdits`
/// and on `saveBlob`; only values the user changed are written, so a record
/// that was only looked at keeps every value exactly.
class QSDLEditor : public QWidget {
    Q_OBJECT

public:
    explicit QSDLEditor(QWidget* parent = nullptr);
    ~QSDLEditor() override;

    void setManagers(plResManager* resMgr, plSDLMgr* sdlMgr);
    /// Replaces the tree by the record of an SDL blob (header, then record).
    /// A blob whose descriptor is not loaded shows a message and no record;
    /// Korvane errors propagate as hsException.
    void loadBlob(plVaultBlob blob);
    /// The shown record as an SDL blob; empty when no record of a blob is
    /// shown. Korvane errors propagate as hsException.
    plVaultBlob saveBlob();
    /// Shows a record; with `owned` the editor deletes it later. The values
    /// being edited go into the previous record first.
    void setRecord(plStateDataRecord* record, bool owned);
    /// Stores the values being edited into the record.
    void commitEdits();
    /// True once a value of the shown record was changed.
    bool isModified() const { return fModified; }
    /// Forgets that the record was changed (after it was saved).
    void clearModified() { fModified = false; }

    plStateDataRecord* record() const { return fRecord; }
    QTreeWidget* tree() const { return fTree; }
    QWidget* editArea() const { return fEditArea; }

private slots:
    void itemSelected(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void indexChanged(int idx);

private:
    void clearRecord();
    void clearEditArea();
    void buildIndexRow(plStateVariable* var);
    void showValue(QTreeWidgetItem* item, unsigned idx);
    void storeValue(QTreeWidgetItem* item, unsigned idx);
    void storeValueChecked(QTreeWidgetItem* item, unsigned idx);
    void takeSnapshot();
    static plStateVariable* variableOf(QTreeWidgetItem* item);
    QLineEdit* newNumberEdit();

    plStateDataRecord* fRecord = nullptr;
    bool fOwnsRecord = false;
    plResManager* fResMgr = nullptr;
    plSDLMgr* fSDLMgr = nullptr;
    plString fDescName;
    int fDescVersion = -1;
    QTreeWidget* fTree;
    QWidget* fEditArea;
    QGridLayout* fEditLayout;
    QSpinBox* fIndexBox = nullptr;
    unsigned fCurIndex = 0;
    // The item whose element the edit widgets hold, or null.
    QTreeWidgetItem* fShownItem = nullptr;

    QComboBox* fComboEdit = nullptr;
    QSpinBox* fSpinEdit = nullptr;
    QLineEdit* fLineEdit = nullptr;
    QSpinBox* fLocPrefixEdit = nullptr;
    QSpinBox* fLocPageEdit = nullptr;
    QColorEdit* fColorEdit = nullptr;
    QDateTimeEdit* fDateTimeEdit = nullptr;
    QLineEdit* fComponentEdits[4] = {};

    WidgetSnapshot fShown;
    bool fModified = false;
};

#endif
