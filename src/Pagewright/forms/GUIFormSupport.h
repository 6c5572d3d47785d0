#ifndef PAGEWRIGHT_GUIFORMSUPPORT_H
#define PAGEWRIGHT_GUIFORMSUPPORT_H

#include <QString>
#include <QStringList>

#include <cstdint>

class QComboBox;
class QCreatable;
class QCreatableLink;
class QFlagGroup;
class QFloatEdit;
class QGridLayout;
class QWidget;
class hsBitVector;
class pfGUICtrlProcWriteableObject;
class pfGUIValueCtrl;

/// The steps the GUI control forms share: the link to the common control
/// form, the group of a control kind's own flags (from bit 32), the
/// number fields of value controls and the proc handler kinds.
class GUIFormSupport {
public:
    /// Bit of a control kind's first own flag.
    enum { kOwnFlagsStart = 32 };

    /// "GUI Control Common Properties": the common control form (163) of
    /// the form's own object.
    static QCreatableLink* commonLink(QCreatable* form);

    /// The "Flags" group with one box per label in one column: box n is
    /// bit 32 + n of `flags`.
    static QFlagGroup* ownFlags(
        QWidget* parent, const hsBitVector& flags, const QStringList& labels);
    /// A "Flags" group (grid margins 8, spacing 0 / 8) without boxes.
    static QFlagGroup* flagGroup(QWidget* parent);

    /// A number field for a 32-bit float (range of a 32-bit integer, three
    /// decimals) showing `value`.
    static QFloatEdit* floatField(QWidget* parent, float value);
    /// The field's text as a 32-bit float (0 when it is not a number).
    static float floatValue(const QFloatEdit* field);

    /// The minimum, maximum and step of a knob, progress bar or up/down
    /// pair, edited alike by their three forms.
    struct ValueFields {
        QFloatEdit* min;
        QFloatEdit* max;
        QFloatEdit* step;
    };
    static ValueFields valueFields(QWidget* parent, const pfGUIValueCtrl* ctrl);
    /// "Range:" (minimum, maximum) in `row` and "Step:" in the next row.
    static void addValueRows(QGridLayout* grid, int row, const ValueFields& fields);
    static void commitValueFields(const ValueFields& fields, pfGUIValueCtrl* ctrl);

    /// The proc type combo's items in type order ("(NULL)" untranslated).
    static QStringList procTypeNames();
    /// A combo with the proc types.
    static QComboBox* procTypeBox(QWidget* parent);
    /// A new handler of the given type (1 with `command`), null for type 0
    /// or a type without a handler class. A command that reads as that of
    /// `previous` keeps the bytes previous holds.
    static pfGUICtrlProcWriteableObject* makeHandler(
        int type, const QString& command, const pfGUICtrlProcWriteableObject* previous);
    /// The console command a handler holds, empty for another kind.
    static QString handlerCommand(const pfGUICtrlProcWriteableObject* handler);
};

#endif
