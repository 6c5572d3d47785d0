#ifndef NODEWRIGHT_WIDGETSNAPSHOT_H
#define NODEWRIGHT_WIDGETSNAPSHOT_H

#include <QHash>
#include <QVariant>
#include <QWidget>

/// Remembers what editing widgets showed right after an editor filled them,
/// so that storing writes back only the fields the user changed. An
/// untouched field keeps its stored value exactly, even where the widget
/// cannot show it (a number beyond a validator's range, a type missing from
/// a combo box, a float printed in fewer digits).
///
/// Knows line edits, plain text edits, spin boxes, combo boxes, check boxes,
/// date-time edits and colour editors.
class WidgetSnapshot {
public:
    /// Forgets everything.
    void clear() { fValues.clear(); }
    /// Records the widget's current value.
    void take(QWidget* widget);
    /// True when the widget's value differs from the recorded one (a widget
    /// never recorded counts as changed).
    bool changed(QWidget* widget) const;

    /// The value a widget shows, comparable between two moments.
    static QVariant valueOf(QWidget* widget);

private:
    QHash<QWidget*, QVariant> fValues;
};

#endif
