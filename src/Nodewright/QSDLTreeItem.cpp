/*
 * Turns state variables into tree rows with readable values. setVariable fills the two columns,
 * taking the value from sdlValueText, which joins the elements formatted by elementText. For
 * nested records it creates child items and calls setVariable on them in turn, so one call builds
 * the whole subtree. The rows keep plain pointers to variables, so the record must outlive them.
 */
#include "QSDLTreeItem.h"

#include "StringConvert.h"

#include "SDL/plSDStateVariable.h"
#include "SDL/plStateDataRecord.h"

#include <QDateTime>
#include <QLocale>

namespace {
typedef plVarDescriptor VD;

// Shows six significant digits, so the text is for reading and may differ slightly from the stored
// value.
QString number(double value)
{
    return QString("%1").arg(value, 0, 'g', -1);
}

QString timeText(const plUnifiedTime& time)
{
    if (time.isNull())
        return QObject::tr("N/A");
    QDateTime when;
    // Seconds are cut to the 32 bits setTime_t accepts, and the text is in local time.
    when.setTime_t(uint(time.getSecs() & 0xFFFFFFFFu));
    return QLocale::system().toString(when, QLocale::ShortFormat);
}

QString elementText(plStateVariable* var, size_t i)
{
    switch (var->getDescriptor()->getType()) {
    case VD::kInt:
        return QString("%1").arg(var->Int(i));
    case VD::kFloat:
        return number(var->Float(i));
    case VD::kBool:
        return var->Bool(i) ? "True" : "False";
    case VD::kString:
        return toQString(var->String(i));
    case VD::kKey:
        return toQString(var->Uoid(i).toString());
    case VD::kDouble:
        return number(var->Double(i));
    case VD::kTime:
        return timeText(var->Time(i));
    case VD::kByte:
        return QString("%1").arg(var->Byte(i));
    case VD::kShort:
        return QString("%1").arg(var->Short(i));
    case VD::kAgeTimeOfDay:
        // This type has no indexed accessor, so several elements would repeat the same time.
        return timeText(var->AgeTime());
    case VD::kVector3: {
        const hsVector3& v = var->Vector(i);
        return QString("hsVector3(%1,%2,%3)").arg(number(v.x), number(v.y), number(v.z));
    }
    case VD::kPoint3: {
        // Points are read through the same accessor as vectors; only the label differs.
        const hsVector3& v = var->Vector(i);
        return QString("hsPoint3(%1,%2,%3)").arg(number(v.x), number(v.y), number(v.z));
    }
    case VD::kRGB: {
        const hsColorRGBA& c = var->ColorRGBA(i);
        return QString("hsColorRGBA(%1,%2,%3)").arg(number(c.r), number(c.g), number(c.b));
    }
    case VD::kRGBA: {
        const hsColorRGBA& c = var->ColorRGBA(i);
        return QString("hsColorRGBA(%1,%2,%3,%4)")
            .arg(number(c.r), number(c.g), number(c.b), number(c.a));
    }
    case VD::kQuaternion: {
        const hsQuat& q = var->Quat(i);
        return QString("hsQuat(%1,%2,%3,%4)")
            .arg(number(q.x), number(q.y), number(q.z), number(q.w));
    }
    case VD::kRGB8: {
        const hsColor32& c = var->Color32(i);
        return QString("hsColor32(%1,%2,%3)").arg(c.r()).arg(c.g()).arg(c.b());
    }
    case VD::kRGBA8: {
        const hsColor32& c = var->Color32(i);
        return QString("hsColor32(%1,%2,%3,%4)").arg(c.r()).arg(c.g()).arg(c.b()).arg(c.a());
    }
    case VD::kNone:
        return "(None)";
    // Any type without a case gets this placeholder, so a row is still listed.
    default:
        return "(incomplete)";
    }
}
}

QString sdlValueText(plStateVariable* var)
{
    const VD* desc = var->getDescriptor();
    // Checked before the loop because elementText has no case for nested records and would print
    // its placeholder.
    if (desc->getType() == VD::kStateDescriptor)
        return QString("(SDL Record: %1)").arg(toQString(desc->getStateDescType()));
    QString text;
    // Three integers give "1, 2, 3"; a variable without elements gives an empty text.
    for (size_t i = 0; i < var->getCount(); ++i) {
        if (i > 0)
            text += ", ";
        text += elementText(var, i);
    }
    return text;
}

QSDLTreeItem::QSDLTreeItem()
    : QTreeWidgetItem(Type)
{
}

QSDLTreeItem::~QSDLTreeItem() = default;

void QSDLTreeItem::setVariable(plStateVariable* var)
{
    fVariable = var;
    // Children from an earlier call are removed first, or a refresh would list the nested
    // variables twice. takeChild hands over ownership, so they are deleted here.
    while (childCount() > 0)
        delete takeChild(0);
    if (!var)
        return;
    setText(0, toQString(var->getDescriptor()->getName()));
    setText(1, sdlValueText(var));
    // Plain variables fail the cast and stay leaves, which is also what ends the recursion.
    auto* nested = dynamic_cast<plSDStateVariable*>(var);
    if (!nested)
        return;
    // Each child is attached before it is filled, and its own setVariable adds any deeper levels.
    auto addVariables = [](QTreeWidgetItem* parent, plStateDataRecord* record) {
        for (size_t i = 0; i < record->getNumVars(); ++i) {
            auto* child = new QSDLTreeItem;
            parent->addChild(child);
            child->setVariable(record->get(i));
        }
    };
    // A single record needs no group level. With three, the groups are "Item [0]" to "Item [2]";
    // with none, no children are added.
    if (nested->getCount() == 1) {
        addVariables(this, nested->Record(0));
    } else {
        for (size_t b = 0; b < nested->getCount(); ++b) {
            // Groups are plain items rather than QSDLTreeItem, so selecting one offers nothing to
            // edit.
            auto* group
                = new QTreeWidgetItem(QStringList { QObject::tr("Item [%1]").arg(b), QString() });
            addChild(group);
            addVariables(group, nested->Record(b));
        }
    }
}
