/*
 * Makes untitled documents that are blank or filled from the clipboard, a selection or given
 * lines, and starts searches from the editor in use. Pasted text goes through pasteIntoCodeEdit,
 * which evens out line ends and refuses a null or locked editor. The scope and tag slots fill a
 * FindParameters and pass it to the find window, which is looked up on each call, so without that
 * window they do nothing.
 */
#include "mainwindow/studiowindow/studiodocuments.h"

#include "editor/core/codeedit.h"
#include "icons/images.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/edit.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiofindservices.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/findparameters.h"
#include "widgets/actions/proxyaction.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QRegularExpression>

namespace {

const char dependenciesKey[] = "Find In Files/Search Dependencies";

CodeEdit *focusedCodeEdit()
{
    // Focus may sit on a child widget inside an editor, so the walk climbs the parents until it
    // meets a code editor.
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto *editor = qobject_cast<CodeEdit *>(widget))
            return editor;
    }
    return nullptr;
}

FindWindowService *findWindow()
{
    // The cast crosses from QObject to the service interface; an object that does not implement it
    // gives null.
    return dynamic_cast<FindWindowService *>(LaterObjects::instance().object(QStringLiteral("FindWindow")));
}

QStringList tagList(const char *key)
{
    const EnvironmentPropertyValue *value =
        environmentSetting(QString::fromLatin1(key));
    return value ? value->listValue() : QStringList();
}

quint32 dependenciesFlag()
{
    // Zero when the setting is off, so callers can OR the result in without a test.
    return environmentSettingOn(QString::fromLatin1(dependenciesKey)) ? quint32(FindParameters::Dependencies) : 0u;
}

} // namespace

bool pasteIntoCodeEdit(CodeEdit *editor, const QString &text)
{
    if (!editor || !editor->checkEditable())
        return false;
    QString lines = text;
    // The pair must go first: with the single "\r" replaced before it, "a\r\nb" would become
    // "a\n\nb" and gain an empty line.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    editor->insertText(lines);
    return true;
}

StudioDocuments::StudioDocuments(StudioWindow *window)
        : QObject(window), m_window(window), m_clock([] { return QDateTime::currentDateTime(); })
{
    // of() searches the window's direct children for this name, so the two strings must stay
    // equal.
    setObjectName(QStringLiteral("StudioDocuments"));
}

StudioDocuments *StudioDocuments::of(const QObject *window)
{
    return window ? window->findChild<StudioDocuments *>(QStringLiteral("StudioDocuments"),
                                                         Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// ---- new documents

void StudioDocuments::newBlankFile()
{
    m_window->newTextEditor(QStringLiteral("File%1.txt"));
}

void StudioDocuments::pasteNewDocument()
{
    // The document is made even when the clipboard holds no text; it then stays empty.
    CodeEdit *editor = m_window->newTextEditor(QStringLiteral("File%1.txt"));
    if (!editor)
        return;
    pasteIntoCodeEdit(editor, QGuiApplication::clipboard()->text());
    editor->documentStart();
}

void StudioDocuments::cutToNewDocument()
{
    selectionToNewDocument(true);
}

void StudioDocuments::copyToNewDocument()
{
    selectionToNewDocument(false);
}

void StudioDocuments::selectionToNewDocument(bool cut)
{
    CodeEdit *source = focusedCodeEdit();
    if (!source)
        source = m_window->activeCodeEdit(1);
    // Read before the cut, which takes the selection away. Without a selection nothing is cut and
    // no document is made.
    const QString text = source ? source->selectedText() : QString();
    if (text.isEmpty())
        return;
    if (cut)
        source->cut();
    CodeEdit *editor = m_window->newTextEditor(QStringLiteral("File%1.txt"));
    if (!editor)
        return;
    pasteIntoCodeEdit(editor, text);
    editor->documentStart();
}

void StudioDocuments::pasteText(const QString &text)
{
    QWidget *chosen = qobject_cast<CodeEdit *>(ProxyAction::target());
    if (!chosen)
        chosen = focusedCodeEdit();
    if (!chosen) {
        // Reached when neither the proxy target nor the focus leads to a code editor. A proxy
        // target that is some other Edit is kept; otherwise the active widget of the left editor
        // group is tried.
        QWidget *target = ProxyAction::target();
        if (!dynamic_cast<Edit *>(target)) {
            WindowGroup *group = m_window->editLeftGroup();
            target = group ? group->activeWidget() : nullptr;
        }
        if (dynamic_cast<Edit *>(target))
            chosen = target;
    }
    // An Edit of another kind becomes null in this cast, and pasteIntoCodeEdit then inserts
    // nothing.
    pasteIntoCodeEdit(qobject_cast<CodeEdit *>(chosen), text);
}

Edit *StudioDocuments::newBinaryEditor()
{
    Edit *editor = m_window->fileOpening()->newBinaryEditor();
    // A null editor also ends up null here. Leaving before the counter is raised keeps the numbers
    // without gaps.
    auto *widget = dynamic_cast<QWidget *>(editor);
    if (!widget)
        return nullptr;
    // Its signals are connected where it was made (StudioFileOpening).
    const QString name = QStringLiteral("Binary%1.bin").arg(++m_binaryCount);
    editor->setTitle(name);
    widget->setWindowIconText(name);
    widget->setWindowIcon(*binaryFilePixmap());
    m_window->addEditor(widget, nullptr);
    m_window->focusWindow(widget);
    m_window->updateEditInfo();
    return editor;
}

// Builds the name from left to right, each part bringing its own separator. Element "App" and
// title "Calls" give "App Calls - " before the time; with both empty the dash is dropped and the
// name starts with the time. The hour and minute are written like "14h07", as a colon is not
// allowed in Windows file names.
QString StudioDocuments::exportFileName(const QString &solutionDirectory, const QString &element,
                                        const QString &title, const QDateTime &time)
{
    QString name;
    if (!element.isEmpty())
        name += element + QLatin1Char(' ');
    if (!title.isEmpty())
        name += title + QLatin1Char(' ');
    if (!name.isEmpty())
        name += QLatin1String("- ");
    name += time.toString(QStringLiteral("dd-MMM-yy 'at' hh'h'mm")) + QLatin1String(".txt");
    return solutionDirectory.isEmpty() ? name : solutionDirectory + QLatin1Char('/') + name;
}

CodeEdit *StudioDocuments::exportToTextEditor(const QString &title, const QStringList &lines)
{
    CodeEdit *editor = m_window->newTextEditor(QStringLiteral("File%1.txt"));
    if (!editor)
        return nullptr;
    QString directory;
    QString element;
    if (ProjectSystem *system = m_window->projectSystem()) {
        directory = system->solutionDirectory();
        QStringList names = system->solutionNames();
        // Sorted so that the choice does not depend on the order the project system returns: of
        // "Zeta" and "Alpha", "Alpha" is used.
        names.sort();
        if (!names.isEmpty())
            element = names.first();
    }
    const QString name = exportFileName(directory, element, title, m_clock());
    editor->setLines(lines);
    editor->setModified();
    // Without a solution directory the name is only a title, and the second argument tells the
    // editor that it is no real location.
    editor->setPath(Path(name), !directory.isEmpty());
    return editor;
}

// ---- searches

CodeEdit *StudioDocuments::searchTarget() const
{
    if (auto *editor = qobject_cast<CodeEdit *>(ProxyAction::target()))
        return editor;
    if (CodeEdit *editor = focusedCodeEdit())
        return editor;
    // The active editor may be of another kind, which gives null, so callers must test the result.
    return dynamic_cast<CodeEdit *>(m_window->activeEditor(true));
}

void StudioDocuments::findInFiles()
{
    auto *dialog =
        dynamic_cast<FindFilesDialogService *>(LaterObjects::instance().object(QStringLiteral("FindFilesDialog")));
    if (!dialog)
        return;
    // The find text is replaced only when there is a selection or word to offer; the dialog runs
    // either way.
    if (CodeEdit *editor = searchTarget()) {
        const QString text = editor->searchOperations().selectionOrWordAtCaret();
        if (!text.isEmpty())
            dialog->setFindText(text);
    }
    dialog->runFocused();
}

void StudioDocuments::findInContext(int context)
{
    FindWindowService *window = findWindow();
    if (!window)
        return;
    bool isWord = false;
    CodeEdit *editor = searchTarget();
    const QString text = editor ? editor->searchOperations().selectionOrWordAtCaret(&isWord) : QString();
    // With nothing to look for, no search starts: the find window is emptied, set to the scope and
    // focused, ready for typing.
    if (text.isEmpty()) {
        window->clearFindText();
        window->setScope(context);
        if (auto *widget = dynamic_cast<QWidget *>(window))
            m_window->focusWindow(widget);
        return;
    }
    FindParameters parameters;
    parameters.findText = text;
    parameters.context = context;
    parameters.flags = FindParameters::MatchCase | dependenciesFlag();
    // isWord stays false unless the editor sets it. When set, a search for "count" does not stop
    // at "counter".
    if (isWord)
        parameters.flags |= FindParameters::WholeWord;
    window->search(parameters, false);
}

void StudioDocuments::findInDocument()
{
    findInContext(FindParameters::CurrentDocument);
}

void StudioDocuments::findInProject()
{
    findInContext(FindParameters::CurrentProject);
}

void StudioDocuments::findInSolution()
{
    findInContext(FindParameters::EntireSolution);
}

QString StudioDocuments::tagExpression(const QStringList &tags)
{
    // Tags are words to find, not expressions: "C++" or "TODO(" would
    // otherwise make the whole expression invalid.
    QStringList escaped;
    for (const QString &tag : tags)
        escaped.append(QRegularExpression::escape(tag));
    return QStringLiteral("(//|/\\*)\\s*\\b(") + escaped.join(QLatin1Char('|')) + QStringLiteral(")\\b");
}

void StudioDocuments::findTags(const QStringList &tags)
{
    FindWindowService *window = findWindow();
    if (!window)
        return;
    FindParameters parameters;
    parameters.findText = tagExpression(tags);
    parameters.context = FindParameters::EntireSolution;
    parameters.flags = FindParameters::RegularExpression | FindParameters::MatchCase | dependenciesFlag();
    window->search(parameters, false);
}

void StudioDocuments::findFixmeTags()
{
    findTags(tagList("Text Editor/FIXME Tags"));
}

void StudioDocuments::findAttentionTags()
{
    findTags(tagList("Text Editor/ATTENTION Tags"));
}

void StudioDocuments::findLintTags()
{
    findTags(tagList("Text Editor/LINT Tags"));
}
