/*
 * Opens files for the main window, choosing the editor or program by file type, by editor name, or
 * by whether the type is binary. Text goes to the window's openTextFile(), while binary editors
 * are made, loaded and connected here before the window gets them. Messages that name a file come
 * in through handleMessage(), pass through OutsideWaits and reach carryOut(), which opens a
 * solution, installs a package or edits the file and then raises the window. The public openFile()
 * calls run inside runGuardedCommand(), and a null result can mean a failure or an action that
 * opens no editor.
 */
#include "mainwindow/studiowindow/studiofileopening.h"

#include "editor/companions/binaryedit.h"
#include "editor/core/codeedit.h"
#include "icons/images.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/edit.h"
#include "framework/documents/editobserver.h"
#include "framework/documents/filetype.h"
#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/outsidewaits.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiocomparisons.h"
#include "mainwindow/studiowindow/studioeditorwindows.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/desktopservices.h"
#include "support/filesystem.h"
#include "support/runcommand.h"
#include "target/binaryloadfile.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUrl>

#include <memory>

namespace {

void fileOpeningBox(int icon, QWidget *parent, const QString &caption, const QString &heading, const QString &text)
{
    StudioMessageBox::message(icon, parent, caption, heading, text, int(StudioDialog::Ok));
}

// The address as the browser gets it: written as given, with the scheme
// always there (a bare path is a local file).
QString externalBrowserAddress(const QString &url)
{
    if (!QUrl(url).scheme().isEmpty())
        return url;
    return QStringLiteral("file://") + QFileInfo(url).absoluteFilePath();
}

// The bytes of a file read as a raw binary image at address 0; the
// reader's exception passes on when it cannot be read.
QByteArray comparedBinaryImage(const QString &path)
{
    BinaryLoadFile file(path);
    LoadFileSections &sections = file.sections();
    if (sections.isEmpty())
        return QByteArray();
    // Only the first section is used. QByteArray copies the bytes, which lets them outlive the
    // local BinaryLoadFile.
    const LoadFileSectionInterface &section = sections.at(0);
    return QByteArray(reinterpret_cast<const char *>(section.data(false)), qsizetype(section.size()));
}

// The boxes shown over `window` (its dialogs, modal or not), raised over
// it: without a window manager a raised window covers them.
void raiseBoxesOf(QWidget *window)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // A dialog's parent may be a widget deep inside the window, so the parent's window() is
        // what gets compared.
        const QWidget *over = top->parentWidget() ? top->parentWidget()->window() : nullptr;
        if (top != window && over == window && top->isVisible() && qobject_cast<QDialog *>(top))
            top->raise();
    }
    // The active modal box is raised last and so ends above the other dialogs, as it is the one
    // that takes input.
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->raise();
}

} // namespace

StudioFileOpening::StudioFileOpening(StudioWindow *window)
    : QObject(window), m_window(window), m_outsideWaits(new OutsideWaits(this))
{
    setObjectName(QStringLiteral("StudioFileOpening"));
}

Edit *StudioFileOpening::openFile(const Path &path, int state)
{
    Edit *opened = nullptr;
    // The result starts as null and stays so if the guarded body ends before it assigns an editor.
    runGuardedCommand(m_window, [&] { opened = openByType(path, state); });
    return opened;
}

Edit *StudioFileOpening::openFile(const Path &path, int state, WindowGroup *group)
{
    // The group is in force only during this call; the rollback puts the earlier value back on
    // every way out, exceptions included, so nested calls keep their own groups. Code reached from
    // here reads it through editorPlacement().
    const QScopedValueRollback placing(m_placement, QPointer<WindowGroup>(group));
    return openFile(path, state);
}

WindowGroup *StudioFileOpening::editorPlacement() const
{
    return m_placement;
}

Edit *StudioFileOpening::openByType(const Path &path, int state)
{
    FileType *type = m_window->fileTypes().fileType(path, true);
    if (!type)
        return m_window->openTextFile(path, state, QString(), QPixmap(), nullptr);
    // A file that is already open only gets the focus; its type's default action is not run again.
    if (Edit *open = m_window->findEditor(path)) {
        m_window->focusEdit(open);
        return open;
    }
    type->doDefaultAction(path, nullptr);
    // The default action hands back no editor, so the file is looked up afterwards. Null here may
    // just mean that the action was something other than opening an editor.
    return m_window->findEditor(path);
}

Edit *StudioFileOpening::openFile(const Path &path, const QString &editorName)
{
    Edit *opened = nullptr;
    runGuardedCommand(m_window, [&] { opened = openByName(path, editorName); });
    return opened;
}

Edit *StudioFileOpening::openByName(const Path &path, const QString &editorName)
{
    // The names must match exactly, case included. Any other name, an empty one too, falls through
    // to the choice by file type.
    if (editorName == QLatin1String("Text Editor"))
        return m_window->openTextFile(path, 0, QString(), QPixmap(), nullptr);
    if (editorName == QLatin1String("Binary Editor"))
        return openBinaryFile(path);
    if (editorName == QLatin1String("Web Browser"))
        externalBrowserShowURL(QStringLiteral("file://") + path.toString());
    else if (editorName == QLatin1String("HTML Viewer"))
        m_window->focusURL(path.toString());
    else if (editorName == QLatin1String("Run File"))
        runFile(path);
    else
        return openByType(path, 0);
    // The browser, the HTML viewer and a run make no Edit, so null is their normal result and no
    // sign of failure.
    return nullptr;
}

bool StudioFileOpening::isBinaryKind(const Path &path) const
{
    const FileType *type = m_window->fileTypes().fileType(path, true);
    return type && type->isBinary();
}

Edit *StudioFileOpening::openByKind(const Path &path)
{
    // This decides between the two editors without running the type's default action. A path with
    // no file type counts as text.
    if (isBinaryKind(path))
        return openBinaryFile(path);
    return m_window->openTextFile(path, 0);
}

Edit *StudioFileOpening::newBinaryEditor()
{
    QObject *made = LaterObjects::instance().create(QStringLiteral("BinaryEdit"), m_window);
    auto *editor = dynamic_cast<Edit *>(made);
    // The object is made by name, so its class is checked at run time. It has to be both an Edit
    // and a QWidget, because openBinaryFile() uses the widget without testing it; anything else is
    // deleted here.
    if (!editor || !qobject_cast<QWidget *>(made)) {
        delete made;
        return nullptr;
    }
    if (auto *binary = qobject_cast<BinaryEdit *>(made))
        connectBinaryEditor(binary);
    return editor;
}

// What the window follows of a binary editor; addEditor connects its end.
void StudioFileOpening::connectBinaryEditor(BinaryEdit *editor)
{
    StudioWindow *window = m_window;
    // The window is the receiver, so Qt drops these connections by itself when either the editor
    // or the window is destroyed.
    connect(editor, &BinaryEdit::editorFocused, window, qOverload<>(&StudioWindow::editorFocused));
    connect(editor, &BinaryEdit::finished, window, qOverload<>(&StudioWindow::updateEditInfo));
    if (StudioEditorWindows *windows = StudioEditorWindows::of(window))
        connect(editor, &BinaryEdit::renamed, windows, &StudioEditorWindows::editorRenamed);
    connect(editor, &BinaryEdit::saved, window, [window](Edit *saved) {
        // The observers are asked for at each save, so one that registered after this editor was
        // opened is told as well.
        for (EditObserver *observer : StudioEditorWindows::editObservers(window))
            observer->editorSaved(saved);
    });
}

Edit *StudioFileOpening::openBinaryFile(const Path &path, int state, const QPixmap &icon, WindowGroup *group)
{
    bool refused = false;
    // There are three outcomes: an editor to reuse, a refusal that ends in null, or neither, and
    // only then is a new editor made.
    if (Edit *open = m_window->editorToOpen(path, true, refused))
        return open;
    if (refused)
        return nullptr;
    Edit *editor = newBinaryEditor();
    if (!editor)
        return nullptr;
    auto *widget = dynamic_cast<QWidget *>(editor);
    // Loading comes before addEditor(), so a file that cannot be read leaves no page behind: the
    // window has not seen the editor yet and it can simply be deleted.
    if (!editor->load(path)) {
        delete widget;
        return nullptr;
    }
    widget->setWindowIcon(icon.isNull() ? *binaryFilePixmap() : icon);
    // The binary editor has no write states of its own; it ignores this.
    editor->setReadOnly(Edit::ModState(state), false);
    m_window->addEditor(widget, group);
    m_window->focusWindow(widget);
    return editor;
}

Edit *StudioFileOpening::openBinaryFile(const Path &path, int state)
{
    return openBinaryFile(path, state, QPixmap(), nullptr);
}

void StudioFileOpening::runFile(const Path &path)
{
    // The box appears only when no file type is found; what happens for a type that cannot run its
    // files is left to its run().
    FileType *type = m_window->fileTypes().fileType(path, false);
    if (type) {
        runGuardedCommand(m_window, [&] { type->run(path, nullptr); });
        return;
    }
    fileOpeningBox(StudioMessageBox::Critical, m_window, QStringLiteral("Script System"),
                   QStringLiteral("Can't run script"),
                   QStringLiteral("No script engine registered to run '%1'.").arg(path.toString()));
}

void StudioFileOpening::externalBrowserShowURL(const QString &url)
{
    if (url.isEmpty())
        return;
    const EnvironmentPropertyValue *setting =
        environmentSetting(QStringLiteral("Environment/External Web Browser"));
    const QString browser = setting ? setting->propertyValue() : QString();
    const QString choose =
        QStringLiteral("<p>You can select the external web browser command line by choosing <b>Tools > "
                       "Options</b> and setting <b>Environment > Web Browser Options > External Web "
                       "Browser</b> to your preferred browser.</p>");
    if (browser.isEmpty()) {
        // xdg-open with no program for web pages starts and fails unseen:
        // the user hears why nothing opens.
        if (hasWebBrowser() && openUrl(url))
            return;
        // The box shows its text as markup, so the address is escaped; a "<" or "&" in it would
        // otherwise be read as part of the markup.
        fileOpeningBox(StudioMessageBox::Critical, m_window, QString(),
                       QStringLiteral("No web browser is installed"),
                       QStringLiteral("<p>Cannot show %1: no desktop program opens web pages and $BROWSER names "
                                      "none.</p>")
                               .arg(url.toHtmlEscaped())
                           + choose);
        return;
    }
    if (runProcess(QStringList{browser, externalBrowserAddress(url)}, false, QString()) >= 0)
        return;
    fileOpeningBox(StudioMessageBox::Critical, m_window, QString(), QStringLiteral("Cannot start external web browser"),
                   choose);
}

// The lambda holds its own copy of the message, as it may run after this call has returned. The
// real path given with it lets two spellings of one file, say through a symbolic link, count as
// the same request.
void StudioFileOpening::handleMessage(const QString &message)
{
    if (OutsideWaits::insideAWait()) {
        // The user asked for something: the question that holds it up is
        // shown to them.
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        if (QWidget *box = QApplication::activeModalWidget()) {
            box->raise();
            box->activateWindow();
        }
    }
    // Starts that name one file (two double clicks on a solution) are
    // carried out once.
    m_outsideWaits->run([this, message] { carryOut(message); }, realPath(QFileInfo(message).absoluteFilePath()));
}

void StudioFileOpening::carryOut(const QString &message)
{
    runGuardedCommand(m_window, [this, &message] {
        // The last suffix decides: "my.board.kwp" is a solution too.
        const QString suffix = QFileInfo(message).suffix();
        // Case is ignored, so "BOARD.KWP" is opened as a solution too.
        const auto is = [&suffix](const char *name) { return suffix.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("kwp") || is("qxProject")) {
            m_window->solution()->openSolution(message, true);
        } else if (is("kwq") || is("qxPackage")) {
            auto *packages =
                dynamic_cast<PackageInstallService *>(LaterObjects::instance().object(QStringLiteral("PackageSystem")));
            // completeBaseName() cuts only the last suffix: "my.board.kwq" is installed under the
            // name "my.board".
            if (packages)
                packages->installPackageFile(message, QFileInfo(message).completeBaseName(), true);
        } else {
            FileType *type = m_window->fileTypes().fileType(Path(message), false);
            // Only a type whose default action is Edit is opened. A file that would be run by
            // default, or that has no type, is not acted on when it arrives as a message.
            if (type && type->defaultAction() == FileType::Edit)
                m_window->openFile(message, 0);
        }
    });
    // This stands outside the guarded part and does not depend on what was opened, so the user
    // sees the window even when the message led to nothing.
    raiseWindow();
}

void StudioFileOpening::raiseWindow()
{
    // Only the minimized flag is cleared, so a maximized window comes back maximized. The dialogs
    // are raised last, since raising the window first may have covered them.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
    raiseBoxesOf(m_window);
}

void StudioFileOpening::binaryCompare()
{
    runGuardedCommand(m_window, [this] {
        const QStringList files = chooseTwoFiles(m_window);
        // An empty list ends the command; otherwise the list must hold two paths, as both are read
        // by index.
        if (files.isEmpty())
            return;
        const QString &first = files.at(0);
        const QString &second = files.at(1);
        // Both files are read before the view is made, so an unreadable one ends the command
        // without a comparison window.
        const QByteArray firstBytes = comparedBinaryImage(first);
        const QByteArray secondBytes = comparedBinaryImage(second);
        QObject *made = LaterObjects::instance().create(QStringLiteral("VerifyDiffDialog"), m_window);
        // The pointer deletes the view at the end of this block although the window is its parent,
        // so the view lasts no longer than the compare() call.
        std::unique_ptr<QObject> view(made);
        if (auto *comparison = dynamic_cast<BinaryComparisonView *>(made))
            comparison->compare(QFileInfo(first).fileName(), firstBytes, QFileInfo(second).fileName(), secondBytes, 8);
    });
}
