/*
 * Turns class type numbers into display names and icons. Both lookups strip flag bits from the
 * number, check it against `kClassSlotCount` and read a table built once on first use. The masks
 * differ, so a type can have a name and yet no icon. Whether names carry the number is a global
 * switch consulted at each call.
 */
#include "ClassNames.h"

#include <array>

// Affects only names asked for afterwards; strings already handed out keep their form.
static bool s_showTypeIDs = false;

void setShowTypeIDs(bool show)
{
    s_showTypeIDs = show;
}

bool typeIDsShown()
{
    return s_showTypeIDs;
}

static const QString& invalidName()
{
    static const QString name = QStringLiteral("(INVALID)");
    return name;
}

static const std::array<QString, kClassSlotCount>& nameTable()
{
    static const std::array<QString, kClassSlotCount> table = [] {
        std::array<QString, kClassSlotCount> names;
        // Slots that `ClassNames.def` does not set keep this name, so a gap in the numbering reads
        // as invalid and not as an empty string.
        names.fill(invalidName());
#define CLASS_NAME(index, text) names[index] = QStringLiteral(text);
#include "ClassNames.def"
#undef CLASS_NAME
        return names;
    }();
    return table;
}

QString classDisplayName(short type)
{
    // Build the fallback first and then the table, each exactly once.
    const QString& invalid = invalidName();
    const auto& names = nameTable();

    // Clears bits 12 to 14 and keeps bit 15: 0x1001 and 0x4001 both become 1. The unsigned cast
    // keeps negative input from becoming a negative index.
    const unsigned short t = static_cast<unsigned short>(type) & 0x8FFF;
    // Has to come before the range check, which would otherwise report a "no class" value beyond
    // the table as invalid.
    if (t == kFormNoClass)
        return QStringLiteral("(NULL)");
    if (t >= kClassSlotCount)
        return invalid;
    if (!s_showTypeIDs)
        return names[t];
    // Four upper-case hexadecimal digits, zero-padded: type 162 gets the prefix "[00A2]".
    return QStringLiteral("[%1] %2").arg(
        QString::number(t, 16).toUpper().rightJustified(4, QLatin1Char('0')), names[t]);
}

void initPagewrightResources()
{
    // The static's initialiser runs once, so repeated calls cost nothing. `Q_INIT_RESOURCE` must
    // not be used inside a namespace, so this function stays at global scope.
    static const bool done = [] {
        Q_INIT_RESOURCE(pagewright);
        return true;
    }();
    (void)done;
}

namespace {
struct IconRow {
    const char* resource;
    std::initializer_list<unsigned short> classes;
};
}

QIcon classIcon(short type)
{
    // One entry per class slot; classes without a picture hold a null icon.
    static const std::array<QIcon, kClassSlotCount> icons = [] {
        // The ":/img" paths resolve only once the resources are registered, so this precedes the
        // first icon.
        initPagewrightResources();
        // The images in the order they are loaded, each with the classes it shows.
        const IconRow rows[] = {
            { ":/img/sceneobj.png", { 1 } },
            { ":/img/scenenode.png", { 0 } },
            { ":/img/drawspans.png", { 76 } },
            { ":/img/drawspans2.png", { 22 } },
            { ":/img/sim.png", { 28 } },
            { ":/img/coords.png", { 21 } },
            { ":/img/snd.png", { 17, 41, 72, 73, 132, 141, 150, 253 } },
            { ":/img/layer.png", { 6, 67, 68, 240 } },
            { ":/img/material.png", { 7 } },
            { ":/img/img.png", { 4, 5 } },
            { ":/img/py.png", { 162 } },
            { ":/img/gui_button.png", { 161 } },
            { ":/img/gui_check.png", { 186 } },
            { ":/img/gui_click.png", { 98 } },
            { ":/img/gui_dialog.png", { 152 } },
            { ":/img/gui_edit.png", { 172 } },
            { ":/img/gui_edit2.png", { 238 } },
            { ":/img/gui_listbox.png", { 170 } },
            { ":/img/gui_progress.png", { 268 } },
            { ":/img/gui_text.png", { 171, 173 } },
            { ":/img/gui_updown.png", { 175 } },
            { ":/img/gui_radiogroup.png", { 187 } },
            { ":/img/gui_knob.png", { 177 } },
            { ":/img/synch.png", { 40, 168 } },
        };
        std::array<QIcon, kClassSlotCount> table;
        for (const IconRow& row : rows) {
            const QIcon icon(QString::fromLatin1(row.resource));
            // The index is not checked here: each class listed above must be below
            // `kClassSlotCount`, the highest now being 268. A class listed twice would take the
            // later picture.
            for (unsigned short cls : row.classes)
                table[cls] = icon;
        }
        return table;
    }();

    // Previews and PRC forms show their class's picture; target lists and
    // "no class" keep their bits and so fall outside the table.
    const unsigned short t = static_cast<unsigned short>(type) & 0xCFFF;
    if (t >= kClassSlotCount)
        return QIcon();
    return icons[t];
}
