#ifndef PAGEWRIGHT_FORMPATTERN_H
#define PAGEWRIGHT_FORMPATTERN_H

#include "ResManager/plKey.h"
#include "Util/plString.h"

#include <QString>

#include <functional>
#include <vector>

class QCreatable;
class QCreatableLink;
class QGridLayout;
class QKeyList;
class QStringListWidget;
class QWidget;

/// The steps every object form shares: its grid, base-part links, key links
/// with their set and unset slots, and key and string lists filled from an
/// object and written back into it.
class FormPattern {
public:
    /// The form's own grid: contents margins 8 on all sides.
    static QGridLayout* formGrid(QWidget* form);

    /// A link without menu to another form of the form's own object (its
    /// synch flags ...), opened as form type `type`.
    static QCreatableLink* basePartLink(QCreatable* form, const QString& caption, short type);

    /// A key link with menu showing `key`. With a non-null `emptyText` the
    /// caption is the key's name, or emptyText for an empty key; with a null
    /// one the caption is the fixed `caption`.
    static QCreatableLink* keyLink(
        QWidget* parent, const plKey& key, const QString& caption, const QString& emptyText);
    /// Caption of a key in forms that show names.
    static QString keyCaption(const plKey& key, const QString& emptyText);

    /// The set slot: asks for an object in the "Find Object" dialog, preset
    /// to `current` or, when it is empty, to the page of `ownKey` and class
    /// `defaultType` (-1: none). When accepted, stores the choice with
    /// `setter` (an empty choice clears the reference) and shows what
    /// `getter` then gives. Returns whether the reference was written.
    static bool setKeyLink(QWidget* form, QCreatableLink* link, const plKey& current,
        const plKey& ownKey, short defaultType, const std::function<void(plKey)>& setter,
        const std::function<plKey()>& getter, const QString& emptyText = QString());
    /// The unset slot: clears the reference and disables the link; a
    /// fixed caption stays, a name caption becomes emptyText.
    static void unsetKeyLink(QCreatableLink* link, const std::function<void(plKey)>& setter,
        const QString& emptyText = QString());

    /// A key list owned by `owner`, filled with `keys` in order.
    static QKeyList* keyList(const plKey& owner, const std::vector<plKey>& keys, QWidget* parent);
    /// The list's keys, in list order, as the object's sequence.
    static std::vector<plKey> listKeys(const QKeyList* list);
    /// Writes a key list back: `clear`, then `add` for each key in order.
    static void commitKeyList(const QKeyList* list, const std::function<void()>& clear,
        const std::function<void(plKey)>& add);

    /// Writes the text of a field into member, unless it is the text that
    /// member shows: a stored string that is not valid UTF-8 keeps its
    /// bytes while its field is left alone.
    static void writeText(plString& member, const QString& text);
    /// The same for a field that shows member as `shownText` (a text edit
    /// turns CR LF, line and paragraph separators into LF and no-break
    /// spaces into spaces): member is written only when the field no
    /// longer holds that text.
    static void writeText(plString& member, const QString& text, const QString& shownText);

    /// A string list filled with `strings` in order.
    static QStringListWidget* stringList(const std::vector<plString>& strings, QWidget* parent);
    /// Writes a string list back: `clear`, then `add` for each string in
    /// order; nothing when it still shows `current` as it was filled.
    static void commitStringList(const QStringListWidget* list,
        const std::vector<plString>& current, const std::function<void()>& clear,
        const std::function<void(const plString&)>& add);
};

/// Defines a form's set and unset slots of one key link: `Form::setSlot()`
/// asks for the reference with FormPattern::setKeyLink (preset to class
/// `DefaultType`) and `Form::unsetSlot()` clears it with
/// FormPattern::unsetKeyLink, both through the `Class` object's
/// `getAccessor()` and `setAccessor(key)`; `EmptyText` names an empty
/// reference.
#define FORM_KEY_LINK_SLOTS(Form, Class, Slot, Accessor, Link, DefaultType, EmptyText)             \
    void Form::set##Slot()                                                                         \
    {                                                                                              \
        Class* obj = Class::Convert(fCreatable, true);                                             \
        FormPattern::setKeyLink(                                                                   \
            this, Link, obj->get##Accessor(), obj->getKey(), DefaultType,                          \
            [obj](plKey key) { obj->set##Accessor(key); }, [obj] { return obj->get##Accessor(); }, \
            EmptyText);                                                                            \
    }                                                                                              \
    void Form::unset##Slot()                                                                       \
    {                                                                                              \
        Class* obj = Class::Convert(fCreatable, true);                                             \
        FormPattern::unsetKeyLink(                                                                 \
            Link, [obj](plKey key) { obj->set##Accessor(key); }, EmptyText);                       \
    }

#endif
