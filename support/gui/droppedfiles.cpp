#include "support/gui/droppedfiles.h"

#include "support/gui/guihost.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

bool isSolutionFile(const QFileInfo &file)
{
    const QString suffix = file.suffix();
    return (suffix == QLatin1String("kwp") || suffix == QLatin1String("qxProject")) && file.exists();
}

bool isPageFile(const QFileInfo &file)
{
    const QString suffix = file.suffix();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

} // namespace

QStringList droppedLocalFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

// A dropped file comes from the user's own action: pages and solutions are
// handed on as a trusted caller's request; the main window's own consents
// (a solution's load command) still apply there.
void openDroppedFiles(const QStringList &files, QWidget *group)
{
    GuiHost *host = guiHost();
    for (const QString &file : files) {
        const QFileInfo info(file);
        if (isSolutionFile(info)) {
            host->openSolution(file, true);
            return;
        }
        if (isPageFile(info))
            host->focusURL(file);
        else
            host->openFileIn(file, group);
    }
}
