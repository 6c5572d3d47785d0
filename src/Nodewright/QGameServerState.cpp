/*
 * Lets the user pick one object of a saved state and edit its record in place. A new state and a
 * new choice in the combo box take the same steps: commit the pending edit, fold the editor's
 * modified flag into `fModified`, then give the editor its next record.
 */
#include "QGameServerState.h"

#include "NodeNames.h"
#include "QSDLEditor.h"
#include "StringConvert.h"

#include "SDL/plNetGameServerState.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

QGameServerState::QGameServerState(QWidget* parent)
    : QWidget(parent)
{
    initNodewrightResources();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    fObjects = new QComboBox(this);
    fEditor = new QSDLEditor(this);
    layout->addWidget(new QLabel(tr("Object:"), this), 0, 0);
    layout->addWidget(fObjects, 0, 1);
    layout->addWidget(fEditor, 1, 1);
    connect(fObjects, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &QGameServerState::objectChanged);
}

void QGameServerState::commitEdits()
{
    fEditor->commitEdits();
}

bool QGameServerState::isModified() const
{
    return fModified || fEditor->isModified();
}

void QGameServerState::clearModified()
{
    // Both flags must go, because `isModified` reports either one.
    fModified = false;
    fEditor->clearModified();
}

void QGameServerState::setState(plNetGameServerState* state)
{
    // The record being edited belongs to the old state: store it, then let go.
    fEditor->commitEdits();
    // Read after the commit, which may itself change the record, and before `setRecord` drops the
    // editor's flag.
    fModified = isModified();
    fEditor->setRecord(nullptr, false);
    int hook = 0;
    {
        // Without the blocker the first `addItem` would move the index from -1 to 0 and run
        // `objectChanged` on a half-filled list.
        const QSignalBlocker blocker(fObjects);
        fObjects->clear();
        fState = state;
        size_t count = state ? state->numRecords() : 0;
        for (size_t i = 0; i < count; ++i) {
            QString name = toQString(state->getObject(i).getName());
            fObjects->addItem(QIcon(":/img/sceneobj.png"), name);
            // There is no break, so for the names A, AgeSDLHook, B, AgeSDLHook `hook` ends at 3;
            // without a match it stays 0.
            if (name == "AgeSDLHook")
                hook = int(i);
        }
    }
    if (fObjects->count() > 0) {
        fObjects->setEnabled(true);
        fEditor->setEnabled(true);
        // The state carries its own descriptors; keys need no resource manager.
        fEditor->setManagers(nullptr, state->getSDLMgr());
        {
            const QSignalBlocker blocker(fObjects);
            fObjects->setCurrentIndex(hook);
        }
        // Called directly because the combo box already stands at 0 after filling and would emit
        // nothing for `hook` 0; with the signal blocked, the record is loaded exactly once.
        objectChanged(hook);
    } else {
        fObjects->setEnabled(false);
        fEditor->setEnabled(false);
    }
}

void QGameServerState::objectChanged(int idx)
{
    // The combo box reports -1 when nothing is selected; the editor then keeps what it shows.
    if (!fState || idx < 0 || size_t(idx) >= fState->numRecords())
        return;
    // Showing another record forgets the editor's changes: keep the fact.
    fEditor->commitEdits();
    fModified = isModified();
    fEditor->setRecord(fState->getRecord(size_t(idx)), false);
}
