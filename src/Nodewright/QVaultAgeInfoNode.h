#ifndef NODEWRIGHT_QVAULTAGEINFONODE_H
#define NODEWRIGHT_QVAULTAGEINFONODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

class QLineEdit;
class QSpinBox;

/// The typed editor of age-info nodes: the age's and its czar's node IDs
/// (each with a link that subscribes to it), names, description and GUID.
class QVaultAgeInfoNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultAgeInfoNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;

    QSpinBox* ageIdEdit() const { return fAgeIdEdit; }
    QSpinBox* czarIdEdit() const { return fCzarIdEdit; }
    QLineEdit* filenameEdit() const { return fFilenameEdit; }
    QLineEdit* instanceNameEdit() const { return fInstanceNameEdit; }
    QLineEdit* userDefinedNameEdit() const { return fUserDefinedNameEdit; }
    QLineEdit* descriptionEdit() const { return fDescriptionEdit; }
    QLineEdit* guidEdit() const { return fGuidEdit; }

public slots:
    /// Asks the main window to show the age node.
    void subscribeAge();
    /// Asks the main window to show the age czar's node.
    void subscribeAgeCzar();

protected:
    void IShowNode() override;

private:
    QSpinBox* fAgeIdEdit;
    QSpinBox* fCzarIdEdit;
    QLineEdit* fFilenameEdit;
    QLineEdit* fInstanceNameEdit;
    QLineEdit* fUserDefinedNameEdit;
    QLineEdit* fDescriptionEdit;
    QLineEdit* fGuidEdit;
    WidgetSnapshot fShown;
};

#endif
