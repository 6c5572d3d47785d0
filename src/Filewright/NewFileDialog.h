#ifndef FILEWRIGHT_NEWFILEDIALOG_H
#define FILEWRIGHT_NEWFILEDIALOG_H

#include <QDialog>

class QComboBox;
class QListWidget;
class QListWidgetItem;

/// The kinds of file New can make, numbered as the dialog's rows carry them.
enum NewFileKind {
    kNewAge = 0,
    kNewFni = 1,
    kNewSum = 2,
    kNewCsv = 3,
    kNewFont = 4,
    kNewPython = 5,
    kNewPak = 6,
    kNewSdl = 7,
    kNewLoc = 8,
    kNewSub = 9,
    kNewCursors = 10,
    kNewFontPackage = 11,
    kNewHex = 12,
    kNewFx = 13,
};

/// "New File...": the kinds of file that can be made, filtered by game. The
/// chosen filter is remembered in `NewFileFilter` when the dialog goes.
class NewFileDialog : public QDialog {
    Q_OBJECT

public:
    explicit NewFileDialog(QWidget* parent);
    ~NewFileDialog() override;

    /// The NewFileKind of the current row.
    unsigned selectedKind() const;

    QComboBox* filterCombo() const { return fGameFilter; }
    QListWidget* fileList() const { return fFileList; }

private slots:
    void populateFileList(int dummy);
    void populateFileList();
    void onItemActivated(QListWidgetItem* item);

private:
    QComboBox* fGameFilter;
    QListWidget* fFileList;
};

#endif
