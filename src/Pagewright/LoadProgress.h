#ifndef PAGEWRIGHT_LOADPROGRESS_H
#define PAGEWRIGHT_LOADPROGRESS_H

#include <QCoreApplication>

#include <cstddef>

class QProgressDialog;
class QWidget;
class plPageInfo;

/// The "Please Wait..." dialog shown while a file loads, fed by the resource
/// manager's progress callback. It is window-modal over the main window, and
/// it lets the event loop draw it without handling user input, so nothing
/// can start another load while this one runs.
class LoadProgress {
    Q_DECLARE_TR_FUNCTIONS(LoadProgress)

public:
    explicit LoadProgress(QWidget* parent);
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    /// Shows the dialog and lets it be drawn.
    void start();
    /// The progress callback: names the page when it changes, then moves the bar.
    void update(const plPageInfo* page, size_t done, size_t total);

    QString labelText() const;
    int value() const;
    int maximum() const;

private:
    QProgressDialog* fDialog;
    const plPageInfo* fLastPage = nullptr;
    bool fSeenPage = false;
};

#endif
