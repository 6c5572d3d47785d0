/*
 * Starts the program: prepares the log and name tables, opens the window and runs the event loop.
 */
#include "DataDirectory.h"
#include "NodeNames.h"
#include "NodewrightMain.h"
#include "StringConvert.h"

#include "Debug/plDebug.h"

#include <QApplication>
#include <QDir>
#include <QFile>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Nodewright");

    const QString dataDir = dataDirectory();
    // The log file goes into this folder, so it is created first.
    QDir().mkpath(dataDir);
    plDebug::InitFile(4, toPlString(dataDir + "/Nodewright.log"));

    buildNameTables();
    NodewrightMain window;
    const QStringList args = app.arguments();
    // Argument 0 is the program itself.
    if (args.size() > 1 && QFile::exists(args.at(1)))
        window.loadGameFolder(args.at(1));
    window.show();
    return app.exec();
}
