/*
 * Holds what the typed node editors share: taking in a node, building grids and line edits, and
 * converting GUIDs and blobs. A new node is stored first and then shown through the subclass's
 * `IShowNode`, which reads `fNode`. Conversion works on copies and never touches the node.
 */
#include "QVaultNodeEdit.h"

#include "StringConvert.h"

#include "Debug/hsExceptions.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <limits>

QVaultNodeEdit::QVaultNodeEdit(QWidget* parent)
    : QWidget(parent)
{
}

QVaultNodeEdit::~QVaultNodeEdit() = default;

void QVaultNodeEdit::attachManagers(plResManager*, plSDLMgr*) { }

void QVaultNodeEdit::setNode(plVaultNode node)
{
    fNode = node;
    IShowNode();
}

QGridLayout* QVaultNodeEdit::makeEditorGrid()
{
    // Passing `this` installs the grid as the widget's layout, and a widget takes only one, so an
    // editor calls this once.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    return layout;
}

QLineEdit* QVaultNodeEdit::makeLineEdit()
{
    auto* edit = new QLineEdit(this);
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QLineEdit* QVaultNodeEdit::makeGuidEdit()
{
    auto* edit = new QLineEdit(QStringLiteral("0000000000000000"), this);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{16}")), edit));
    return edit;
}

plString QVaultNodeEdit::canonicalGuid(const QString& text, const plString& previous)
{
    // The validator restricts typing only, so a half-filled field can still arrive here; the
    // parser's exception then becomes the previous GUID.
    try {
        return plServerGuid::FromString(toPlString(text)).toString();
    } catch (const hsException&) {
        return previous;
    }
}

QString QVaultNodeEdit::blobText(const plVaultBlob& blob)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(blob.getData()), int(blob.getSize()));
}

plVaultBlob QVaultNodeEdit::textBlob(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    plVaultBlob blob;
    blob.setData(size_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.constData()));
    return blob;
}
