/*
 * Holds the steps that object forms share for showing an object's keys and strings and writing
 * them back. The set and unset steps reach the object only through the caller's getter and setter,
 * so they work for any class. Lists are copied into widgets and go back as a whole, in widget
 * order.
 */
#include "FormPattern.h"

#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "QCreatable.h"
#include "QCreatableLink.h"
#include "QFindKeyDialog.h"
#include "QKeyList.h"
#include "QStringListWidget.h"
#include "StringConvert.h"

#include <QGridLayout>

QGridLayout* FormPattern::formGrid(QWidget* form)
{
    auto* layout = new QGridLayout(form);
    layout->setContentsMargins(8, 8, 8, 8);
    return layout;
}

QCreatableLink* FormPattern::basePartLink(QCreatable* form, const QString& caption, short type)
{
    auto* link = new QCreatableLink(form, false);
    link->setText(caption);
    link->setCreatable(form->object());
    link->setFormType(type);
    return link;
}

QString FormPattern::keyCaption(const plKey& key, const QString& emptyText)
{
    return key.exists() ? toQString(key->getName()) : emptyText;
}

QCreatableLink* FormPattern::keyLink(
    QWidget* parent, const plKey& key, const QString& caption, const QString& emptyText)
{
    auto* link = new QCreatableLink(parent, true);
    link->setKey(key);
    // Null and empty differ here: a null emptyText keeps the fixed caption, while "" counts as
    // given and leaves an empty key with a blank one.
    link->setText(emptyText.isNull() ? caption : keyCaption(key, emptyText));
    return link;
}

bool FormPattern::setKeyLink(QWidget* form, QCreatableLink* link, const plKey& current,
    const plKey& ownKey, short defaultType, const std::function<void(plKey)>& setter,
    const std::function<plKey()>& getter, const QString& emptyText)
{
    QFindKeyDialog dlg(form);
    // An existing reference presets the dialog by itself; ownKey and defaultType matter only when
    // there is none.
    if (current.exists())
        dlg.init(resourceManager(), current);
    else
        dlg.init(
            resourceManager(), ownKey.exists() ? ownKey->getLocation() : plLocation(), defaultType);
    if (Prompts::exec(&dlg) != QDialog::Accepted)
        return false;
    setter(dlg.selection());
    // Read back after the setter, so that the link shows what the object now holds and not merely
    // what was picked.
    plKey now = getter();
    link->setKey(now);
    if (!emptyText.isNull())
        link->setText(keyCaption(now, emptyText));
    return true;
}

void FormPattern::unsetKeyLink(
    QCreatableLink* link, const std::function<void(plKey)>& setter, const QString& emptyText)
{
    setter(plKey());
    link->setCreatable(nullptr);
    if (!emptyText.isNull())
        link->setText(emptyText);
}

QKeyList* FormPattern::keyList(const plKey& owner, const std::vector<plKey>& keys, QWidget* parent)
{
    auto* list = new QKeyList(owner, parent);
    for (const plKey& key : keys)
        list->addKey(key);
    return list;
}

std::vector<plKey> FormPattern::listKeys(const QKeyList* list)
{
    // Held in one local list so that begin() and end() belong to the same container.
    const QList<plKey> keys = list->keys();
    return std::vector<plKey>(keys.begin(), keys.end());
}

void FormPattern::commitKeyList(
    const QKeyList* list, const std::function<void()>& clear, const std::function<void(plKey)>& add)
{
    // Clearing first keeps the old keys from staying in front of the new ones.
    clear();
    for (const plKey& key : list->keys())
        add(key);
}

QStringListWidget* FormPattern::stringList(const std::vector<plString>& strings, QWidget* parent)
{
    auto* list = new QStringListWidget(parent);
    for (const plString& str : strings)
        list->addString(toQString(str));
    return list;
}

void FormPattern::writeText(plString& member, const QString& text)
{
    writeText(member, text, toQString(member));
}

void FormPattern::writeText(plString& member, const QString& text, const QString& shownText)
{
    if (text != shownText)
        member = toPlString(text);
}

void FormPattern::commitStringList(const QStringListWidget* list,
    const std::vector<plString>& current, const std::function<void()>& clear,
    const std::function<void(const plString&)>& add)
{
    QStringList shown;
    for (const plString& str : current)
        shown << toQString(str);
    // Count and order matter too: A, B changed to B, A is written back. An unchanged list returns
    // before any string is converted.
    if (list->strings() == shown)
        return;
    // current may be the object's own vector, so it is not read again from here on.
    clear();
    for (const QString& str : list->strings())
        add(toPlString(str));
}
