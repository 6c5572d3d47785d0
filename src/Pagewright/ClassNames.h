#ifndef PAGEWRIGHT_CLASSNAMES_H
#define PAGEWRIGHT_CLASSNAMES_H

#include <QIcon>
#include <QString>

/// Bits that turn a class index into a form type.
enum FormTypeBits : unsigned short {
    kFormPreview = 0x1000,
    kFormPrc = 0x2000,
    kFormTargetList = 0x4000,
    kFormNoClass = 0x8000,
};

/// Number of slots in the class-name table (class indices 0 to 0x4FF).
constexpr int kClassSlotCount = 0x500;

/// The name by which the editor shows a class (or the class of a form type)
/// to the user. The preview, PRC and target-list bits are ignored; 0x8000
/// alone is "(NULL)", anything else out of range "(INVALID)". While type IDs
/// are shown the name of a slot is prefixed with its index, as "[004C] ...".
QString classDisplayName(short type);

/// The picture of a class, or a null icon for a class without one and for
/// target-list and no-class form types.
QIcon classIcon(short type);

/// The process-wide "show type IDs" flag that classDisplayName reads.
void setShowTypeIDs(bool show);
bool typeIDsShown();

/// Makes the program's images available as Qt resources (":/img/", ":/res/").
/// Safe to call more than once.
void initPagewrightResources();

#endif
