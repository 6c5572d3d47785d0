#ifndef NODEWRIGHT_QVAULTSDLNODE_H
#define NODEWRIGHT_QVAULTSDLNODE_H

#include "QVaultNodeEdit.h"
#include "WidgetSnapshot.h"

class QComboBox;
class QSDLEditor;

/// The typed editor of SDL nodes: the node's state-description type and
/// the record in its blob, edited variable by variable. The blob is written
/// back only when a value of the record was changed, so a node that was only
/// looked at keeps its bytes.
class QVaultSDLNode : public QVaultNodeEdit {
    Q_OBJECT

public:
    explicit QVaultSDLNode(QWidget* parent = nullptr);

    QString editorTitle() const override;
    plVaultNode collectNode() override;
    void attachManagers(plResManager* resMgr, plSDLMgr* sdlMgr) override;

    QComboBox* typeCombo() const { return fTypeCombo; }
    QSDLEditor* editor() const { return fEditor; }

protected:
    void IShowNode() override;

private:
    QComboBox* fTypeCombo;
    QSDLEditor* fEditor;
    WidgetSnapshot fShown;
};

#endif
