#include "projectexplorer/window/solutionloadreport.h"

#include "projectexplorer/window/projectexplorerhost.h"

#include "project/diagnosticparser.h"
#include "project/solutionfile.h"
#include "support/domreader.h"
#include "support/inputfile.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

namespace {

// The root attribute of the solution file, when it reads as XML.
QString solutionAttribute(const QString &solutionFile, const char *name)
{
    QByteArray bytes;
    QDomDocument document;
    if (!readRegularFile(solutionFile, bytes).isEmpty() || !setBoundedXmlContent(document, bytes))
        return QString();
    return document.documentElement().attribute(QString::fromLatin1(name));
}

QString besideSolution(const QString &solutionFile, const QString &path)
{
    if (QDir::isAbsolutePath(path))
        return path;
    return QFileInfo(solutionFile).absolutePath() + QLatin1Char('/') + path;
}

} // namespace

QString SolutionLoadReport::boxText(const SolutionLoadError &error)
{
    return QStringLiteral("The project file '%1' is invalid.\n\n").arg(error.fileName)
           + QStringLiteral("The reported error is '") + error.message.simplified() + QStringLiteral("'");
}

SolutionLoadReport::Location SolutionLoadReport::locate(const SolutionLoadError &error,
                                                        const QStringList &progressLines,
                                                        const QString &solutionFile)
{
    Location location;
    if (error.hasPosition) {
        location.path = error.fileName;
        location.line = error.line;
        location.column = qMax(0, error.column);
        return location;
    }
    static const QString cmakeError = QStringLiteral("CMake Error at ");
    for (const QString &line : progressLines) {
        if (line == QLatin1String("FATAL ERROR: Unable to parse input tree"))
            location.deviceTreeFailed = true;
        if (!line.startsWith(cmakeError))
            continue;
        const QByteArray rest = line.mid(cmakeError.size()).toUtf8();
        QString file;
        int number = -1;
        int column = -1;
        parseFileLineColumn(rest.constData(), rest.size(), file, number, column);
        if (!file.isEmpty() && number > 0) {
            if (file == QLatin1String("CMakeLists.txt")) {
                const QString named = solutionAttribute(solutionFile, "cmakelists_file_name");
                if (!named.isEmpty())
                    file = named;
            }
            location.path = besideSolution(solutionFile, file);
            location.line = number - 1;
            location.column = qMax(0, column);
        }
        break;
    }
    return location;
}

void SolutionLoadReport::reportLoad(const SolutionLoadError &error, const QStringList &progressLines,
                                    const QString &solutionFile)
{
    ProjectExplorerHost *host = projectExplorerHost();
    // The row names the error's subject too (the template not found, the
    // project without one): without the box, as in a start that writes a
    // screenshot, the message alone would not say which.
    const QString reason = error.reason().simplified();
    host->logFailure(QStringLiteral("Project load failed"), 0x10000100, QStringLiteral("Reported error: ") + reason,
                         37);
    host->noteLoadFailure(reason);
    StudioMessageBox::message(StudioMessageBox::Critical, m_parent, QString(),
                              QStringLiteral("Can't load project file"), boxText(error), StudioDialog::Ok);
    const Location location = locate(error, progressLines, solutionFile);
    if (location.valid()) {
        host->showTextLocation(Path(location.path), location.line, location.column, true);
        host->locateNextOutput();
    }
    if (location.deviceTreeFailed) {
        const QString overlay = solutionAttribute(solutionFile, "dts_overlay_file_name");
        if (!overlay.isEmpty())
            host->openTextFile(Path(besideSolution(solutionFile, overlay)));
    }
    host->showOutput(QStringLiteral("Output"));
    host->deleteProjectSystem();
}

void SolutionLoadReport::reportLink(const SolutionLoadError &error)
{
    const Location location = locate(error, QStringList(), QString());
    StudioMessageBox::message(location.valid() ? StudioMessageBox::Critical : StudioMessageBox::Warning, m_parent,
                              QString(), QStringLiteral("Can't load project file"), boxText(error),
                              StudioDialog::Ok);
    if (location.valid())
        projectExplorerHost()->showTextLocation(Path(location.path), location.line, location.column, false);
}
