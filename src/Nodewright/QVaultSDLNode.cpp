/*
 * Edits an SDL node as two separate parts: its type in a combo box and its record in an embedded
 * `QSDLEditor`. The type goes through the widget snapshot, while the record keeps its own modified
 * flag. The managers are passed on to the record editor. Exceptions from loading or saving the
 * record end here as a log line and a message box.
 */
#include "QVaultSDLNode.h"

#include "NodeNames.h"
#include "NodewrightPrompts.h"
#include "QSDLEditor.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "Vault/plVaultSDLNode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

QVaultSDLNode::QVaultSDLNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    fTypeCombo = new QComboBox(this);
    fTypeCombo->addItems(sdlNodeTypeNames());
    fEditor = new QSDLEditor(this);
    layout->addWidget(new QLabel(tr("Type:"), this), 0, 0);
    layout->addWidget(fTypeCombo, 0, 1);
    layout->addWidget(fEditor, 1, 1);
    layout->setRowStretch(1, 1);
}

QString QVaultSDLNode::editorTitle() const
{
    return tr("SDL");
}

void QVaultSDLNode::attachManagers(plResManager* resMgr, plSDLMgr* sdlMgr)
{
    fEditor->setManagers(resMgr, sdlMgr);
}

void QVaultSDLNode::IShowNode()
{
    const plVaultSDLNode* sdl = fNode.upcastToSDLNode();
    if (!sdl)
        return;
    fTypeCombo->setCurrentIndex(sdlNodeTypeIndex(sdl->getSDLType()));
    // The type is shown and recorded before the blob is loaded, so a record that fails to load
    // still leaves the combo box with a valid baseline.
    fShown.clear();
    fShown.take(fTypeCombo);
    try {
        fEditor->loadBlob(sdl->getSDLData());
    } catch (const hsException& err) {
        plDebug::Error("%s:%d: %s", err.File(), int(err.Line()), err.what());
        NodewrightPrompts::current()->critical(this, tr("Error"), tr("Error loading SDL data"));
    } catch (const std::exception& err) {
        plDebug::Error("%s", err.what());
        NodewrightPrompts::current()->critical(this, tr("Error"), tr("Error loading SDL data"));
    }
}

plVaultNode QVaultSDLNode::collectNode()
{
    if (!fNode.upcastToSDLNode())
        return plVaultNode();
    // Written ahead of the record and outside the `try`: a type change is kept even when encoding
    // the record fails.
    if (fShown.changed(fTypeCombo))
        fNode.setInt32_1(sdlNodeTypeAt(fTypeCombo->currentIndex()));
    fShown.take(fTypeCombo);
    try {
        // Values still in the edit widgets reach the record first; the blob
        // is encoded again only when the record was changed.
        fEditor->commitEdits();
        // `saveBlob` finishes before `setBlob_1` is entered, so if it throws, the node keeps its
        // old blob.
        if (fEditor->isModified())
            fNode.setBlob_1(fEditor->saveBlob());
    } catch (const hsException& err) {
        plDebug::Error("%s:%d: %s", err.File(), int(err.Line()), err.what());
        NodewrightPrompts::current()->critical(this, tr("Error"), tr("Error saving SDL data"));
    } catch (const std::exception& err) {
        plDebug::Error("%s", err.what());
        NodewrightPrompts::current()->critical(this, tr("Error"), tr("Error saving SDL data"));
    }
    // Reached after a failed save too; the caller then gets the node with the former blob and
    // learns of the failure only through the message box.
    return fNode;
}
