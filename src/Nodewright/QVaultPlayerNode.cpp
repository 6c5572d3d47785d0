/*
 * Edits the name, avatar shape and account UUID of a player node. The values are read through the
 * typed view, but written back into the generic string fields behind it. Between the two stands
 * `fShown`: filled after the widgets are, it lets `collectNode` skip whatever the user left alone.
 */
#include "QVaultPlayerNode.h"

#include "StringConvert.h"

#include "Vault/plVaultPlayerNode.h"

#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

QVaultPlayerNode::QVaultPlayerNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    QGridLayout* layout = makeEditorGrid();
    fNameEdit = makeLineEdit();
    fShapeEdit = makeLineEdit();
    const QStringList shapes = { QStringLiteral("Female"), QStringLiteral("Male"),
        QStringLiteral("DrWatson"), QStringLiteral("Engberg"), QStringLiteral("Kodama"),
        QStringLiteral("Sutherland"), QStringLiteral("Victor"), QStringLiteral("Yeesha"),
        QStringLiteral("YeeshaNoGlow"), QStringLiteral("Zandi") };
    // The completer only suggests, so a shape outside this list can still be typed or shown. Case
    // is ignored: typing "kod" offers "Kodama".
    auto* completer = new QCompleter(shapes, fShapeEdit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    fShapeEdit->setCompleter(completer);
    fUuidEdit = makeLineEdit();
    // The pattern has to match the whole text, 8-4-4-4-12 hexadecimal digits. It limits typing,
    // not `setText`, so a stored value of another form is still displayed.
    fUuidEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(
            "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}")),
        fUuidEdit));
    layout->addWidget(new QLabel(tr("Player Name:"), this), 0, 0);
    layout->addWidget(fNameEdit, 0, 1);
    layout->addWidget(new QLabel(tr("Avatar Shape:"), this), 1, 0);
    layout->addWidget(fShapeEdit, 1, 1);
    layout->addWidget(new QLabel(tr("Account UUID:"), this), 2, 0);
    layout->addWidget(fUuidEdit, 2, 1);
    layout->setRowStretch(3, 1);
}

QString QVaultPlayerNode::editorTitle() const
{
    return tr("Player");
}

void QVaultPlayerNode::IShowNode()
{
    const plVaultPlayerNode* player = fNode.upcastToPlayerNode();
    if (!player)
        return;
    fNameEdit->setText(toQString(player->getPlayerName()));
    fShapeEdit->setText(toQString(player->getAvatarShape()));
    fUuidEdit->setText(toQString(player->getAccountUuid()));
    // Must follow the three `setText` calls; a snapshot taken earlier would make the freshly
    // loaded values look like user edits.
    fShown.clear();
    for (QWidget* widget : std::initializer_list<QWidget*> { fNameEdit, fShapeEdit, fUuidEdit })
        fShown.take(widget);
}

plVaultNode QVaultPlayerNode::collectNode()
{
    if (!fNode.upcastToPlayerNode())
        return plVaultNode();
    if (fShown.changed(fNameEdit))
        fNode.setIString64_1(toPlString(fNameEdit->text()));
    if (fShown.changed(fShapeEdit))
        fNode.setString64_1(toPlString(fShapeEdit->text()));
    if (fShown.changed(fUuidEdit))
        fNode.setIString64_2(toPlString(fUuidEdit->text()));
    // What was just written becomes the new baseline for the next collect.
    for (QWidget* widget : std::initializer_list<QWidget*> { fNameEdit, fShapeEdit, fUuidEdit })
        fShown.take(widget);
    return fNode;
}
