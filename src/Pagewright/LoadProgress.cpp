/*
 * Shows page loading in a window-modal dialog that lives as long as its LoadProgress. start()
 * shows it, and update() then moves the bar and pumps events so that it repaints during the load.
 */
#include "LoadProgress.h"

#include "ResManager/plPageInfo.h"
#include "StringConvert.h"

#include <QProgressDialog>

#include <limits>

namespace {
// Sizes above the int range stop at its maximum instead of wrapping to a negative value.
int clampToInt(size_t value)
{
    return value > size_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                           : static_cast<int>(value);
}
}

LoadProgress::LoadProgress(QWidget* parent)
    : fDialog(new QProgressDialog(tr("Please Wait..."), QString(), 0, 0, parent))
{
    fDialog->setWindowModality(Qt::WindowModal);
    // Without these two, reaching the maximum for one page would reset or hide the dialog before
    // the next.
    fDialog->setAutoClose(false);
    fDialog->setAutoReset(false);
    fDialog->setMinimumDuration(0);
}

LoadProgress::~LoadProgress()
{
    delete fDialog;
}

void LoadProgress::start()
{
    fDialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadProgress::update(const plPageInfo* page, size_t done, size_t total)
{
    // The flag makes the first call set the label and maximum even when its page is null.
    if (!fSeenPage || page != fLastPage) {
        fDialog->setLabelText(page ? tr("Loading %1...").arg(toQString(page->getPage()))
                                   : tr("Loading %1...").arg(tr("<Unknown Page>")));
        fDialog->setMaximum(clampToInt(total));
        fLastPage = page;
        fSeenPage = true;
    }
    // setValue on a modal progress dialog runs the event loop itself; keep
    // user input out of it, as start() does.
    fDialog->setValue(clampToInt(done));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString LoadProgress::labelText() const
{
    return fDialog->labelText();
}

int LoadProgress::value() const
{
    return fDialog->value();
}

int LoadProgress::maximum() const
{
    return fDialog->maximum();
}
