#include "DecompilePyc.h"

#include "Stream/hsSafeFileWriter.h"
#include "StringConvert.h"
#include "UserDialogs.h"

#include "ASTBuilder.h"
#include "PycCodeFile.h"
#include "PycOutputFile.h"
#include "SourcePrinter.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("QPlasmaPakFile", text);
}
} // namespace

QString sourcePathFor(const QString& pycPath)
{
    if (pycPath.endsWith(".pyc"))
        return pycPath.left(pycPath.size() - 1);
    // "x.PYC" has the suffix "PYC", so four characters minus the dot are replaced and "x.py"
    // results. "x.py" itself becomes "x.py.py", as its own name would make source and input the
    // same file.
    const QFileInfo info(pycPath);
    const QString suffix = info.suffix();
    if (suffix.isEmpty() || suffix == "py")
        return pycPath + ".py";
    return pycPath.left(pycPath.size() - suffix.size()) + "py";
}

bool decompilePyc(QWidget* parent, const QString& pycPath, OverwriteState* state)
{
    const QString pyPath = sourcePathFor(pycPath);
    if (QFileInfo::exists(pyPath)) {
        if (state && *state == kOverwriteKeepAll)
            return true;
        if (!state || *state != kOverwriteReplaceAll) {
            // The "to all" buttons appear only with a state, because without one there is nowhere
            // to keep the answer.
            QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
            if (state)
                buttons |= QMessageBox::YesToAll | QMessageBox::NoToAll;
            const auto answer = UserDialogs::current().question(parent, tr("File Exists"),
                tr("File %1 already exists.  Would you like to replace it?").arg(pyPath), buttons);
            if (answer == QMessageBox::YesToAll && state) {
                *state = kOverwriteReplaceAll;
            } else if (answer == QMessageBox::NoToAll && state) {
                *state = kOverwriteKeepAll;
                return true;
            } else if (answer != QMessageBox::Yes) {
                // "No" and closing the dialog both keep the old file, which counts as success.
                return true;
            }
        }
    }

    PycCodeFile file;
    file.readCompiledFile(pycPath.toUtf8().constData());
    PycHandle<PycCode> code = file.rootCode().cast<PycCode>();
    if (file.majorVersion < 0 || file.minorVersion < 0 || !code) {
        UserDialogs::current().message(QMessageBox::Critical, parent, tr("Codeloom Error"),
            tr("Could not load file %1").arg(pycPath));
        return false;
    }

    // The source replaces the old one only when complete.
    bool written = false;
    try {
        hsSafeFileWriter out(toPlString(pyPath));
        out.setSyncOnCommit(true);
        PycOutputFile output(out.tempPath());
        if (output.isOpen()) {
            std::FILE* stream = outputStream();
            std::fprintf(stream, "# Source generated with Filewright %s\n", FILEWRIGHT_VERSION);
            std::fputs("# Powered by Codeloom\n", stream);
            std::fprintf(stream, "# File: %s (Python %d.%d%s)\n\n",
                QFileInfo(pyPath).fileName().toUtf8().constData(), int(file.majorVersion),
                int(file.minorVersion),
                (file.majorVersion < 3 && file.unicodeFlag) ? " Unicode" : "");
            // The printer state is not passed in, so it is reset before each file to start the
            // next one afresh.
            resetPrinterState();
            decompileCode(code, file);
            written = output.close();
        }
        // The output has been closed by now, and a failed close leaves written false, so an
        // incomplete file is not committed.
        if (written)
            out.commit();
    } catch (const std::exception&) {
        // written is already true when commit runs, so an exception from there has to clear it.
        written = false;
    }
    if (!written) {
        UserDialogs::current().message(QMessageBox::Critical, parent, tr("Codeloom Error"),
            tr("Could not write %1").arg(pyPath));
    }
    return written;
}
