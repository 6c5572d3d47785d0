/*
 * Edits one SDL state record: a tree lists its variables, and selecting one builds widgets that
 * hold a single element at a time. Data runs from a blob through loadBlob into the record, through
 * showValue into the widgets, back through storeValue, and out through saveBlob. fShownItem and
 * fCurIndex name the element in the widgets, and fShown remembers what they displayed when filled,
 * so storeValue can tell a user's edit from rounding or clamping. Values must be stored before the
 * widgets or the record are replaced, so itemSelected, indexChanged and setRecord store first.
 */
#include "QSDLEditor.h"

#include "NodewrightPrompts.h"
#include "QColorEdit.h"
#include "QSDLTreeItem.h"
#include "StringConvert.h"

#include "Debug/hsExceptions.h"
#include "Debug/plDebug.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "SDL/plSDLMgr.h"
#include "SDL/plStateDataRecord.h"
#include "Stream/hsRAMStream.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <climits>
#include <cmath>

namespace {
typedef plVarDescriptor VD;

// The key class list offers the first 310 class indices.
const int kKeyClassCount = 310;

// Precision -1 gives six significant digits, so the text can be rounded: 1234567 becomes
// 1.23457e+06. Such text must not be written back unless the user edited it, which storeValue
// checks.
QString number(double value)
{
    return QString("%1").arg(value, 0, 'g', -1);
}

// Tells which types get an index row and become fShownItem. The list must agree with the switches
// in itemSelected and showValue: showValue uses the widgets without a null test, so a type
// accepted here needs its widgets built there.
bool hasEditRows(unsigned type)
{
    switch (type) {
    case VD::kInt:
    case VD::kFloat:
    case VD::kBool:
    case VD::kString:
    case VD::kKey:
    case VD::kTime:
    case VD::kByte:
    case VD::kShort:
    case VD::kAgeTimeOfDay:
    case VD::kVector3:
    case VD::kPoint3:
    case VD::kQuaternion:
    case VD::kRGB8:
    case VD::kRGBA8:
        return true;
    default:
        return false;
    }
}

// Writes a value and notes whether it changed.
template <class T, class U> void assign(T& target, const U& value, bool& modified)
{
    // The conversion comes before the comparison, so a difference that is lost in the target's
    // type does not count as a change. The flag is raised but not reset here, which lets a caller
    // pass the same one several times.
    T converted = T(value);
    if (!(target == converted)) {
        target = converted;
        modified = true;
    }
}

// Maps a channel from 0..1 to 0..255, cutting off the fraction: 0.5 gives 127.5 and so 127. Values
// outside the range are clamped before the cast, since converting an out-of-range double to
// uint8_t is undefined.
uint8_t channelByte(float channel)
{
    double scaled = double(channel) * 255.0;
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
    if (!(scaled > 0))
        return 0;
    return scaled >= 255.0 ? 255 : uint8_t(scaled);
}
}

QString sdlDescriptorName(const plVaultBlob& blob)
{
    if (blob.getSize() == 0)
        return QObject::tr("(No SDL Descriptor)");
    // Reading stops after the header, so neither a descriptor nor a manager is needed to name the
    // blob.
    hsRAMStream stream(PlasmaVer::pvUnknown);
    stream.copyFrom(blob.getData(), blob.getSize());
    plString name;
    int version = 0;
    plStateDataRecord::ReadStreamHeader(&stream, name, version, nullptr);
    return toQString(name);
}

QSDLEditor::QSDLEditor(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    fTree = new QTreeWidget(this);
    fTree->setColumnCount(2);
    fTree->setHeaderLabels(QStringList { tr("Name"), tr("Value") });
    fTree->setUniformRowHeights(true);
    fTree->setRootIsDecorated(false);
    layout->addWidget(fTree, 0, 0);
    // The edit rows live in a widget and layout of their own, so clearEditArea can empty that
    // layout without touching the tree.
    fEditArea = new QWidget(this);
    fEditLayout = new QGridLayout(fEditArea);
    fEditLayout->setContentsMargins(0, 0, 0, 0);
    fEditLayout->setHorizontalSpacing(8);
    fEditLayout->setVerticalSpacing(8);
    layout->addWidget(fEditArea, 1, 0);
    connect(fTree, &QTreeWidget::currentItemChanged, this, &QSDLEditor::itemSelected);
}

// Edits still in the widgets are not stored here; whoever wants them calls commitEdits or saveBlob
// before the editor goes away.
QSDLEditor::~QSDLEditor()
{
    // The tree's items point into the record: they go first.
    fTree->blockSignals(true);
    fTree->clear();
    if (fOwnsRecord)
        delete fRecord;
}

// Both managers stay owned by the caller and are used later by loadBlob and saveBlob. Without an
// SDL manager loadBlob finds no descriptor and shows its error message.
void QSDLEditor::setManagers(plResManager* resMgr, plSDLMgr* sdlMgr)
{
    fResMgr = resMgr;
    fSDLMgr = sdlMgr;
}

plStateVariable* QSDLEditor::variableOf(QTreeWidgetItem* item)
{
    // The type test makes the static_cast valid: the "Item [n]" group rows are plain tree items
    // without a variable, so they yield null just as a missing item does.
    if (!item || item->type() != QSDLTreeItem::Type)
        return nullptr;
    return static_cast<QSDLTreeItem*>(item)->variable();
}

// Returns the editor to its empty state, dropping pending edits, so callers commit first.
// fDescName is left alone, because loadBlob still needs it after setRecord has come through here.
void QSDLEditor::clearRecord()
{
    clearEditArea();
    // Cleared before the tree deletes its items, so that no later store follows a dangling
    // pointer.
    fShownItem = nullptr;
    {
        // Blocked signals keep itemSelected from running while the items are being deleted.
        const QSignalBlocker blocker(fTree);
        fTree->clear();
    }
    // The record goes after the tree items, which hold pointers to its variables.
    if (fOwnsRecord)
        delete fRecord;
    fRecord = nullptr;
    fOwnsRecord = false;
    fDescVersion = -1;
    fModified = false;
}

void QSDLEditor::commitEdits()
{
    // With nothing shown, fShownItem is null and storeValue returns without touching anything.
    storeValueChecked(fShownItem, fCurIndex);
}

void QSDLEditor::setRecord(plStateDataRecord* record, bool owned)
{
    // The order matters: the commit writes through the old items into the old record, and
    // clearRecord then deletes both if the record is owned. The ownership flag is set afterwards
    // because clearRecord resets it.
    commitEdits();
    clearRecord();
    fOwnsRecord = owned;
    fRecord = record;
    if (!record)
        return;
    // A record without a descriptor gets version -1, for which saveBlob returns an empty blob.
    fDescVersion = record->getDescriptor() ? record->getDescriptor()->getVersion() : -1;
    for (size_t i = 0; i < record->getNumVars(); ++i) {
        auto* item = new QSDLTreeItem;
        fTree->addTopLevelItem(item);
        item->setVariable(record->get(i));
    }
    fTree->expandAll();
    fTree->resizeColumnToContents(1);
    fTree->resizeColumnToContents(0);
    if (fTree->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = fTree->topLevelItem(0);
        first->setSelected(true);
        // Making it the current item shows it through itemSelected.
        fTree->setCurrentItem(first);
    }
}

// Reads the header for name and version, looks up the matching descriptor, and lets it interpret
// the rest of the stream. The old record is committed and cleared first, so an empty blob or an
// unknown descriptor leaves the editor empty.
void QSDLEditor::loadBlob(plVaultBlob blob)
{
    commitEdits();
    clearRecord();
    if (blob.getSize() == 0)
        return;
    hsRAMStream stream(PlasmaVer::PotS);
    stream.copyFrom(blob.getData(), blob.getSize());
    // Advances the stream to the start of the record, where the read below continues.
    plStateDataRecord::ReadStreamHeader(&stream, fDescName, fDescVersion, nullptr);
    plStateDescriptor* desc = fSDLMgr ? fSDLMgr->GetDescriptor(fDescName, fDescVersion) : nullptr;
    if (!desc) {
        NodewrightPrompts::current()->critical(this, tr("Error"),
            tr("No SDL Descriptor for %1 (version %2)")
                .arg(toQString(fDescName))
                .arg(fDescVersion));
        return;
    }
    // Until setRecord takes over, the unique_ptr owns the record, so an exception from read does
    // not leak it.
    std::unique_ptr<plStateDataRecord> record(new plStateDataRecord);
    record->setDescriptor(desc);
    record->read(&stream, fResMgr);
    // Bytes left over after the record are logged but do not stop loading.
    if (stream.size() != stream.pos()) {
        plDebug::Debug("[%s] SDL size-read difference: %d", fDescName.c_str(),
            int(stream.size() - stream.pos()));
    }
    // setRecord resets the version and then takes the descriptor's own. The number from the blob's
    // header is put back afterwards, so saveBlob writes the header with the version that was read.
    int version = fDescVersion;
    setRecord(record.release(), true);
    fDescVersion = version;
}

// Writes header and record in the order loadBlob reads them. The modified flag stays as it is; the
// caller resets it with clearModified once the blob is really saved.
plVaultBlob QSDLEditor::saveBlob()
{
    if (fDescVersion == -1 || !fRecord)
        return plVaultBlob();
    // Must come before the write, or the element still in the widgets would be missing from the
    // blob.
    commitEdits();
    hsRAMStream stream(PlasmaVer::PotS);
    plStateDataRecord::WriteStreamHeader(&stream, fDescName, fDescVersion, nullptr);
    fRecord->write(&stream, fResMgr);
    plVaultBlob blob;
    std::vector<uint8_t> buffer(stream.size());
    stream.copyTo(buffer.data(), buffer.size());
    blob.setData(buffer.size(), buffer.data());
    return blob;
}

// Deletes the edit widgets and forgets the pointers to them. Callers store pending edits first and
// reset fShownItem themselves.
void QSDLEditor::clearEditArea()
{
    // A layout item does not own its widget, so both are deleted. Taking index 0 repeatedly works
    // because the remaining items move up.
    while (QLayoutItem* item = fEditLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Null marks a widget the current type does not use: takeSnapshot and storeValue skip those,
    // and a pointer left over from the previous type would dangle.
    fIndexBox = nullptr;
    fComboEdit = nullptr;
    fSpinEdit = nullptr;
    fLineEdit = nullptr;
    fLocPrefixEdit = nullptr;
    fLocPageEdit = nullptr;
    fColorEdit = nullptr;
    fDateTimeEdit = nullptr;
    for (QLineEdit*& edit : fComponentEdits)
        edit = nullptr;
    // The snapshot refers to the widgets just deleted, so it goes with them.
    fShown.clear();
    fCurIndex = 0;
}

QLineEdit* QSDLEditor::newNumberEdit()
{
    auto* edit = new QLineEdit(fEditArea);
    // The validator is a child of the line edit and is deleted together with it.
    edit->setValidator(new QDoubleValidator(edit));
    return edit;
}

void QSDLEditor::buildIndexRow(plStateVariable* var)
{
    fIndexBox = new QSpinBox(fEditArea);
    // Element indices run from 0 to count minus one, so three elements give 0..2. An empty
    // variable gets 0..0, which avoids subtracting from zero.
    int last = var->getCount() > 0 ? int(var->getCount() - 1) : 0;
    fIndexBox->setRange(0, last);
    fIndexBox->setValue(0);
    fEditLayout->addWidget(new QLabel(QString("%1[%2]:")
                                          .arg(toQString(var->getDescriptor()->getName()))
                                          .arg(qulonglong(var->getCount())),
                               fEditArea),
        0, 0);
    fEditLayout->addWidget(fIndexBox, 0, 1, 1, 4);
    // Connected after range and value are set, so that building the row does not trigger
    // indexChanged.
    connect(
        fIndexBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &QSDLEditor::indexChanged);
}

// Stores the old element, tears down its widgets, then builds the ones for the new variable and
// shows its element 0. Label and widgets start in row 1, below the index row.
void QSDLEditor::itemSelected(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    // The old item, index and widgets must still belong together at this point; after
    // clearEditArea the edits would be gone.
    storeValueChecked(fShownItem, fCurIndex);
    clearEditArea();
    fShownItem = nullptr;
    plStateVariable* var = variableOf(current);
    if (var) {
        const unsigned type = var->getDescriptor()->getType();
        auto spin = [this](int low, int high) {
            fSpinEdit = new QSpinBox(fEditArea);
            fSpinEdit->setRange(low, high);
            return fSpinEdit;
        };
        // Variables without edit rows leave fShownItem null, which turns later stores and index
        // changes into no-ops.
        if (hasEditRows(type)) {
            buildIndexRow(var);
            fShownItem = current;
        }
        switch (type) {
        case VD::kInt:
            fEditLayout->addWidget(new QLabel("Int:", fEditArea), 1, 0);
            fEditLayout->addWidget(spin(INT_MIN, INT_MAX), 1, 1, 1, 4);
            break;
        case VD::kFloat:
            fEditLayout->addWidget(new QLabel("Float:", fEditArea), 1, 0);
            fLineEdit = newNumberEdit();
            fEditLayout->addWidget(fLineEdit, 1, 1, 1, 4);
            break;
        case VD::kBool:
            fEditLayout->addWidget(new QLabel("Boolean:", fEditArea), 1, 0);
            fComboEdit = new QComboBox(fEditArea);
            fComboEdit->addItems(QStringList { "False", "True" });
            fEditLayout->addWidget(fComboEdit, 1, 1, 1, 4);
            break;
        case VD::kString:
            fEditLayout->addWidget(new QLabel("String:", fEditArea), 1, 0);
            fLineEdit = new QLineEdit(fEditArea);
            // The default limit of a line edit is 32767 characters and would cut longer strings
            // when they are shown.
            fLineEdit->setMaxLength(INT_MAX);
            fEditLayout->addWidget(fLineEdit, 1, 1, 1, 4);
            break;
        case VD::kKey:
            fEditLayout->addWidget(new QLabel("Key Location:", fEditArea), 1, 0);
            fLocPrefixEdit = new QSpinBox(fEditArea);
            fLocPrefixEdit->setRange(INT_MIN, INT_MAX);
            fLocPageEdit = new QSpinBox(fEditArea);
            fLocPageEdit->setRange(INT_MIN, INT_MAX);
            fEditLayout->addWidget(fLocPrefixEdit, 1, 1, 1, 2);
            fEditLayout->addWidget(fLocPageEdit, 1, 3, 1, 2);
            fEditLayout->addWidget(new QLabel("Key Type:", fEditArea), 2, 0);
            fComboEdit = new QComboBox(fEditArea);
            // The row number doubles as the class index, so a class without a name still takes an
            // empty row; skipping it would shift the ones behind it.
            for (int i = 0; i < kKeyClassCount; ++i) {
                const char* name = pdUnifiedTypeMap::ClassName(short(i));
                fComboEdit->addItem(name ? QString(name) : QString());
            }
            fEditLayout->addWidget(fComboEdit, 2, 1, 1, 4);
            fEditLayout->addWidget(new QLabel("Key Name:", fEditArea), 3, 0);
            fLineEdit = new QLineEdit(fEditArea);
            fLineEdit->setMaxLength(INT_MAX);
            fEditLayout->addWidget(fLineEdit, 3, 1, 1, 4);
            break;
        case VD::kTime:
        case VD::kAgeTimeOfDay:
            fEditLayout->addWidget(new QLabel("Time:", fEditArea), 1, 0);
            fDateTimeEdit = new QDateTimeEdit(fEditArea);
            fDateTimeEdit->setDisplayFormat("yyyy/MM/dd hh:mm:ss");
            // The limits are those of unsigned 32-bit seconds, so a date picked here fits what
            // toTime_t can return.
            fDateTimeEdit->setDateTimeRange(
                QDateTime::fromTime_t(0), QDateTime::fromTime_t(0xFFFFFFFFu));
            fEditLayout->addWidget(fDateTimeEdit, 1, 1, 1, 4);
            fEditLayout->addWidget(new QLabel("+Micros:", fEditArea), 2, 0);
            // Microseconds have a box of their own because the date format stops at seconds.
            fEditLayout->addWidget(spin(0, 999999), 2, 1, 1, 4);
            break;
        case VD::kByte:
            fEditLayout->addWidget(new QLabel("Byte:", fEditArea), 1, 0);
            fEditLayout->addWidget(spin(0, 255), 1, 1, 1, 4);
            break;
        case VD::kShort:
            fEditLayout->addWidget(new QLabel("Short:", fEditArea), 1, 0);
            fEditLayout->addWidget(spin(-32768, 32767), 1, 1, 1, 4);
            break;
        case VD::kVector3:
        case VD::kPoint3:
        case VD::kQuaternion: {
            const char* label = type == VD::kVector3 ? "Vector:"
                : type == VD::kPoint3                ? "Point:"
                                                     : "Quat:";
            fEditLayout->addWidget(new QLabel(label, fEditArea), 1, 0);
            int components = type == VD::kQuaternion ? 4 : 3;
            // Components take columns 1 to 4, which is why the single widgets of other types span
            // four columns.
            for (int c = 0; c < components; ++c) {
                fComponentEdits[c] = newNumberEdit();
                fEditLayout->addWidget(fComponentEdits[c], 1, 1 + c);
            }
            break;
        }
        case VD::kRGB8:
        case VD::kRGBA8:
            fEditLayout->addWidget(new QLabel("Color:", fEditArea), 1, 0);
            fColorEdit = new QColorEdit(type == VD::kRGBA8, fEditArea);
            fEditLayout->addWidget(fColorEdit, 1, 1, 1, 4);
            break;
        // A nested record has no value of its own to edit; its variables appear as child rows and
        // are selected there.
        case VD::kStateDescriptor:
            break;
        // Types such as kDouble or kRGBA end here: the tree shows their values, but there is no
        // editor for them.
        default:
            NodewrightPrompts::current()->information(
                this, QString(), tr("Editor Type: %1").arg(type));
            break;
        }
        if (fShownItem) {
            // An empty variable has no element to show or store, so its widgets are visible but
            // disabled.
            if (var->getCount() == 0) {
                for (QWidget* child : fEditArea->findChildren<QWidget*>())
                    child->setEnabled(false);
            } else {
                showValue(current, 0);
            }
        }
    }
    fEditLayout->update();
}

void QSDLEditor::indexChanged(int idx)
{
    if (!fShownItem || idx < 0)
        return;
    // fCurIndex still names the element being left. Going from 0 to 2 stores element 0, and
    // showValue then sets fCurIndex to 2.
    storeValueChecked(fShownItem, fCurIndex);
    showValue(fShownItem, unsigned(idx));
}

// Fills the widgets built by itemSelected from one element and makes that element current. What
// they cannot represent is rounded or clamped for display, while the record keeps its exact value.
void QSDLEditor::showValue(QTreeWidgetItem* item, unsigned idx)
{
    plStateVariable* var = variableOf(item);
    // An index past the end leaves the widgets and fCurIndex as they were.
    if (!var || var->getCount() == 0 || idx >= var->getCount())
        return;
    fCurIndex = idx;
    switch (var->getDescriptor()->getType()) {
    case VD::kInt:
        fSpinEdit->setValue(var->Int(idx));
        break;
    case VD::kFloat:
        fLineEdit->setText(number(var->Float(idx)));
        break;
    case VD::kBool:
        fComboEdit->setCurrentIndex(var->Bool(idx) ? 1 : 0);
        break;
    case VD::kString:
        fLineEdit->setText(toQString(var->String(idx)));
        break;
    case VD::kKey: {
        const plUoid& uoid = var->Uoid(idx);
        fLocPrefixEdit->setValue(uoid.getLocation().getSeqPrefix());
        fLocPageEdit->setValue(uoid.getLocation().getPageNum());
        // A class beyond the list selects nothing; it is kept unless picked.
        int type = uoid.getType();
        fComboEdit->setCurrentIndex(type >= 0 && type < kKeyClassCount ? type : -1);
        fLineEdit->setText(toQString(uoid.getName()));
        break;
    }
    case VD::kTime:
    case VD::kAgeTimeOfDay: {
        // AgeTime takes no index, so a kAgeTimeOfDay variable shows the same time at any index.
        const plUnifiedTime& time
            = var->getDescriptor()->getType() == VD::kTime ? var->Time(idx) : var->AgeTime();
        // The widget works with 32-bit seconds, so higher bits are masked off for display; they
        // stay in the record unless the date is edited.
        fDateTimeEdit->setDateTime(QDateTime::fromTime_t(uint(time.getSecs() & 0xFFFFFFFFu)));
        fSpinEdit->setValue(int(std::min<uint32_t>(time.getMicros(), 999999)));
        break;
    }
    case VD::kByte:
        fSpinEdit->setValue(var->Byte(idx));
        break;
    case VD::kShort:
        fSpinEdit->setValue(var->Short(idx));
        break;
    case VD::kVector3:
    case VD::kPoint3: {
        const hsVector3& v = var->Vector(idx);
        fComponentEdits[0]->setText(number(v.x));
        fComponentEdits[1]->setText(number(v.y));
        fComponentEdits[2]->setText(number(v.z));
        break;
    }
    case VD::kQuaternion: {
        const hsQuat& q = var->Quat(idx);
        fComponentEdits[0]->setText(number(q.x));
        fComponentEdits[1]->setText(number(q.y));
        fComponentEdits[2]->setText(number(q.z));
        fComponentEdits[3]->setText(number(q.w));
        break;
    }
    case VD::kRGB8:
    case VD::kRGBA8: {
        const hsColor32& c = var->Color32(idx);
        // kRGB8 shows as opaque whatever alpha is stored; storeValue keeps the stored alpha for
        // it.
        float alpha = var->getDescriptor()->getType() == VD::kRGBA8 ? c.a() / 255.0f : 1.0f;
        fColorEdit->setColor(hsColorRGBA(c.r() / 255.0f, c.g() / 255.0f, c.b() / 255.0f, alpha));
        break;
    }
    default:
        break;
    }
    // Taken after filling, so the snapshot holds the displayed form, rounding included, and an
    // untouched widget counts as unchanged.
    takeSnapshot();
}

void QSDLEditor::takeSnapshot()
{
    fShown.clear();
    // The index box is left out because it chooses an element and holds no value. Types use
    // different widgets, so the unused pointers are null and skipped.
    for (QWidget* widget : std::initializer_list<QWidget*> { fComboEdit, fSpinEdit, fLineEdit,
             fLocPrefixEdit, fLocPageEdit, fColorEdit, fDateTimeEdit, fComponentEdits[0],
             fComponentEdits[1], fComponentEdits[2], fComponentEdits[3] }) {
        if (widget)
            fShown.take(widget);
    }
}

void QSDLEditor::storeValueChecked(QTreeWidgetItem* item, unsigned idx)
{
    // Runs from slots: a Korvane error is logged, never let through.
    try {
        storeValue(item, idx);
    } catch (const hsException& err) {
        plDebug::Error("%s:%d: %s", err.File(), int(err.Line()), err.what());
    } catch (const std::exception& err) {
        plDebug::Error("%s", err.what());
    }
}

// Writes the edited widgets into one element. Types with several widgets start from a copy of the
// stored value and replace the edited parts, so the other parts stay exact.
void QSDLEditor::storeValue(QTreeWidgetItem* item, unsigned idx)
{
    plStateVariable* var = variableOf(item);
    // The widgets hold values of fShownItem alone, so storing them into another item is refused.
    if (!var || var->getCount() == 0 || idx >= var->getCount() || item != fShownItem)
        return;
    const unsigned type = var->getDescriptor()->getType();
    bool changed = false;
    auto edited = [this](QWidget* widget) { return widget && fShown.changed(widget); };
    switch (type) {
    case VD::kInt:
        if (edited(fSpinEdit))
            assign(var->Int(idx), fSpinEdit->value(), changed);
        break;
    case VD::kFloat:
        // Text that does not parse as a number, such as an empty line, is stored as 0.
        if (edited(fLineEdit))
            assign(var->Float(idx), float(fLineEdit->text().toDouble()), changed);
        break;
    case VD::kBool:
        if (edited(fComboEdit))
            assign(var->Bool(idx), uint8_t(fComboEdit->currentIndex() == 1 ? 1 : 0), changed);
        break;
    case VD::kString:
        if (edited(fLineEdit))
            assign(var->String(idx), toPlString(fLineEdit->text()), changed);
        break;
    case VD::kKey: {
        plUoid uoid = var->Uoid(idx);
        plLocation location = uoid.getLocation();
        if (edited(fLocPrefixEdit))
            location.setSeqPrefix(fLocPrefixEdit->value());
        if (edited(fLocPageEdit))
            location.setPageNum(fLocPageEdit->value());
        uoid.setLocation(location);
        // Index -1 means no class is selected, as for a class beyond the list, and is not a type
        // to store.
        if (edited(fComboEdit) && fComboEdit->currentIndex() >= 0)
            uoid.setType(short(fComboEdit->currentIndex()));
        if (edited(fLineEdit))
            uoid.setName(toPlString(fLineEdit->text()));
        // The whole key is compared, so with no part edited it equals the stored one and nothing
        // is marked as modified.
        assign(var->Uoid(idx), uoid, changed);
        break;
    }
    case VD::kTime:
    case VD::kAgeTimeOfDay: {
        plUnifiedTime& time = type == VD::kTime ? var->Time(idx) : var->AgeTime();
        // Editing the microseconds alone thus keeps the stored seconds, even those the date widget
        // could not show in full.
        plUnifiedTime value = time;
        if (edited(fDateTimeEdit))
            value.setSecs(fDateTimeEdit->dateTime().toTime_t());
        if (edited(fSpinEdit))
            value.setMicros(uint32_t(fSpinEdit->value()));
        assign(time, value, changed);
        break;
    }
    case VD::kByte:
        if (edited(fSpinEdit))
            assign(var->Byte(idx), uint8_t(fSpinEdit->value()), changed);
        break;
    case VD::kShort:
        if (edited(fSpinEdit))
            assign(var->Short(idx), int16_t(fSpinEdit->value()), changed);
        break;
    case VD::kVector3:
    case VD::kPoint3:
    case VD::kQuaternion: {
        // Pointers into the local copies let one loop serve both layouts. The null fourth entry
        // makes the loop skip the missing component of a three-part vector.
        float* parts[4];
        hsVector3 vec;
        hsQuat quat;
        if (type == VD::kQuaternion) {
            quat = var->Quat(idx);
            parts[0] = &quat.x;
            parts[1] = &quat.y;
            parts[2] = &quat.z;
            parts[3] = &quat.w;
        } else {
            vec = var->Vector(idx);
            parts[0] = &vec.x;
            parts[1] = &vec.y;
            parts[2] = &vec.z;
            parts[3] = nullptr;
        }
        for (int c = 0; c < 4; ++c) {
            if (parts[c] && edited(fComponentEdits[c]))
                *parts[c] = float(fComponentEdits[c]->text().toDouble());
        }
        if (type == VD::kQuaternion)
            assign(var->Quat(idx), quat, changed);
        else
            assign(var->Vector(idx), vec, changed);
        break;
    }
    case VD::kRGB8:
    case VD::kRGBA8:
        if (edited(fColorEdit)) {
            hsColorRGBA color = fColorEdit->color();
            hsColor32 packed = var->Color32(idx);
            // The colour shown for kRGB8 has a made-up alpha of 1.0, so the stored alpha is
            // carried over instead.
            uint8_t alpha = type == VD::kRGBA8 ? channelByte(color.a) : packed.a();
            assign(var->Color32(idx),
                hsColor32(channelByte(color.r), channelByte(color.g), channelByte(color.b), alpha),
                changed);
        }
        break;
    default:
        // Types without widgets leave before the snapshot, as there is nothing to compare or
        // refresh.
        return;
    }
    if (changed) {
        fModified = true;
        // Setting the same variable again rebuilds the row's text from the new value.
        static_cast<QSDLTreeItem*>(item)->setVariable(var);
    }
    // The widgets now show what the record holds.
    takeSnapshot();
}
