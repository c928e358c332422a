/*
 * Keeps one process-wide host pointer and supplies the base behaviour behind it. navigationHost
 * answers the installed host or, without one, a plain NavigationHost, so callers get a usable
 * object either way. In that base, openLocation and fileLines do real work through the GUI host
 * and the file reader, while the other operations do nothing or answer null or an empty list.
 */
#include "navigation/navigationhost.h"

#include "editor/document/codedocument.h"
#include "editor/document/codeedittextcodecs.h"
#include "editor/core/codeedit.h"
#include "languageserver/protocolnames.h"
#include "support/gui/guihost.h"
#include "support/inputfile.h"
#include "support/path.h"

#include <QFile>

namespace {

NavigationHost *&installedHost()
{
    static NavigationHost *host = nullptr;
    return host;
}

} // namespace

NavigationHost::~NavigationHost()
{
    // A host that was already replaced must not remove its successor, hence the comparison.
    if (installedHost() == this)
        installedHost() = nullptr;
}

void NavigationHost::openLocation(int line, int character, const QString &uri)
{
    CodeEdit *editor = nullptr;
    if (uri.isEmpty())
        editor = dynamic_cast<CodeEdit *>(guiHost()->activeCodeEditor(1));
    else
        editor = dynamic_cast<CodeEdit *>(
            guiHost()->openTextFile(LanguageServer::uriToPath(uri).toString(), 0, QString(), QPixmap(), nullptr));
    // Positions arrive counted from 0 and are raised by one for gotoLine, so 0, 0 becomes 1, 1;
    // without a CodeEdit nothing happens.
    if (editor)
        editor->gotoLine(line + 1, character + 1);
}

void NavigationHost::goToDeclaration(int line, int character, const QString &uri)
{
    Q_UNUSED(line);
    Q_UNUSED(character);
    Q_UNUSED(uri);
}

void NavigationHost::fileLines(const Path &path, QStringList &lines)
{
    // Cleared first, so a failed read leaves an empty list.
    lines.clear();
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    if (path.isEmpty() || !readRegularFile(path.toString(), bytes, CodeDocument::maximumFileSize).isEmpty())
        return;
    lines = codeedittext::splitLines(QString::fromUtf8(bytes)).lines;
}

ObjectFileInterface *NavigationHost::openObjectFile(const Path &, bool)
{
    return nullptr;
}

void NavigationHost::releaseObjectFile(ObjectFileInterface *)
{
}

ObjectFileInterface *NavigationHost::activeObjectFile(bool)
{
    return nullptr;
}

QStringList NavigationHost::debuggerLoadFileNames()
{
    return QStringList();
}

CodeEdit *NavigationHost::locateSourceFile(const QString &, const Path &)
{
    return nullptr;
}

void NavigationHost::focusEdit(CodeEdit *)
{
}

void NavigationHost::findInFiles(const FindParameters &)
{
}

NavigationHost *navigationHost()
{
    static NavigationHost standIn;
    return installedHost() ? installedHost() : &standIn;
}

void setNavigationHost(NavigationHost *host)
{
    // The host is not owned; passing null brings the fallback back.
    installedHost() = host;
}
