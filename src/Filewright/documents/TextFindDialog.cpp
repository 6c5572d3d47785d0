/*
 * Builds and drives one dialog that either finds text in its document or steps through
 * replacements. The last texts and options live in a static record: the constructor fills the
 * widgets from it and the destructor writes them back. The document and its editor do the
 * searching and replacing, while the handlers here pass on what the widgets hold and decide when
 * to close. Whether the Skip button exists and is enabled tells handleFind() what a click means.
 */
#include "TextFindDialog.h"

#include "QPlasmaTextDoc.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <Qsci/qsciscintilla.h>

namespace {
// What the last dialog held, offered again by the next one.
struct FindState {
    QString search;
    QString replacement;
    bool regex = false;
    bool caseSensitive = false;
    bool wholeWord = false;
    bool reverse = false;
    // Not owned. The constructor sets it, and the destructor clears it if it still names that
    // dialog.
    TextFindDialog* open = nullptr;
};

FindState& findState()
{
    static FindState state;
    return state;
}
} // namespace

TextFindDialog* TextFindDialog::openDialog()
{
    return findState().open;
}

TextFindDialog::TextFindDialog(QPlasmaTextDoc* document, bool replace)
    : QDialog(document)
    , fDocument(document)
{
    // accept() and reject() then delete the object too, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    FindState& state = findState();
    state.open = this;

    if (replace) {
        setWindowTitle(tr("Replace..."));
        setWindowIcon(QIcon(":/res/win/edit-find-replace.png"));
    } else {
        setWindowTitle(tr("Find..."));
        setWindowIcon(QIcon(":/res/win/edit-find.png"));
    }

    fSearch = new QLineEdit(state.search, this);
    fSearch->selectAll();
    // Stays null in find mode, which the destructor checks before reading it.
    if (replace)
        fReplacement = new QLineEdit(state.replacement, this);
    fRegex = new QCheckBox(tr("&Regular expression search"), this);
    fCaseSensitive = new QCheckBox(tr("&Case sensitive"), this);
    fWholeWord = new QCheckBox(tr("Match &whole word"), this);
    fReverse = new QCheckBox(tr("Search &up"), this);
    fRegex->setChecked(state.regex);
    fCaseSensitive->setChecked(state.caseSensitive);
    fWholeWord->setChecked(state.wholeWord);
    fReverse->setChecked(state.reverse);

    auto* buttons = new QWidget(this);
    auto* buttonLayout = new QGridLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setVerticalSpacing(4);
    fFindButton = new QPushButton(replace ? tr("&Replace") : tr("&Find"), buttons);
    fFindButton->setDefault(true);
    buttonLayout->addWidget(fFindButton, 0, 0);
    int row = 1;
    if (replace) {
        fReplaceAllButton = new QPushButton(tr("Replace &All"), buttons);
        fSkipButton = new QPushButton(tr("&Skip"), buttons);
        // Disabled until a find succeeds; handleFind() takes the enabled state as its sign that
        // there is a match to replace.
        fSkipButton->setEnabled(false);
        buttonLayout->addWidget(fReplaceAllButton, 1, 0);
        buttonLayout->addWidget(fSkipButton, 2, 0);
        row = 3;
    }
    auto* cancel = new QPushButton(tr("&Cancel"), buttons);
    buttonLayout->addWidget(cancel, row, 0);
    buttonLayout->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding), row + 1, 0);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setVerticalSpacing(4);
    layout->setHorizontalSpacing(8);
    layout->addWidget(new QLabel(tr("Search string:"), this), 0, 0);
    layout->addWidget(fSearch, 0, 1);
    // The first row below the text fields: 2 in replace mode, 1 in find mode. The spacer and the
    // four boxes take rows r to r + 4, so the button column spans r + 5 rows.
    const int r = replace ? 2 : 1;
    if (replace) {
        layout->addWidget(new QLabel(tr("Replace with:"), this), 1, 0);
        layout->addWidget(fReplacement, 1, 1);
    }
    layout->addItem(
        new QSpacerItem(0, 16, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum), r, 0, 1, 2);
    layout->addWidget(fCaseSensitive, r + 1, 1);
    layout->addWidget(fRegex, r + 2, 1);
    layout->addWidget(fWholeWord, r + 3, 1);
    layout->addWidget(fReverse, r + 4, 1);
    layout->addWidget(buttons, 0, 2, r + 5, 1);

    connect(fFindButton, &QPushButton::clicked, this, &TextFindDialog::handleFind);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (replace) {
        connect(fReplaceAllButton, &QPushButton::clicked, this, &TextFindDialog::handleReplaceAll);
        connect(fSkipButton, &QPushButton::clicked, this, &TextFindDialog::handleSkip);
    }

    QSize size = sizeHint();
    resize(static_cast<int>(size.width() * 1.5), size.height());
}

TextFindDialog::~TextFindDialog()
{
    // The child widgets are destroyed after this body, by the base class, so their values can
    // still be read here.
    FindState& state = findState();
    state.search = fSearch->text();
    if (fReplacement)
        state.replacement = fReplacement->text();
    state.regex = fRegex->isChecked();
    state.caseSensitive = fCaseSensitive->isChecked();
    state.wholeWord = fWholeWord->isChecked();
    state.reverse = fReverse->isChecked();
    // A newer dialog may have registered itself by now, and its pointer must stay.
    if (state.open == this)
        state.open = nullptr;
}

void TextFindDialog::reportNotFound()
{
    UserDialogs::current().message(QMessageBox::Critical, this, tr("Not found"),
        tr("The pattern '%1' was not found in the current document").arg(fSearch->text()));
}

void TextFindDialog::handleFind()
{
    // True only in replace mode after a successful find. This path reads the replacement text
    // afresh on each click, but no longer the search text or the boxes.
    if (fSkipButton && fSkipButton->isEnabled()) {
        fDocument->editor()->replace(fReplacement->text());
        fDocument->editor()->findNext();
        return;
    }
    const bool found = fDocument->onFind(fSearch->text(), fRegex->isChecked(),
        fCaseSensitive->isChecked(), fWholeWord->isChecked(), fReverse->isChecked());
    // No Skip button means find mode, where one search ends the dialog whether or not it
    // succeeded.
    if (!fSkipButton) {
        if (!found)
            reportNotFound();
        accept();
        return;
    }
    if (!found) {
        reportNotFound();
        accept();
        return;
    }
    // The dialog stays open, and the next click takes the replacing branch above.
    fSkipButton->setEnabled(true);
}

void TextFindDialog::handleSkip()
{
    fDocument->editor()->findNext();
}

// Needs no earlier find, since it hands over the search settings itself. The direction box is not
// passed on, and the dialog closes whatever the result.
void TextFindDialog::handleReplaceAll()
{
    if (!fDocument->onReplaceAll(fSearch->text(), fRegex->isChecked(), fCaseSensitive->isChecked(),
            fWholeWord->isChecked(), fReplacement->text()))
        reportNotFound();
    accept();
}
