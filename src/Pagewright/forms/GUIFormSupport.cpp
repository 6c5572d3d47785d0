/*
 * Supplies the parts that GUI control forms have in common: links, flag groups, number fields and
 * proc handlers. Value controls go through three steps that share one ValueFields: valueFields()
 * creates the editors, addValueRows() places them and commitValueFields() stores their values. For
 * handlers, the type combo's index selects what makeHandler() creates, and handlerCommand() reads
 * the command back for display.
 */
#include "GUIFormSupport.h"

#include "FormPattern.h"
#include "Objects/GUI/pfGUICloseDlgProc.h"
#include "Objects/GUI/pfGUIConsoleCmdProc.h"
#include "Objects/GUI/pfGUIPythonScriptProc.h"
#include "Objects/GUI/pfGUIValueCtrl.h"
#include "QCreatable.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "StringConvert.h"
#include "Util/hsBitVector.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

namespace {

// GUIFormSupport is not a QObject and has no tr() of its own, so this one fixes the translation
// context for its methods.
QString tr(const char* text)
{
    return QCoreApplication::translate("GUIFormSupport", text);
}

} // namespace

QCreatableLink* GUIFormSupport::commonLink(QCreatable* form)
{
    return FormPattern::basePartLink(form, tr("GUI Control Common Properties"), 163);
}

QFlagGroup* GUIFormSupport::flagGroup(QWidget* parent)
{
    auto* group = new QFlagGroup(tr("Flags"), parent, 0, 8);
    group->grid()->setContentsMargins(8, 8, 8, 8);
    return group;
}

QFlagGroup* GUIFormSupport::ownFlags(
    QWidget* parent, const hsBitVector& flags, const QStringList& labels)
{
    QFlagGroup* group = flagGroup(parent);
    // The label's position decides both row and bit: the third label has n = 2, so it lands in row
    // 2 and shows bit 34. Reordering labels would therefore attach them to other bits.
    for (int n = 0; n < labels.size(); ++n)
        group->addFlag(kOwnFlagsStart + n, labels[n], n, 0, flags.get(size_t(kOwnFlagsStart + n)));
    return group;
}

QFloatEdit* GUIFormSupport::floatField(QWidget* parent, float value)
{
    auto* field = new QFloatEdit(parent);
    field->setRange(-2147483648.0, 2147483647.0, 3);
    field->setValue(value);
    return field;
}

float GUIFormSupport::floatValue(const QFloatEdit* field)
{
    return field->floatValue();
}

GUIFormSupport::ValueFields GUIFormSupport::valueFields(QWidget* parent, const pfGUIValueCtrl* ctrl)
{
    // The order must match the members of ValueFields: min, max, step.
    return { floatField(parent, ctrl->fMin), floatField(parent, ctrl->fMax),
        floatField(parent, ctrl->fStep) };
}

// Takes up two grid rows, so the caller's next free row is row + 2. The labels get the parent of
// the minimum field.
void GUIFormSupport::addValueRows(QGridLayout* grid, int row, const ValueFields& fields)
{
    QWidget* parent = fields.min->parentWidget();
    grid->addWidget(new QLabel(tr("Range:"), parent), row, 0);
    grid->addWidget(fields.min, row, 1);
    grid->addWidget(fields.max, row, 2);
    grid->addWidget(new QLabel(tr("Step:"), parent), row + 1, 0);
    grid->addWidget(fields.step, row + 1, 1);
}

void GUIFormSupport::commitValueFields(const ValueFields& fields, pfGUIValueCtrl* ctrl)
{
    ctrl->fMin = floatValue(fields.min);
    ctrl->fMax = floatValue(fields.max);
    ctrl->fStep = floatValue(fields.step);
}

QStringList GUIFormSupport::procTypeNames()
{
    // The position in this list is the type number, with "(NULL)" as 0, so a new entry has to keep
    // to the handler types' numbering.
    return { QStringLiteral("(NULL)"), tr("Console Command"), tr("Python Script"),
        tr("Close Dialog") };
}

QComboBox* GUIFormSupport::procTypeBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(procTypeNames());
    return box;
}

pfGUICtrlProcWriteableObject* GUIFormSupport::makeHandler(
    int type, const QString& command, const pfGUICtrlProcWriteableObject* previous)
{
    switch (type) {
    case pfGUICtrlProcWriteableObject::kConsoleCmd: {
        auto* proc = new pfGUIConsoleCmdProc;
        plString text;
        // Starting from the old command lets writeText() keep its bytes when the text reads the
        // same. The cast gives null for a null or different handler, and the text then starts
        // empty.
        if (auto* old = dynamic_cast<const pfGUIConsoleCmdProc*>(previous))
            text = old->getCommand();
        FormPattern::writeText(text, command);
        proc->setCommand(text);
        return proc;
    }
    case pfGUICtrlProcWriteableObject::kPythonScript:
        // Only the console command carries text; for the other types, command and previous are
        // ignored.
        return new pfGUIPythonScriptProc;
    case pfGUICtrlProcWriteableObject::kCloseDlg:
        return new pfGUICloseDlgProc;
    default:
        return nullptr;
    }
}

QString GUIFormSupport::handlerCommand(const pfGUICtrlProcWriteableObject* handler)
{
    auto* cmd = dynamic_cast<const pfGUIConsoleCmdProc*>(handler);
    // A null handler also fails the cast and yields an empty string.
    return cmd ? toQString(cmd->getCommand()) : QString();
}
