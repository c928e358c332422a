#include "support/gui/droppedfiles.h"

#include "support/filesystem.h"
#include "support/gui/guihost.h"

#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace {

bool isSolutionFile(const QFileInfo &file)
{
    const QString suffix = file.suffix();
    return suffix == QLatin1String("kwp") || suffix == QLatin1String("qxProject");
}

bool isPageFile(const QFileInfo &file)
{
    const QString suffix = file.suffix();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

// A path as the file system names it, so that two spellings of one file
// compare equal.
QString sameFileName(const QString &path)
{
    return path.isEmpty() ? path : realPath(QFileInfo(path).absoluteFilePath());
}

// What a drop carries, sorted: the solution it loads (its first solution
// file), the other files it opens after it in their order, and what it
// leaves, each named with why.
struct SortedDrop
{
    QString solution;
    QStringList files;
    QStringList left;
};

SortedDrop sortDrop(const QStringList &dropped)
{
    SortedDrop drop;
    for (const QString &file : dropped) {
        const QFileInfo info(file);
        if (!info.exists())
            drop.left.append(info.fileName() + QStringLiteral(" (not found)"));
        else if (!info.isFile())
            drop.left.append(info.fileName() + QStringLiteral(" (not a file)"));
        else if (!isSolutionFile(info))
            drop.files.append(file);
        else if (drop.solution.isEmpty())
            drop.solution = file;
        else
            drop.left.append(info.fileName() + QStringLiteral(" (one solution opens at a time)"));
    }
    return drop;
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
    // The load may close the floating frame the files were dropped on.
    const QPointer<QWidget> area(group);
    SortedDrop drop = sortDrop(files);
    // The load closes the editors open before it: the solution comes
    // first, so that the files come after it. The open solution stays as
    // it is.
    if (!drop.solution.isEmpty() && sameFileName(drop.solution) != sameFileName(host->solutionFile())) {
        host->openSolution(drop.solution, true);
        if (sameFileName(drop.solution) != sameFileName(host->solutionFile()))
            drop.left.prepend(QFileInfo(drop.solution).fileName() + QStringLiteral(" (not loaded)"));
    }
    for (const QString &file : std::as_const(drop.files)) {
        if (isPageFile(QFileInfo(file)))
            host->focusURL(file);
        else
            host->openFileIn(file, area);
    }
    if (!drop.left.isEmpty())
        host->showStatusText(QStringLiteral("Not opened: ") + drop.left.join(QStringLiteral(", ")));
}
