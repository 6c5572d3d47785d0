// Filewright, the game-file editor: starts the debug log in the per-user
// data folder, shows the main window and opens every file named on the
// command line.

#include "FilewrightMain.h"
#include "ProgramPaths.h"

#include "DataDirectory.h"
#include "StringConvert.h"

#include "Debug/plDebug.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    // The data folder is named after the program.
    QCoreApplication::setOrganizationName("Filewright");
    QCoreApplication::setApplicationName("Filewright");
    const QString data = dataDirectory();
    QDir().mkpath(data);
    plDebug::InitFile(plDebug::kAll, toPlString(data + "/Filewright.log"));

    QApplication app(argc, argv);
    setApplicationFolder(QCoreApplication::applicationDirPath());

    FilewrightMain window;
    window.show();
    for (int i = 1; i < argc; ++i)
        window.loadFile(QString::fromUtf8(argv[i]));
    window.setAcceptDrops(true);
    return app.exec();
}
