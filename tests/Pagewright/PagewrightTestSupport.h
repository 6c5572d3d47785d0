#ifndef PAGEWRIGHT_TESTS_SUPPORT_H
#define PAGEWRIGHT_TESTS_SUPPORT_H

#include "Prompts.h"
#include "QCreatable.h"
#include "TempDir.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

/// Answers the editor's modal questions while it lives: message boxes are
/// recorded and answered from a queue (Ok when it is empty), file dialogs
/// return queued paths (nothing when empty), and dialogs run through a
/// callback (rejected when none is set).
class ScriptedPrompts : public Prompts::Handler {
public:
    struct Message {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    struct FileRequest {
        QString caption;
        QString path;
        QString filter;
        QString selectedFilter;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    std::vector<Message> messages;
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<FileRequest> fileRequests;
    std::deque<QStringList> openAnswers;
    /// Each save answer is a path and the filter "chosen" with it.
    std::deque<std::pair<QString, QString>> saveAnswers;
    std::function<int(QDialog*)> onDialog;
    /// Each menu popped up, as its entries' texts ("-" for a separator, a
    /// trailing "(off)" for a disabled entry); the next menu choice is
    /// taken by text from menuChoices (none when it is empty).
    std::vector<QStringList> menus;
    std::deque<QString> menuChoices;

    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent,
        const QString& title, const QString& text, QMessageBox::StandardButtons buttons) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
        const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
        const QString& filter, QString* selectedFilter) override;
    int exec(QDialog* dialog) override;
    QAction* execMenu(QMenu* menu, const QPoint& globalPos) override;

private:
    Prompts::Handler* fPrevious;
};

/// A form standing in for any form: it counts its write-backs.
class CountingForm : public QCreatable {
public:
    CountingForm(plCreatable* obj, short type, int* commits)
        : QCreatable(obj, type)
        , fCommits(commits)
    {
    }
    void commitEdits() override { ++*fCommits; }

private:
    int* fCommits;
};

/// Sends every QSettings store of the test to a fresh folder, so tests
/// neither read nor change the user's settings.
class IsolatedSettings {
public:
    IsolatedSettings();
    const TempDir& folder() const { return fFolder; }

private:
    TempDir fFolder;
};

/// A path inside a temporary folder, as a QString.
QString tempPath(const TempDir& dir, const QString& name);
/// The whole contents of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

#include "ResManager/plResManager.h"

#include <initializer_list>
#include <utility>

class hsKeyedObject;

/// The location of page `page` of the age with sequence prefix `prefix`.
plLocation location(int prefix, int page, uint16_t flags = 0);
/// One object of a fixture page: class index and name.
using FixtureObject = std::pair<short, const char*>;

/// Adds a page with the given objects to mgr and returns it.
plPageInfo* makePage(plResManager* mgr, const char* age, const char* page, int prefix, int pageNum,
    std::initializer_list<FixtureObject> objects = {});
/// Adds one object (of any class the library can make) to a loaded page.
hsKeyedObject* addObject(plResManager* mgr, const plLocation& loc, short type, const char* name);
/// Writes such a page to path in version ver, through a manager of its own.
void writePageFile(const QString& path, PlasmaVer ver, const char* age, const char* page,
    int prefix, int pageNum, std::initializer_list<FixtureObject> objects = {});
/// Writes an age file naming the pages (name and page number).
void writeAgeFile(
    const QString& path, int prefix, std::initializer_list<std::pair<const char*, int>> pages);
/// The object item texts under a page item, as "Folder/Object" lines in tree order.
QStringList describePage(class QTreeWidgetItem* pageItem);
/// The first child of parent showing text, or null.
QTreeWidgetItem* childItem(QTreeWidgetItem* parent, const QString& text);

class PagewrightMain;
/// Every class index for which the form factory builds a form of its own
/// (not the PRC text form), found by building the form for a new object of
/// each modelled class on a scratch page of window, which is closed again.
std::vector<short> classesWithOwnForm(PagewrightMain& window);
/// Opens obj's form of type type and then, from each form opened, every
/// form its links and sub-object rows lead to that shows the same object
/// (its base parts) or an object without a key of its own (a time
/// converter, a curve, a stage, a callback). Returns the forms opened, in
/// the order they were opened; the caller closes them.
std::vector<QCreatable*> openFormTree(PagewrightMain& window, plCreatable* obj, short type = -1);

#endif
