#ifndef NODEWRIGHT_QVAULTNODEEDIT_H
#define NODEWRIGHT_QVAULTNODEEDIT_H

#include "Vault/plVaultNode.h"

#include <QString>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class plResManager;
class plSDLMgr;

/// Base of the typed node editors: an editor shows the fields that matter
/// for one node type under their meaning, reading them through Korvane's
/// typed view of its node and writing them back into the generic fields.
/// Fields an editor does not show stay as they are in `fNode`, so the
/// generic editor and a typed editor can take turns on one node.
class QVaultNodeEdit : public QWidget {
    Q_OBJECT

public:
    explicit QVaultNodeEdit(QWidget* parent = nullptr);
    ~QVaultNodeEdit() override;

    /// The editor's tab title.
    virtual QString editorTitle() const = 0;
    /// Writes the widgets into the node and returns a copy; a default node
    /// when the node is not of the editor's type.
    virtual plVaultNode collectNode() = 0;
    /// Hands the editor the main window's managers; most editors need none.
    virtual void attachManagers(plResManager* resMgr, plSDLMgr* sdlMgr);

    const plVaultNode& node() const { return fNode; }

public slots:
    /// Replaces the node and fills the widgets from it.
    void setNode(plVaultNode node);

signals:
    /// Asks the main window to show a node at the top of its vault.
    void subscribe(uint nodeId);

protected:
    /// Fills the widgets from `fNode`; leaves them as they are when the node
    /// is not of the editor's type.
    virtual void IShowNode() = 0;

    /// The grid every typed editor lays its rows out in (margins and
    /// spacings 8).
    QGridLayout* makeEditorGrid();
    /// A line edit for a stored string or text: it holds the whole text,
    /// where a plain line edit cuts what it is given at 32767 characters.
    QLineEdit* makeLineEdit();
    /// A line edit for a server GUID: sixteen hexadecimal digits, starting
    /// as the zero GUID.
    QLineEdit* makeGuidEdit();
    /// The GUID text in the form Korvane prints it; `previous` when the text
    /// is not a GUID.
    static plString canonicalGuid(const QString& text, const plString& previous);
    /// A blob's bytes as UTF-8 text.
    static QString blobText(const plVaultBlob& blob);
    /// The text's UTF-8 bytes as a blob, no terminator.
    static plVaultBlob textBlob(const QString& text);

    plVaultNode fNode;
};

#endif
