// The main window's registry of open editors: attaching a new editor to the
// window and the windows that follow editors, finding the editor of a file,
// the lines and encoding of a file, margin tips, and the undo and redo
// drop-down lists.
#include "editor/core/clipboardring.h"
#include "editor/core/codeedit.h"
#include "editor/document/codedocument.h"
#include "editor/document/codeedittransaction.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/editguard.h"
#include "framework/documents/editobserver.h"
#include "framework/documents/editortipsources.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/qundowidget.h"
#include "mainwindow/studiowindow/studioeditorwindows.h"
#include "mainwindow/studiowindow/studiofilecommands.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiohelp.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentsettings.h"
#include "support/inputfile.h"
#include "support/textcodec.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/menus/qtxpopupmenu.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMetaMethod>
#include <QToolButton>

namespace {

QObject *laterObject(const char *className)
{
    return LaterObjects::instance().object(QLatin1String(className));
}

// The bytes the text check looks at: a binary file shows what it is in its
// first few kilobytes (a header, zero bytes), and a large one is not read
// to its end for an answer.
constexpr qint64 textCheckBytes = 8192;

// The bytes without a UTF-8 sequence that the cut at the prefix's end left
// unfinished: the file goes on past it.
QByteArrayView withoutCutSequence(QByteArrayView bytes)
{
    qsizetype lead = bytes.size();
    while (lead > 0 && bytes.size() - lead < 4 && (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return bytes;
    const auto first = static_cast<unsigned char>(bytes[lead - 1]);
    // What the lead byte says the sequence takes; a byte that leads none
    // stands alone (and is judged by the check).
    const qsizetype length = first >= 0xF8 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return bytes.size() - (lead - 1) < length ? bytes.first(lead - 1) : bytes;
}

// A path with symbolic links and "." and ".." resolved; the text itself
// when that fails.
QString realPath(const Path &path)
{
    const QString resolved = QFileInfo(path.toString()).canonicalFilePath();
    return resolved.isEmpty() ? path.toString() : resolved;
}

// Lines split at "\n", "\r" and "\r\n" (a pair counts once); the last line
// is kept even when empty.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

void appendTip(CodeEdit *editor, const QString &text)
{
    editor->appendTipText(text);
}

// The clipboard ring window, when there is one, keeps what an editor cut or copied.
void addToClipboardRing(const QString &text)
{
    if (auto *ring = dynamic_cast<ClipboardRing *>(laterObject("ClipboardRingWindow")))
        ring->addClipboardItem(text);
}

} // namespace

// --- Attaching editors.

void StudioWindow::addEditor(QWidget *editor, WindowGroup *group)
{
    if (!editor)
        return;
    connect(editor, &QObject::destroyed, this, &StudioWindow::editorDestroyed);
    if (auto *code = qobject_cast<CodeEdit *>(editor)) {
        codeEditorList.append(code);
        connect(code, &CodeEdit::error, m_statusBar, &StudioStatusBar::error);
        // The status bar has no message slot of its own: an editor's
        // message shows as a plain one.
        connect(code, &CodeEdit::message, m_statusBar, &StudioStatusBar::note);
        connect(code, &CodeEdit::note, m_statusBar, &StudioStatusBar::note);
        connect(code, &CodeEdit::finished, this, qOverload<>(&StudioWindow::updateEditInfo));
        connect(code, &CodeEdit::finished, this, [this, code] {
            for (EditObserver *observer : StudioEditorWindows::editObservers(this))
                observer->editingFinished(code);
        });
        connect(code, &CodeEdit::saved, this, [this](Edit *saved) {
            for (EditObserver *observer : StudioEditorWindows::editObservers(this))
                observer->editorSaved(saved);
        });
        connect(code, &CodeEdit::loaded, this, [this](Edit *loaded) {
            for (EditObserver *observer : StudioEditorWindows::editObservers(this))
                observer->editorLoaded(loaded);
        });
        if (environmentSettings)
            connect(environmentSettings, &EnvironmentSettings::settingChanged, code,
                    [code](const QString &key) { code->settingChanged(key); });
        if (StudioSourceLocation *location = sourceLocation())
            connect(code, &CodeEdit::dataTipRequested, location, &StudioSourceLocation::dataTipRequested);
        connect(code, &CodeEdit::marginTipRequested, this, &StudioWindow::marginTipRequested);
        connect(code, &CodeEdit::editorFocused, this, qOverload<>(&StudioWindow::editorFocused));
        if (StudioEditorWindows *windows = StudioEditorWindows::of(this))
            connect(code, &CodeEdit::renamed, windows, &StudioEditorWindows::editorRenamed);
        if (StudioHelp *help = StudioHelp::of(this)) {
            // A word the help does not know, or none, shows the editor's own
            // page: F1 always shows a page.
            connect(code, qOverload<const QString &>(&CodeEdit::help), help, [this, help, code](const QString &word) {
                StudioFileCommands *commands = StudioFileCommands::of(this);
                if (!help->showHelpOnKeyword(word) && commands)
                    commands->openHelpPage(code);
            });
        }
        connect(code, &CodeEdit::numberOfLinesChanged, this, &StudioWindow::editorLinesChanged);
        connect(code, &CodeEdit::textCut, this, &addToClipboardRing);
        connect(code, &CodeEdit::textCopied, this, &addToClipboardRing);
    } else if (dynamic_cast<Edit *>(editor)) {
        binaryEditorList.append(editor);
    }
    if (!group && m_fileOpening)
        group = m_fileOpening->editorPlacement();
    if (WindowGroup *area = group ? group : mainWindowGroup())
        area->addWidget(editor, PageActiveWithFocus);
    focusWindow(editor);
    refreshWindowActions(dynamic_cast<Edit *>(editor));
}

void StudioWindow::editorDestroyed(QObject *editor)
{
    // Only the address is compared: the object is half gone.
    codeEditorList.removeIf([editor](CodeEdit *code) { return static_cast<QObject *>(code) == editor; });
    binaryEditorList.removeIf([editor](QWidget *binary) { return static_cast<QObject *>(binary) == editor; });
    if (StudioEditorWindows *windows = StudioEditorWindows::of(this))
        windows->editorDestroyed(editor);
}

void StudioWindow::editorDeleted()
{
    ++m_editorGeneration;
}

// --- Finding editors and files.

// An editor whose close got past its question leaves the lists once its
// close is done (StudioGuiHost::editorClosed); until then it shows no file
// any more, and the window's look-ups pass it over.
QList<CodeEdit *> StudioWindow::codeEditors() const
{
    QList<CodeEdit *> open;
    for (CodeEdit *editor : codeEditorList) {
        if (!editor->isClosing())
            open.append(editor);
    }
    return open;
}

Edit *StudioWindow::findEditor(const Path &path) const
{
    const QString wanted = realPath(path);
    for (Edit *edit : editors()) {
        if (realPath(edit->path()) == wanted)
            return edit;
    }
    return nullptr;
}

// Every open of a file in an editor of the window asks here before it
// makes one, so that a file has one editor whatever opens it and however
// many opens come (a solution's load closing the editors its session then
// opens again, second starts, drops, links): the file's editor of the kind
// asked for is brought forward and answered; one of the other kind is
// named in a box, brought forward, and the open is `refused`. Null and
// not refused: the caller makes the editor.
Edit *StudioWindow::editorToOpen(const Path &path, bool binary, bool &refused)
{
    refused = false;
    Edit *open = findEditor(path);
    auto *widget = dynamic_cast<QWidget *>(open);
    if (!widget)
        return nullptr;
    const bool openAsBinary = !qobject_cast<CodeEdit *>(widget);
    if (openAsBinary == binary) {
        focusWindow(widget);
        return open;
    }
    refused = true;
    // The box runs an event loop: the other editor is looked up again.
    const EditGuard other(open);
    StudioMessageBox::message(StudioMessageBox::Warning, this, QString(), QStringLiteral("Cannot open ") + path.fileName(),
                              QStringLiteral("The file is open in another type of editor.  Files can only be opened as\n"
                                             "one type at a time. Close the existing editor and try again."),
                              int(StudioDialog::Ok));
    if (other)
        focusWindow(dynamic_cast<QWidget *>(other.get()));
    return nullptr;
}

CodeEdit *StudioWindow::findCodeEditBySuffix(const QString &tail) const
{
    for (CodeEdit *editor : codeEditors()) {
        if (editor->path().toString().endsWith(tail))
            return editor;
    }
    return nullptr;
}

CodeEdit *StudioWindow::findCodeEditByKind(const Path &path, int kind) const
{
    const QString text = path.toString();
    for (CodeEdit *editor : codeEditors()) {
        if (editor->kind() == kind && (editor->path() == path || editor->path().toString().endsWith(text)))
            return editor;
    }
    return nullptr;
}

CodeEdit *StudioWindow::fileTextLines(const Path &path, QStringList &lines) const
{
    lines.clear();
    if (auto *editor = dynamic_cast<CodeEdit *>(findEditor(path)))
        return editor;
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    if (!readRegularFile(path.toString(), bytes, CodeDocument::maximumFileSize).isEmpty())
        return nullptr;
    const QString text = decodeWithCodecChoice(bytes, fileCodecName(path));
    if (!text.isNull())
        lines = splitLines(text);
    return nullptr;
}

QStringList StudioWindow::fileLines(const Path &path) const
{
    QStringList lines;
    if (CodeEdit *editor = fileTextLines(path, lines)) {
        for (const auto &line : editor->codeDocument().buffer().lines)
            lines.append(line->text);
    }
    return lines;
}

QString StudioWindow::fileCodecName(const Path &path) const
{
    const QString fallback = QStringLiteral("Default");
    if (!m_projectSystem || !m_projectSystem->solution())
        return fallback;
    ProjectElement *element =
        m_projectSystem->findElementForFile(m_projectSystem->solution(), buildConfiguration(), path);
    return element ? m_projectSystem->fileCodec(element) : fallback;
}

// Text unless a byte of the file's first textCheckBytes is neither
// printable nor white space nor one of the control characters 10, 13 and 26.
// Bytes above 0x7F count as text when those bytes are valid UTF-8: a single
// byte of a non-ASCII letter is no character of its own under a UTF-8
// locale.
bool StudioWindow::isTextFile(const Path &path)
{
    // Through the input gate, which opens without blocking: a pipe, a
    // device or a folder is not looked into, and counts as text (the editor
    // that opens it says why).
    QFile file(path.toString());
    if (!openRegularFile(file, unboundedInputFileSize).isEmpty())
        return true;
    const QByteArray bytes = file.read(textCheckBytes);
    const QByteArrayView checked = bytes.size() < textCheckBytes ? QByteArrayView(bytes) : withoutCutSequence(bytes);
    const bool utf8 = QUtf8StringView(checked.data(), checked.size()).isValidUtf8();
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80) {
            if (!utf8)
                return false;
            continue;
        }
        if (!(std::isprint(c) || std::isspace(c) || c == 10 || c == 13 || c == 26))
            return false;
    }
    return true;
}

QString StudioWindow::buildConfiguration() const
{
    return m_configurationCombo ? m_configurationCombo->currentText() : QString();
}

void StudioWindow::setBuildConfiguration(const QString &name)
{
    if (!m_configurationCombo)
        return;
    const int index = m_configurationCombo->findText(name);
    if (index >= 0)
        m_configurationCombo->setCurrentIndex(index);
}

// --- Margin tips.

void StudioWindow::marginTipRequested(CodeEdit *editor, int line)
{
    if (!editor)
        return;
    if (auto *breakpoints = dynamic_cast<BreakpointTipSource *>(laterObject("BreakpointsWindow"))) {
        const QString tip = breakpoints->breakpointTip(editor->path(), line + 1);
        if (!tip.isEmpty()) {
            appendTip(editor, tip);
            return;
        }
    }
    if (auto *log = dynamic_cast<BuildMessageSource *>(laterObject("BuildLog"))) {
        const QStringList messages = log->messagesAt(editor->path(), line + 1);
        if (!messages.isEmpty())
            appendTip(editor, messages.join(QLatin1Char('\n')));
    }
}

// --- The undo and redo lists.

void StudioWindow::undoMenuAboutToShow()
{
    fillUndoMenu(false);
}

void StudioWindow::redoMenuAboutToShow()
{
    fillUndoMenu(true);
}

void StudioWindow::fillUndoMenu(bool redo)
{
    CodeEdit *editor = activeCodeEdit(0);
    QToolButton *button = redo ? m_redoButton : m_undoButton;
    QMenu *menu = button ? button->menu() : nullptr;
    if (!editor || !menu)
        return;
    menu->clear();
    auto *box = new QUndoWidget(menu, redo ? QStringLiteral("Redo") : QStringLiteral("Undo"));
    for (const auto &step : redo ? editor->codeDocument().undoHistory().redoSteps() : editor->codeDocument().undoHistory().undoSteps())
        box->listBox()->addItem(CodeEditEditOperations::transactionDescription(step->kind));
    menu->addAction(new QTx::SingleWidgetAction(box, menu));
    if (redo)
        connect(box->listBox(), &QMyListBox::selected, this, &StudioWindow::redoMultiple);
    else
        connect(box->listBox(), &QMyListBox::selected, this, &StudioWindow::undoMultiple);
}

void StudioWindow::undoMultiple(int index)
{
    for (int step = 0; step <= index; ++step) {
        if (CodeEdit *editor = activeCodeEdit(0))
            editor->undo();
    }
}

void StudioWindow::redoMultiple(int index)
{
    for (int step = 0; step <= index; ++step) {
        if (CodeEdit *editor = activeCodeEdit(0))
            editor->redo();
    }
}
