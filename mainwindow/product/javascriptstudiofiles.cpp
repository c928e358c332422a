// The studio object's debugger queries, files, directories, file dialogs,
// XML formatting, the build log and the JavaScript console.

#include "mainwindow/product/javascriptstudioobject.h"

#include "build/buildlog.h"
#include "console/javascriptconsole.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "editor/document/codeedittextcodecs.h"
#include "help/studiopageobjecthost.h"
#include "mainwindow/product/debuggerexpressionvalue.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/buildlogmodel.h"
#include "support/atomicfile.h"
#include "support/filesystem.h"
#include "support/inputfile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Whether a web page is shown in the window: a view that serves pages
// their studio object.
bool holdsWebPage(const QWidget *window)
{
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    return std::any_of(widgets.cbegin(), widgets.cend(),
                       [](QWidget *widget) { return dynamic_cast<StudioPageObjectHost *>(widget) != nullptr; });
}

enum BrowseMode { Directory, ExistingFile, ExistingFiles, SaveFile };

// The codec a script names; none for an empty or unknown name (the
// system's default encoding then applies).
TextCodec codecNamed(const QString &encoding)
{
    const std::optional<TextCodec> named = codeedittext::textCodecForName(encoding.toLatin1());
    return named ? *named : codeedittext::localeTextCodec();
}

// The dialogs open over a web-view dialog that is the active window, else
// over the main window.
QWidget *dialogParent()
{
    auto *active = qobject_cast<QDialog *>(QApplication::activeWindow());
    if (active && holdsWebPage(active))
        return active;
    return mainWindow;
}

QStringList runFileDialog(BrowseMode mode, const QString &caption, const QString &start, const QString &filter)
{
    QFileDialog dialog(dialogParent(), caption, start, mode == Directory ? QString() : filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    switch (mode) {
    case Directory: dialog.setFileMode(QFileDialog::Directory); dialog.setOption(QFileDialog::ShowDirsOnly); break;
    case ExistingFile: dialog.setFileMode(QFileDialog::ExistingFile); break;
    case ExistingFiles: dialog.setFileMode(QFileDialog::ExistingFiles); break;
    case SaveFile: dialog.setFileMode(QFileDialog::AnyFile); dialog.setAcceptMode(QFileDialog::AcceptSave); break;
    }
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

// One browse: the start directory is `dir`, else the last one chosen; a
// choice is remembered for the next browse, a cancel changes nothing.
QStringList browse(BrowseMode mode, QString &lastDirectory, const QString &caption, const QString &dir,
                   const QString &filter)
{
    const QString start = QDir::toNativeSeparators(dir.isEmpty() ? lastDirectory : dir);
    const QStringList chosen = runFileDialog(mode, caption, start, filter);
    if (!chosen.isEmpty() && !chosen.first().isEmpty())
        lastDirectory = mode == Directory ? chosen.first() : QFileInfo(chosen.first()).absolutePath();
    return chosen;
}

BuildLogModel *buildLogModel()
{
    BuildLog *log = registeredBuildLog();
    return log ? log->model() : nullptr;
}

// Build-log texts become one item per line: split at every "\n", empty
// parts kept.
template<class Add>
void addLines(const QString &text, Add add)
{
    for (const QString &line : text.split(QLatin1Char('\n')))
        add(line);
}

} // namespace

// ---- the debugger

QVariant JavaScriptStudioObject::evaluateDebuggerExpression(const QString &expression)
{
    return innermostFrameValue(mainWindow ? mainWindow->debugger() : nullptr, expression);
}

// The whole address (scriptAddressValue), not cut to 32 bits.
void JavaScriptStudioObject::debugLocateToPC(const QVariant &address)
{
    if (mainWindow && mainWindow->debugger() && mainWindow->sourceLocation())
        mainWindow->sourceLocation()->locateToPC(scriptAddressValue(address));
}

bool JavaScriptStudioObject::debugIsStopped()
{
    return mainWindow && mainWindow->state() == StudioWindow::DebugStopped;
}

bool JavaScriptStudioObject::debugIsRunning()
{
    return mainWindow && mainWindow->state() == StudioWindow::DebugRunning;
}

// ---- files and directories

QString JavaScriptStudioObject::readFileToString(const QString &path, const QString &encoding)
{
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    if (!readRegularFile(path, bytes).isEmpty())
        return QString();
    return codecNamed(encoding).decode(bytes);
}

// Written beside the file and renamed over it: a failed write or close
// answers false and leaves the old content.
bool JavaScriptStudioObject::writeStringToFile(const QString &path, const QString &str, const QString &encoding)
{
    return writeFileAtomically(path, codecNamed(encoding).encode(str));
}

QString JavaScriptStudioObject::browseExistingDirectory(const QString &caption, const QString &dir)
{
    return browse(Directory, m_lastDirectory, caption, dir, QString()).value(0);
}

QString JavaScriptStudioObject::browseExistingFileName(const QString &caption, const QString &dir,
                                                       const QString &filter)
{
    return browse(ExistingFile, m_lastDirectory, caption, dir, filter).value(0);
}

QStringList JavaScriptStudioObject::browseExistingFileNames(const QString &caption, const QString &dir,
                                                            const QString &filter)
{
    return browse(ExistingFiles, m_lastDirectory, caption, dir, filter);
}

QString JavaScriptStudioObject::browseSaveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return browse(SaveFile, m_lastDirectory, caption, dir, filter).value(0);
}

bool JavaScriptStudioObject::makeDirectory(const QString &dir)
{
    return makeDirectoryPath(dir);
}

bool JavaScriptStudioObject::removeDirectory(const QString &dir)
{
    return ::removeDirectory(dir);
}

bool JavaScriptStudioObject::removeDirectoryAndContents(const QString &dir)
{
    return removeDirectoryTree(dir);
}

// Names only, files and directories but no hidden ones, "." and ".." when
// they match, sorted without regard to case.
QStringList JavaScriptStudioObject::getDirectoryList(const QString &path, const QString &filter)
{
    QDir directory(path);
    if (path.isEmpty() || !directory.exists() || !directory.isReadable())
        return QStringList();
    const QStringList patterns = filter.split(QRegularExpression(QStringLiteral("[ ;]")), Qt::SkipEmptyParts);
    return directory.entryList(patterns, QDir::AllEntries | QDir::System, QDir::Name | QDir::IgnoreCase);
}

bool JavaScriptStudioObject::removeFile(const QString &filename)
{
    return ::removeFile(filename);
}

bool JavaScriptStudioObject::fileExists(const QString &filename)
{
    return !filename.isEmpty() && QFileInfo::exists(filename);
}

QString JavaScriptStudioObject::formatXMLString(const QString &xml, int indent, const QString &doctype)
{
    QDomDocument document(doctype);
    if (!document.setContent(xml, false))
        return QString();
    return document.toString(indent);
}

// ---- the build log and the console

void JavaScriptStudioObject::clearBuildLog()
{
    if (BuildLog *log = registeredBuildLog())
        log->clear();
}

void JavaScriptStudioObject::beginBuildLogGroup(const QString &text)
{
    if (BuildLogModel *model = buildLogModel())
        model->beginGroup(text, 0, -1);
}

void JavaScriptStudioObject::endBuildLogGroup()
{
    BuildLogModel *model = buildLogModel();
    if (model && model->currentGroup())
        model->endGroup(QString(), QString());
}

void JavaScriptStudioObject::outputBuildLogMessage(const QString &text)
{
    if (BuildLogModel *model = buildLogModel())
        addLines(text, [model](const QString &line) { model->addMessage(0, model->currentGroup(), line, 0); });
}

void JavaScriptStudioObject::outputBuildLogWarning(const QString &text)
{
    if (BuildLogModel *model = buildLogModel())
        addLines(text, [model](const QString &line) { model->addWarning(line, 0); });
}

void JavaScriptStudioObject::outputBuildLogError(const QString &text)
{
    if (BuildLogModel *model = buildLogModel())
        addLines(text, [model](const QString &line) { model->addError(line, 0); });
}

void JavaScriptStudioObject::outputToScriptConsole(const QString &text)
{
    if (JavaScriptConsole *console = javaScriptConsole())
        console->appendText(text);
}
