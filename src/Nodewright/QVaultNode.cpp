/*
 * Builds a general editor for the raw fields of a vault node and moves values between its widgets
 * and fNode. setNode fills the widgets and takes a snapshot; collectNode writes the edited fields
 * into fNode, takes a new snapshot and returns the node. Unedited fields are skipped, because a
 * widget may not give back exactly what was stored; the permission bits are merged on each collect
 * instead. While setNode runs, fLoading holds back typeModified, so loading a node does not look
 * like an edit. Times and blob sizes are display only.
 */
#include "QVaultNode.h"

#include "NodeNames.h"
#include "StringConvert.h"

#include "Debug/hsExceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegExpValidator>

#include <climits>

namespace {
QString timeText(const plUnifiedTime& time)
{
    if (time.isNull())
        return QObject::tr("N/A");
    QDateTime when;
    // The seconds count from 1970 in UTC, while the QDateTime is in local time, so the text
    // depends on the machine's time zone.
    when.setTime_t(uint(time.getSecs()));
    return when.toString("yyyy/MM/dd hh:mm:ss");
}

QString blobText(const plVaultBlob& blob)
{
    if (blob.getSize() == 0)
        return QObject::tr("(empty)");
    return QObject::tr("%1 bytes").arg(qulonglong(blob.getSize()));
}

// Text that is not a decimal number in the range of a uint counts as 0: both an empty field and
// "4294967296" give 0.
uint32_t unsignedText(const QString& text)
{
    bool ok = false;
    uint value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

// The signed counterpart, with the same fallback to 0. A lone "-", which a validator lets the user
// type on the way to a negative number, also gives 0.
int32_t signedText(const QString& text)
{
    bool ok = false;
    int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Stored strings are not limited in length; a line edit cuts what it shows
// at its maximum length, so that is lifted.
QLineEdit* newLineEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(INT_MAX);
    return edit;
}
}

// The widgets have to exist before setNode is called at the end, since setNode and the snapshot it
// takes go through them. The header, integers and strings each sit in a child widget with its own
// grid, so their columns do not line up with or stretch one another.
QVaultNode::QVaultNode(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setHorizontalSpacing(8);
    outer->setVerticalSpacing(32);

    // Header: times, age name and GUID, creator, owner, group, permissions, type.
    auto* header = new QWidget(this);
    auto* headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(0, 0, 0, 0);
    headerGrid->setHorizontalSpacing(8);
    headerGrid->setVerticalSpacing(2);
    fAutoTimeLabel = new QLabel(tr("N/A"), header);
    fModifyTimeLabel = new QLabel(tr("N/A"), header);
    fAgeTimeLabel = new QLabel(tr("N/A"), header);
    // The object names let findChild pick these labels out from the many unnamed ones.
    fAutoTimeLabel->setObjectName("autoTime");
    fModifyTimeLabel->setObjectName("modifyTime");
    fAgeTimeLabel->setObjectName("ageTime");
    headerGrid->addWidget(new QLabel(tr("Auto Time:"), header), 0, 0);
    headerGrid->addWidget(fAutoTimeLabel, 0, 1);
    headerGrid->addWidget(new QLabel(tr("Modify Time:"), header), 1, 0);
    headerGrid->addWidget(fModifyTimeLabel, 1, 1);
    headerGrid->addWidget(new QLabel(tr("Age Time:"), header), 2, 0);
    headerGrid->addWidget(fAgeTimeLabel, 2, 1);
    headerGrid->addItem(new QSpacerItem(32, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2);
    fAgeNameEdit = newLineEdit(header);
    fAgeGuidEdit = newLineEdit(header);
    fAgeGuidEdit->setText("0000000000000000");
    // Allows sixteen hex digits in either case. A shorter entry such as "12AB" is an intermediate
    // state that the field can still hold, so collectNode has to cope with text that is not a full
    // GUID.
    fAgeGuidEdit->setValidator(new QRegExpValidator(
        QRegExp("[0-9A-Fa-f]{16}", Qt::CaseSensitive, QRegExp::RegExp), fAgeGuidEdit));
    headerGrid->addWidget(new QLabel(tr("Age Name:"), header), 0, 3);
    headerGrid->addWidget(fAgeNameEdit, 0, 4);
    headerGrid->addWidget(new QLabel(tr("Age GUID:"), header), 1, 3);
    headerGrid->addWidget(fAgeGuidEdit, 1, 4);
    headerGrid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 0);
    // Pointers to the member pointers, so that the loop can create each edit and store it in its
    // field.
    QLineEdit** ids[3] = { &fCreatorEdit, &fOwnerEdit, &fGroupEdit };
    const char* idLabels[3] = { "Creator:", "Owner:", "Group:" };
    for (int i = 0; i < 3; ++i) {
        *ids[i] = newLineEdit(header);
        (*ids[i])->setText("0");
        (*ids[i])->setValidator(new QIntValidator(0, 2147483647, *ids[i]));
        // Creator, owner and group take rows 4, 5 and 6, below the spacer in row 3. The permission
        // box spans the same three rows to their right.
        headerGrid->addWidget(new QLabel(tr(idLabels[i]), header), 4 + i, 0);
        headerGrid->addWidget(*ids[i], 4 + i, 1);
    }

    auto* permBox = new QWidget(header);
    auto* permOuter = new QGridLayout(permBox);
    permOuter->setContentsMargins(0, 0, 0, 0);
    permOuter->setSpacing(8);
    auto* permGridWidget = new QWidget(permBox);
    auto* permGrid = new QGridLayout(permGridWidget);
    permGrid->setContentsMargins(0, 0, 0, 0);
    permGrid->setHorizontalSpacing(8);
    permGrid->setVerticalSpacing(2);
    permGrid->addWidget(new QLabel(tr("Owner"), permGridWidget), 0, 1);
    permGrid->addWidget(new QLabel(tr("Group"), permGridWidget), 0, 2);
    permGrid->addWidget(new QLabel(tr("Other"), permGridWidget), 0, 3);
    permGrid->addWidget(new QLabel(tr("Read"), permGridWidget), 1, 0);
    permGrid->addWidget(new QLabel(tr("Write"), permGridWidget), 2, 0);
    // Bit 2c is "Read" and bit 2c+1 "Write" of column c (owner, group, other).
    for (int bit = 0; bit < 6; ++bit) {
        fPermissions[bit] = new QCheckBox(permGridWidget);
        // Bit 3, for example, goes to row 1 + 3 % 2 = 2 and column 1 + 3 / 2 = 2, which is "Write"
        // for the group.
        permGrid->addWidget(fPermissions[bit], 1 + bit % 2, 1 + bit / 2);
    }
    permOuter->addWidget(permGridWidget, 0, 0, 1, 2);
    fTypeCombo = new QComboBox(permBox);
    const QStringList& typeNames = nodeTypeNames();
    // Row i stands for the type nodeTypeAt(i). setNode and collectNode depend on this order when
    // they turn a type into a row and back.
    for (int i = 0; i < typeNames.size(); ++i)
        fTypeCombo->addItem(nodeIcon(nodeTypeAt(i)), typeNames[i]);
    permOuter->addWidget(new QLabel(tr("Node Type:"), permBox), 1, 0);
    permOuter->addWidget(fTypeCombo, 1, 1);
    headerGrid->addWidget(permBox, 4, 3, 3, 2);
    outer->addWidget(header, 0, 0, 1, 5);

    // Integers.
    auto* ints = new QWidget(this);
    auto* intGrid = new QGridLayout(ints);
    intGrid->setContentsMargins(0, 0, 0, 0);
    intGrid->setSpacing(2);
    intGrid->addWidget(new QLabel(tr("Signed Ints:"), ints), 0, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        fInt32Edits[i] = newLineEdit(ints);
        fInt32Edits[i]->setText("0");
        // Without explicit bounds a QIntValidator accepts the whole int range, which is what a
        // signed field can hold.
        fInt32Edits[i]->setValidator(new QIntValidator(fInt32Edits[i]));
        intGrid->addWidget(fInt32Edits[i], 1, i);
    }
    intGrid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    intGrid->addWidget(new QLabel(tr("Unsigned Ints:"), ints), 3, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        fUInt32Edits[i] = newLineEdit(ints);
        fUInt32Edits[i]->setText("0");
        fUInt32Edits[i]->setValidator(new QIntValidator(fUInt32Edits[i]));
        intGrid->addWidget(fUInt32Edits[i], 4, i);
    }
    outer->addWidget(ints, 1, 0, 1, 5);

    // Strings and texts.
    auto* strings = new QWidget(this);
    auto* stringGrid = new QGridLayout(strings);
    stringGrid->setContentsMargins(0, 0, 0, 0);
    stringGrid->setSpacing(2);
    stringGrid->addWidget(new QLabel(tr("Case-Sensitive Strings:"), strings), 0, 0, 1, 2);
    for (int i = 0; i < 6; ++i) {
        fString64Edits[i] = newLineEdit(strings);
        // Fills two columns row by row: i = 3, the edit for String64_4, goes to row 1 + 3 / 2 = 2
        // and column 3 % 2 = 1.
        stringGrid->addWidget(fString64Edits[i], 1 + i / 2, i % 2);
    }
    stringGrid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 4, 0);
    stringGrid->addWidget(new QLabel(tr("Case-Insensitive Strings:"), strings), 5, 0, 1, 2);
    for (int i = 0; i < 2; ++i) {
        fIString64Edits[i] = newLineEdit(strings);
        stringGrid->addWidget(fIString64Edits[i], 6, i);
    }
    stringGrid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 7, 0);
    stringGrid->addWidget(new QLabel(tr("Texts:"), strings), 8, 0, 1, 2);
    for (int i = 0; i < 2; ++i) {
        // Texts can have several lines, which a QLineEdit could not show as such.
        fTextEdits[i] = new QPlainTextEdit(strings);
        stringGrid->addWidget(fTextEdits[i], 9, i);
    }
    outer->addWidget(strings, 2, 0, 1, 5);

    // The blobs get labels, not edits: only their sizes are shown, and collectNode has nothing to
    // write back for them.
    fBlob1Label = new QLabel(tr("(empty)"), this);
    fBlob2Label = new QLabel(tr("(empty)"), this);
    fBlob1Label->setObjectName("blob1");
    fBlob2Label->setObjectName("blob2");
    outer->addWidget(new QLabel(tr("Blob 1:"), this), 3, 0);
    outer->addWidget(fBlob1Label, 3, 1);
    outer->addItem(new QSpacerItem(32, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 3, 2);
    outer->addWidget(new QLabel(tr("Blob 2:"), this), 3, 3);
    outer->addWidget(fBlob2Label, 3, 4);

    // Connected after the combo is filled, because adding the first item moves the current row
    // from -1 to 0 and would otherwise reach typeChanged.
    connect(fTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &QVaultNode::typeChanged);
    // Starts with a default node, so that fNode, the widgets and the snapshot agree before a
    // caller sets another one.
    setNode(plVaultNode());
}

QVaultNode::~QVaultNode() = default;

// Records what the edit widgets hold now as the base for changed(). A field added to this editor
// belongs in three places: setNode to fill it, here to record it, and collectNode to write it
// back.
void QVaultNode::takeSnapshot()
{
    fShown.clear();
    for (QWidget* widget : std::initializer_list<QWidget*> {
             fAgeNameEdit, fAgeGuidEdit, fCreatorEdit, fOwnerEdit, fGroupEdit, fTypeCombo })
        fShown.take(widget);
    for (QCheckBox* box : fPermissions)
        fShown.take(box);
    for (int i = 0; i < 4; ++i) {
        fShown.take(fInt32Edits[i]);
        fShown.take(fUInt32Edits[i]);
    }
    for (QLineEdit* edit : fString64Edits)
        fShown.take(edit);
    for (QLineEdit* edit : fIString64Edits)
        fShown.take(edit);
    for (QPlainTextEdit* edit : fTextEdits)
        fShown.take(edit);
}

void QVaultNode::setNode(plVaultNode node)
{
    // Setting the combo's row below emits currentIndexChanged if the row differs; the flag keeps
    // typeChanged from passing that on.
    fLoading = true;
    fNode = node;
    fAutoTimeLabel->setText(timeText(fNode.getAutoTime()));
    fModifyTimeLabel->setText(timeText(fNode.getModifyTime()));
    fAgeTimeLabel->setText(timeText(fNode.getCreateAgeTime()));
    fAgeNameEdit->setText(toQString(fNode.getCreateAgeName()));
    fAgeGuidEdit->setText(toQString(fNode.getCreateAgeGuid().toString()));
    fCreatorEdit->setText(QString("%1").arg(fNode.getCreator()));
    fOwnerEdit->setText(QString("%1").arg(fNode.getOwner()));
    fGroupEdit->setText(QString("%1").arg(fNode.getGroup()));
    // Permissions of 0x17 (binary 010111) check bits 0, 1, 2 and 4: read and write for the owner,
    // read for the group and for others.
    for (int bit = 0; bit < 6; ++bit)
        fPermissions[bit]->setChecked((fNode.getPermissions() & (1u << bit)) != 0);
    fTypeCombo->setCurrentIndex(nodeTypeIndex(fNode.getNodeType()));
    const int32_t ints[4]
        = { fNode.getInt32_1(), fNode.getInt32_2(), fNode.getInt32_3(), fNode.getInt32_4() };
    const uint32_t uints[4]
        = { fNode.getUInt32_1(), fNode.getUInt32_2(), fNode.getUInt32_3(), fNode.getUInt32_4() };
    for (int i = 0; i < 4; ++i) {
        fInt32Edits[i]->setText(QString("%1").arg(ints[i]));
        fUInt32Edits[i]->setText(QString("%1").arg(uints[i]));
    }
    // The getters return references, so these point straight at the strings inside fNode, which
    // must not change until the loop is done.
    const plString* strings[6]
        = { &fNode.getString64_1(), &fNode.getString64_2(), &fNode.getString64_3(),
              &fNode.getString64_4(), &fNode.getString64_5(), &fNode.getString64_6() };
    for (int i = 0; i < 6; ++i)
        fString64Edits[i]->setText(toQString(*strings[i]));
    fIString64Edits[0]->setText(toQString(fNode.getIString64_1()));
    fIString64Edits[1]->setText(toQString(fNode.getIString64_2()));
    fTextEdits[0]->setPlainText(toQString(fNode.getText_1()));
    fTextEdits[1]->setPlainText(toQString(fNode.getText_2()));
    fBlob1Label->setText(blobText(fNode.getBlob_1()));
    fBlob2Label->setText(blobText(fNode.getBlob_2()));
    // Taken after the last fill; a widget recorded before it was filled would count as edited at
    // the next collect.
    takeSnapshot();
    fLoading = false;
}

// Edits go into fNode itself and the whole node is returned, so values that have no edit widget
// here, such as the times and blobs, come along unchanged.
plVaultNode QVaultNode::collectNode()
{
    if (fShown.changed(fAgeNameEdit))
        fNode.setCreateAgeName(toPlString(fAgeNameEdit->text()));
    if (fShown.changed(fAgeGuidEdit)) {
        try {
            fNode.setCreateAgeGuid(plServerGuid::FromString(toPlString(fAgeGuidEdit->text())));
        } catch (const std::exception&) {
            // Not a GUID: the stored one stays.
        }
    }
    if (fShown.changed(fCreatorEdit))
        fNode.setCreator(unsignedText(fCreatorEdit->text()));
    if (fShown.changed(fOwnerEdit))
        fNode.setOwner(unsignedText(fOwnerEdit->text()));
    if (fShown.changed(fGroupEdit))
        fNode.setGroup(unsignedText(fGroupEdit->text()));
    // Bits above the six boxes keep their stored values.
    unsigned permissions = fNode.getPermissions() & ~0x3Fu;
    // With 0x1C5 stored and only the first two boxes checked, masking leaves 0x1C0 and the loop
    // makes it 0x1C3.
    for (int bit = 0; bit < 6; ++bit) {
        if (fPermissions[bit]->isChecked())
            permissions |= 1u << bit;
    }
    // No changed() test is needed: if no box was touched, the merge gives the stored value again.
    fNode.setPermissions(permissions);
    // Written only after the row changes, so a stored type that the combo cannot represent is not
    // replaced just by being shown.
    if (fShown.changed(fTypeCombo))
        fNode.setNodeType(nodeTypeAt(fTypeCombo->currentIndex()));

    // Tables of member function pointers let the loops pair widget i with field i + 1. Their order
    // has to match the arrays in setNode, or values would be written to a different field than
    // they were read from.
    void (plVaultNode::*intSetters[4])(int32_t) = { &plVaultNode::setInt32_1,
        &plVaultNode::setInt32_2, &plVaultNode::setInt32_3, &plVaultNode::setInt32_4 };
    void (plVaultNode::*uintSetters[4])(uint32_t) = { &plVaultNode::setUInt32_1,
        &plVaultNode::setUInt32_2, &plVaultNode::setUInt32_3, &plVaultNode::setUInt32_4 };
    for (int i = 0; i < 4; ++i) {
        if (fShown.changed(fInt32Edits[i]))
            (fNode.*intSetters[i])(signedText(fInt32Edits[i]->text()));
        if (fShown.changed(fUInt32Edits[i]))
            (fNode.*uintSetters[i])(unsignedText(fUInt32Edits[i]->text()));
    }
    void (plVaultNode::*stringSetters[6])(const plString&) = { &plVaultNode::setString64_1,
        &plVaultNode::setString64_2, &plVaultNode::setString64_3, &plVaultNode::setString64_4,
        &plVaultNode::setString64_5, &plVaultNode::setString64_6 };
    for (int i = 0; i < 6; ++i) {
        if (fShown.changed(fString64Edits[i]))
            (fNode.*stringSetters[i])(toPlString(fString64Edits[i]->text()));
    }
    if (fShown.changed(fIString64Edits[0]))
        fNode.setIString64_1(toPlString(fIString64Edits[0]->text()));
    if (fShown.changed(fIString64Edits[1]))
        fNode.setIString64_2(toPlString(fIString64Edits[1]->text()));
    // A QPlainTextEdit gives back line breaks as "\n" even if they were loaded as "\r\n", so
    // writing an unedited text would alter the stored one.
    if (fShown.changed(fTextEdits[0]))
        fNode.setText_1(toPlString(fTextEdits[0]->toPlainText()));
    if (fShown.changed(fTextEdits[1]))
        fNode.setText_2(toPlString(fTextEdits[1]->toPlainText()));

    // What the widgets show is now what the node holds.
    takeSnapshot();
    return fNode;
}

void QVaultNode::typeChanged(int)
{
    // The signal goes out before the node is updated: fNode keeps its old type until collectNode
    // is called.
    if (!fLoading)
        emit typeModified();
}
