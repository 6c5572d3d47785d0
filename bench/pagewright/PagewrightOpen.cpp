// pagewright-open PAGE [OBJECTS]: opens PAGE in Pagewright's main window,
// offscreen, and returns once the object browser is filled and the event
// loop has nothing left to do. With OBJECTS, fails unless the browser
// holds that many object items (so that a faster open cannot be one that
// shows less).

#include "PagewrightMain.h"
#include "QPlasmaTreeItem.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "Usage: %s page.prp [objects]\n", argv[0]);
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PagewrightMain window;
    window.show();
    window.openPath(QString::fromLocal8Bit(argv[1]));
    // Whatever the open left for the event loop runs before the quit.
    QTimer::singleShot(0, &app, &QApplication::quit);
    app.exec();

    long objects = 0;
    for (QTreeWidgetItemIterator it(window.browser()); *it; ++it) {
        if ((*it)->type() == QPlasmaTreeItem::kObject)
            ++objects;
    }
    printf("%ld object items\n", objects);
    if (argc == 3 && objects != strtol(argv[2], nullptr, 10)) {
        fprintf(stderr, "expected %s object items\n", argv[2]);
        return 1;
    }
    return 0;
}
