#include "PagewrightTestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>

ScriptedPrompts::ScriptedPrompts()
    : fPrevious(Prompts::setHandler(this))
{
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::setHandler(fPrevious);
}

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
    fileRequests.push_back({ caption, path, filter, selectedFilter ? *selectedFilter : QString() });
    if (saveAnswers.empty())
        return QString();
    const auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    if (selectedFilter && !answer.second.isEmpty())
        *selectedFilter = answer.second;
    return answer.first;
}

int ScriptedPrompts::exec(QDialog* dialog)
{
    return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
}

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
    if (QAction* action = find(menu)) {
        action->trigger();
        return action;
    }
    return nullptr;
}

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

#include "Objects/hsKeyedObject.h"
#include "ResManager/plFactory.h"
#include "StringConvert.h"

#include <QTreeWidgetItem>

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
    mgr->AddPage(info);
    for (const FixtureObject& obj : objects)
        addObject(mgr, loc, obj.first, obj.second);
    return info;
}

hsKeyedObject* addObject(plResManager* mgr, const plLocation& loc, short type, const char* name)
{
    plCreatable* created = plFactory::Create(type);
    hsKeyedObject* keyed = hsKeyedObject::Convert(created, true);
    if (!keyed) {
        delete created;
        return nullptr;
    }
    keyed->init(name);
    mgr->AddObject(loc, keyed);
    return keyed;
}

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
