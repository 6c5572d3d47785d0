/*
 * Stands in for the user in the editor's tests and builds the pages, files and forms they work on.
 * While a ScriptedPrompts object lives, prompts sent to the Prompts handler are recorded and
 * answered from its queues or callback instead of being shown. The page helpers build on each
 * other: writePageFile calls makePage, which calls addObject for each object, and then writes the
 * result. The last two functions work on a live window to find and open object forms.
 */
#include "PagewrightTestSupport.h"

#include "ClassNames.h"
#include "FormFactory.h"
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "QCreatableLink.h"
#include "QPrcEditor.h"
#include "ResManager/plFactory.h"
#include "StringConvert.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <memory>

// Installs itself and keeps the handler that setHandler returns. The destructor puts that one
// back, so nested instances must end in the reverse order of their creation.
ScriptedPrompts::ScriptedPrompts()
    : fPrevious(Prompts::setHandler(this))
{
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::setHandler(fPrevious);
}

// Records the message before looking for an answer, so a test can check it even when nothing was
// queued.
QMessageBox::StandardButton ScriptedPrompts::message(QMessageBox::Icon icon, QWidget*,
    const QString& title, const QString& text, QMessageBox::StandardButtons buttons)
{
    messages.push_back({ icon, title, text, buttons });
    if (answers.empty())
        return QMessageBox::Ok;
    const QMessageBox::StandardButton answer = answers.front();
    answers.pop_front();
    return answer;
}

// An empty list is what a cancelled dialog returns, so a test that queues nothing plays a user who
// cancels.
QStringList ScriptedPrompts::openFileNames(
    QWidget*, const QString& caption, const QString& folder, const QString& filter)
{
    fileRequests.push_back({ caption, folder, filter, QString() });
    if (openAnswers.empty())
        return QStringList();
    const QStringList answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

QString ScriptedPrompts::saveFileName(QWidget*, const QString& caption, const QString& path,
    const QString& filter, QString* selectedFilter)
{
    // The filter is recorded here, before a queued answer can overwrite it. The pointer may be
    // null, in which case an empty string is noted.
    fileRequests.push_back({ caption, path, filter, selectedFilter ? *selectedFilter : QString() });
    if (saveAnswers.empty())
        return QString();
    const auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    // An answer with an empty filter leaves the caller's preselection as it was.
    if (selectedFilter && !answer.second.isEmpty())
        *selectedFilter = answer.second;
    return answer.first;
}

int ScriptedPrompts::exec(QDialog* dialog)
{
    return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
}

// Records the top-level entries, then picks the queued choice. The choice is used up even if no
// entry matches, and the result is then null.
QAction* ScriptedPrompts::execMenu(QMenu* menu, const QPoint&)
{
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            texts << QStringLiteral("-");
        else
            texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    menus.push_back(texts);
    if (menuChoices.empty())
        return nullptr;
    const QString choice = menuChoices.front();
    menuChoices.pop_front();
    // A choice may also name an entry of a submenu.
    std::function<QAction*(QMenu*)> find = [&](QMenu* m) -> QAction* {
        // Searches depth first and the first match wins. An entry that opens a submenu is not a
        // choice itself; its own entries are searched instead.
        for (QAction* action : m->actions()) {
            if (action->text() == choice && !action->menu())
                return action;
            if (action->menu()) {
                if (QAction* inner = find(action->menu()))
                    return inner;
            }
        }
        return nullptr;
    };
    // QMenu::exec both triggers the chosen action and returns it, so callers relying on either see
    // the same behaviour here.
    if (QAction* action = find(menu)) {
        action->trigger();
        return action;
    }
    return nullptr;
}

// Must be created before the window: QSettings::setPath does not affect QSettings objects that
// already exist.
IsolatedSettings::IsolatedSettings()
{
    const QString path = QString::fromStdString(fFolder.path().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

QString tempPath(const TempDir& dir, const QString& name)
{
    return QString::fromStdString(dir.file(name.toStdString()));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

plLocation location(int prefix, int page, uint16_t flags)
{
    plLocation loc;
    loc.setSeqPrefix(prefix);
    loc.setPageNum(page);
    loc.setFlags(flags);
    return loc;
}

plPageInfo* makePage(plResManager* mgr, const char* age, const char* page, int prefix, int pageNum,
    std::initializer_list<FixtureObject> objects)
{
    plPageInfo* info = new plPageInfo(age, page);
    // An age's built-in page carries the built-in flag, as the age names it.
    const plLocation loc = location(prefix, pageNum, pageNum == -2 ? plLocation::kBuiltIn : 0);
    info->setLocation(loc);
    // The page is registered before its objects, which are then added under the same location,
    // flags included.
    mgr->AddPage(info);
    for (const FixtureObject& obj : objects)
        addObject(mgr, loc, obj.first, obj.second);
    return info;
}

hsKeyedObject* addObject(plResManager* mgr, const plLocation& loc, short type, const char* name)
{
    plCreatable* created = plFactory::Create(type);
    hsKeyedObject* keyed = hsKeyedObject::Convert(created, true);
    // A class without a key cannot be placed on a page, so the object is freed and null returned.
    // The page builders ignore that null, and such an object is simply absent from the page.
    if (!keyed) {
        delete created;
        return nullptr;
    }
    keyed->init(name);
    mgr->AddObject(loc, keyed);
    return keyed;
}

// Uses a local manager, so the fixture leaves nothing loaded. The version has to be set before
// WritePage, which takes no version argument.
void writePageFile(const QString& path, PlasmaVer ver, const char* age, const char* page,
    int prefix, int pageNum, std::initializer_list<FixtureObject> objects)
{
    plResManager mgr;
    plPageInfo* info = makePage(&mgr, age, page, prefix, pageNum, objects);
    mgr.setVer(ver, true);
    mgr.WritePage(toPlString(path), info);
}

void writeAgeFile(
    const QString& path, int prefix, std::initializer_list<std::pair<const char*, int>> pages)
{
    plAgeInfo age;
    age.setSeqPrefix(prefix);
    for (const auto& page : pages)
        age.addPage(page.first, page.second);
    age.writeToFile(toPlString(path));
}

QTreeWidgetItem* childItem(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

// Visits folders and then their objects, two levels deep. A folder without objects yields no line.
QStringList describePage(QTreeWidgetItem* pageItem)
{
    QStringList lines;
    for (int f = 0; f < pageItem->childCount(); ++f) {
        QTreeWidgetItem* folder = pageItem->child(f);
        for (int o = 0; o < folder->childCount(); ++o)
            lines << folder->text(0) + QLatin1Char('/') + folder->child(o)->text(0);
    }
    return lines;
}

// Tries each index from 0 to 0xFFF. The window must not already hold a page at the scratch
// location, because that page is unloaded at the end.
std::vector<short> classesWithOwnForm(PagewrightMain& window)
{
    plResManager* mgr = window.resManager();
    const plLocation scratch = location(0x7FF0, 0x7FF0);
    makePage(mgr, "Form Probe", "Form Probe", scratch.getSeqPrefix(), scratch.getPageNum());
    std::vector<short> classes;
    for (int idx = 0; idx < 0x1000; ++idx) {
        const short type = short(idx);
        if (!plFactory::IsModelled(type) || plFactory::IsAbstract(type))
            continue;
        std::unique_ptr<plCreatable> obj(plFactory::CreateModelled(type));
        if (!obj)
            continue;
        plCreatable* shown = obj.get();
        // A keyed object is handed to the manager, so the unique_ptr must let go of it or it would
        // be deleted twice. One without a key stays with the unique_ptr, which is declared before
        // the form and so outlives it.
        if (hsKeyedObject* keyed = hsKeyedObject::Convert(shown, false)) {
            keyed->init("Probe");
            mgr->AddObject(scratch, keyed);
            obj.release();
        }
        std::unique_ptr<QCreatable> form(createObjectForm(shown, nullptr, -1));
        if (form && !qobject_cast<QPrcEditor*>(form.get()))
            classes.push_back(type);
    }
    mgr->UnloadPage(scratch);
    return classes;
}

std::vector<QCreatable*> openFormTree(PagewrightMain& window, plCreatable* obj, short type)
{
    std::vector<QCreatable*> opened;
    // Compares the window's forms before and after the call and keeps the new ones. Activating a
    // link whose form is already open adds nothing, so links that point back at each other do not
    // loop.
    auto openNew = [&](const std::function<void()>& open) {
        const std::vector<QCreatable*> before = window.forms();
        open();
        for (QCreatable* form : window.forms())
            if (std::find(before.begin(), before.end(), form) == before.end())
                opened.push_back(form);
    };
    openNew([&] { window.openObjectForm(obj, type); });
    // Goes by index because the list grows while it is being walked; iterators could be
    // invalidated by push_back.
    for (size_t next = 0; next < opened.size(); ++next) {
        QCreatable* form = opened[next];
        for (QCreatableLink* link : form->findChildren<QCreatableLink*>()) {
            plCreatable* target = link->creatable();
            const hsKeyedObject* keyed = hsKeyedObject::Convert(target, false);
            // Previews show and keep nothing.
            const bool preview = link->formType() != -1
                && (static_cast<unsigned short>(link->formType()) & kFormPreview);
            // Follows a keyed target only if it is the form's own object, which keeps the walk
            // from spreading to other objects. Type -1 is excluded from the preview test because
            // it casts to 0xFFFF, where every flag bit is set.
            if (target && !preview && (!keyed || target == form->object()))
                openNew([&] { QMetaObject::invokeMethod(link, "objectActivated"); });
        }
        // The numbered rows of sub-objects (a converter's callbacks, a
        // behaviour's stages) open their forms when activated.
        for (QTreeWidget* tree : form->findChildren<QTreeWidget*>()) {
            if (tree->headerItem()->text(0) != QLatin1String("Idx"))
                continue;
            for (int row = 0; row < tree->topLevelItemCount(); ++row)
                openNew([&] { emit tree->itemActivated(tree->topLevelItem(row), 0); });
        }
    }
    return opened;
}
