#include "DataDirectory.h"
#include "Debug/plDebug.h"
#include "PagewrightMain.h"
#include "StringConvert.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    // The data folder holds the log; it is made before the application
    // exists, and a failure to make it does not stop the program.
    const QString dataFolder = dataDirectory();
    QDir().mkpath(dataFolder);
    plDebug::InitFile(plDebug::kAll, toPlString(dataFolder + QStringLiteral("/Pagewright.log")));

    QApplication app(argc, argv);
    PagewrightMain mainWnd;
    mainWnd.show();
    for (int i = 1; i < argc; ++i)
        mainWnd.openPath(QString::fromUtf8(argv[i]));
    mainWnd.setAcceptDrops(true);
    return app.exec();
}
