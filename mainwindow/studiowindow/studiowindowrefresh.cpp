// The command and status refresh: the enabled state, labels and tool tips of
// the commands, the editor fields of the status bar and the Window-menu
// entries, kept in step with what has the focus. updateGUI runs on every
// focus change, so every test is a direct question (virtual calls and
// meta-object look-ups along the focus chain); nothing is read from files.

#include "mainwindow/studiowindow/studiowindow.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditcparser.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/actions.h"
#include "framework/documents/abbreviatepath.h"
#include "framework/documents/edit.h"
#include "framework/documents/windowswindow.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "widgets/actions/commandavailability.h"
#include "mainwindow/studiowindow/commandrows.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiocommandavailability.h"
#include "mainwindow/studiowindow/rememberedcast.h"
#include "mainwindow/studiowindow/studiofocuschain.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "languageserver/server.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/itemviews/studiolistview.h"

#include <QAction>
#include <QBitArray>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QToolButton>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

QAction *command(const char *name)
{
    return tableCommand(name);
}

// The slot signature without the leading slot code ("1del()" -> "del()").
const char *bareSignature(const char *slot)
{
    return slot && (*slot == '1' || *slot == '2') ? slot + 1 : slot;
}

// Whether objects of a class offer the slot, remembered per class and
// signature: the refresh asks some sixty slots along the focus chain at
// every focus change. The signatures are mostly literals of the callers,
// so the place of the text is the key; the text is kept with the answer
// and compared, so that a caller's own text built where an earlier one
// stood gets its own answer, not the earlier one's.
bool hasSlot(const QObject *object, const char *signature)
{
    if (!signature || !*signature)
        return false;
    struct Answer
    {
        QByteArray text;
        bool offered = false;
    };
    static QHash<QPair<const QMetaObject *, const char *>, Answer> answers;
    const QMetaObject *meta = object->metaObject();
    Answer &answer = answers[qMakePair(meta, signature)];
    if (!answer.text.isEmpty() && answer.text == signature)
        return answer.offered;
    const QByteArray normal = QMetaObject::normalizedSignature(bareSignature(signature));
    answer.text = signature;
    answer.offered = meta->indexOfSlot(normal.constData()) >= 0;
    return answer.offered;
}

QWidget *focusOrApplicationFocus(QWidget *focus)
{
    return focus ? focus : QApplication::focusWidget();
}

template <typename Field>
Field *statusField(const QList<QWidget *> &fields, const char *name)
{
    for (QWidget *field : fields) {
        if (field->objectName() == QLatin1String(name))
            return qobject_cast<Field *>(field);
    }
    return nullptr;
}

// The refresh runs at every focus change: the commands it sets are looked
// up in the command table once per table, not by name at every refresh,
// and the focus chain's slots are known per class as a bit per slot that a
// row asks for.

// The slot signatures the rows ask the focus chain for, each once; a row
// names its slot by the position in this list.
const QList<QByteArray> &refreshSlotSignatures()
{
    static const QList<QByteArray> signatures = [] {
        QList<QByteArray> list{QByteArrayLiteral("selectAll()")};
        const auto add = [&list](const CommandRow *rows, int count) {
            for (int i = 0; i < count; ++i) {
                const QByteArray normal = rows[i].slot ? QMetaObject::normalizedSignature(rows[i].slot) : QByteArray();
                if (!normal.isEmpty() && !list.contains(normal))
                    list.append(normal);
            }
        };
        add(CommandRows::clipboard, int(std::size(CommandRows::clipboard)));
        add(CommandRows::editing, CommandRows::editingCount);
        add(CommandRows::files, CommandRows::filesCount);
        return list;
    }();
    return signatures;
}

// The Boolean properties that have the last word for some rows.
const QList<QByteArray> &refreshPropertyNames()
{
    static const QList<QByteArray> names = [] {
        QList<QByteArray> list;
        using Rows = std::pair<const CommandRow *, int>;
        for (const auto &[rows, count] : {Rows{CommandRows::editing, CommandRows::editingCount},
                                          Rows{CommandRows::files, CommandRows::filesCount}}) {
            for (int i = 0; i < count; ++i) {
                if (rows[i].property && !list.contains(rows[i].property))
                    list.append(rows[i].property);
            }
        }
        return list;
    }();
    return names;
}

int refreshSlotId(const char *slot)
{
    return slot ? int(refreshSlotSignatures().indexOf(QMetaObject::normalizedSignature(slot))) : -1;
}

// Which of the rows' slots and properties a class offers (its bases
// included), by their positions in the two lists.
struct OfferedByClass
{
    QBitArray slotBits;
    QBitArray propertyBits;
};

const OfferedByClass &refreshOfferedBy(const QMetaObject *meta)
{
    // Node-based: the answers stay where they are as the map grows.
    static std::unordered_map<const QMetaObject *, OfferedByClass> known;
    const auto found = known.find(meta);
    if (found != known.end())
        return found->second;
    const QList<QByteArray> &signatures = refreshSlotSignatures();
    const QList<QByteArray> &properties = refreshPropertyNames();
    OfferedByClass offered{QBitArray(int(signatures.size())), QBitArray(int(properties.size()))};
    for (int i = 0; i < signatures.size(); ++i)
        offered.slotBits.setBit(i, meta->indexOfSlot(signatures.at(i).constData()) >= 0);
    for (int i = 0; i < properties.size(); ++i)
        offered.propertyBits.setBit(i, meta->indexOfProperty(properties.at(i).constData()) >= 0);
    return known.emplace(meta, offered).first->second;
}

// A row with its command, slot and property looked up; `then` names the
// command without a row that the refresh sets right after it. A row whose
// command the language-server step sets again in the same refresh is
// `overridden`: setting it twice would announce a change of state to every
// menu and tool button whenever the two answers differ.
struct ResolvedRow
{
    enum Then { Nothing, SelectAll, GoToLine };
    const CommandRow *row;
    QPointer<QAction> command;
    int slot;
    int property;
    Then then;
    bool overridden = false;
};

struct RefreshCommands
{
    QPointer<QObject> table;
    std::vector<ResolvedRow> clipboard, editing, files;
    // Guarded: a command deleted while its table lives is skipped.
    QPointer<QAction> insertFile, selectAll, goToLine, fileClose;
    std::vector<QPointer<StudioAction>> saveCommands;
    std::vector<QPointer<QAction>> languageServer, editableProject;
    QPointer<QAction> newFileToSelection, existingFileToSelection, newFolder, newFileToProject, newFile,
        closeSolution;

    static std::vector<ResolvedRow> resolve(const CommandRow *rows, int count)
    {
        std::vector<ResolvedRow> resolved;
        for (int i = 0; i < count; ++i) {
            const CommandRow &row = rows[i];
            const ResolvedRow::Then then = qstrcmp(row.command, "EditRemove") == 0   ? ResolvedRow::SelectAll
                                         : qstrcmp(row.command, "EditRename") == 0 ? ResolvedRow::GoToLine
                                                                                   : ResolvedRow::Nothing;
            resolved.push_back({&row, tableCommand(row.command), refreshSlotId(row.slot),
                                row.property ? int(refreshPropertyNames().indexOf(row.property)) : -1, then, false});
        }
        return resolved;
    }

    void resolveAll()
    {
        table = commandTable;
        clipboard = resolve(CommandRows::clipboard, int(std::size(CommandRows::clipboard)));
        editing = resolve(CommandRows::editing, CommandRows::editingCount);
        files = resolve(CommandRows::files, CommandRows::filesCount);
        insertFile = tableCommand("EditInsertFile");
        selectAll = tableCommand("EditSelectAll");
        goToLine = tableCommand("EditGoToLine");
        fileClose = tableCommand("FileClose");
        saveCommands.clear();
        for (const char *name : {"FileSave", "FileSaveAs", "FileSaveCopyAs", "FileSaveAndClose"}) {
            if (auto *action = qobject_cast<StudioAction *>(tableCommand(name)))
                saveCommands.push_back(action);
        }
        languageServer.clear();
        for (const char *name : {"EditGoToDefinition", "EditGoToDeclaration", "EditFindNextFunction",
                                 "EditFindPrevFunction", "EditFindMethod", "EditFindReferences", "EditFindInclude",
                                 "EditFindSymbol", "EditRenameSymbol"})
            languageServer.push_back(tableCommand(name));
        for (ResolvedRow &row : editing) {
            row.overridden = row.command
                             && std::find(languageServer.cbegin(), languageServer.cend(), row.command)
                                    != languageServer.cend();
        }
        editableProject.clear();
        for (const char *name : {"ProjectAddNewProject", "ViewProperties", "ProjectAddExistingItem",
                                 "ProjectAddLinkToSolution"})
            editableProject.push_back(tableCommand(name));
        newFileToSelection = tableCommand("ProjectAddNewFileToSelection");
        existingFileToSelection = tableCommand("ProjectAddExistingFileToSelection");
        newFolder = tableCommand("ProjectNewFolder");
        newFileToProject = tableCommand("ProjectAddNewFile");
        newFile = tableCommand("FileNewFile");
        closeSolution = tableCommand("FileCloseSolution");
    }
};

// The commands of the current table (looked up again for a new table).
const RefreshCommands &refreshCommands()
{
    static RefreshCommands commands;
    if (commands.table != commandTable || !commandTable)
        commands.resolveAll();
    return commands;
}

void setEnabledIfAny(QAction *command, bool on)
{
    if (command)
        command->setEnabled(on);
}

// The widget the refresh is for (the focus widget, or the widget a context
// menu's commands act on) and its ancestors with the rows' slots they
// offer, taken once per refresh.
class FocusChainSlots
{
public:
    explicit FocusChainSlots(QWidget *focus)
    {
        for (QWidget *widget = focus; widget; widget = widget->parentWidget())
            m_chain.push_back({widget, &refreshOfferedBy(widget->metaObject())});
    }

    // The first of the chain with the slot; null when none has it.
    bool offers(int slot) const { return link(slot); }
    // Whether the first object with the slot agrees: its Boolean property,
    // when it has it, has the last word.
    bool agrees(int slot, int property) const
    {
        const Link *found = link(slot);
        if (!found)
            return false;
        if (property < 0 || !found->offered->propertyBits.testBit(property))
            return true;
        return found->widget->property(refreshPropertyNames().at(property).constData()).toBool();
    }

private:
    struct Link
    {
        QWidget *widget;
        const OfferedByClass *offered;
    };

    const Link *link(int slot) const
    {
        if (slot < 0)
            return nullptr;
        for (const Link &each : m_chain) {
            if (each.offered->slotBits.testBit(slot))
                return &each;
        }
        return nullptr;
    }

    // Held in place for the usual depths; a deeper chain allocates.
    QVarLengthArray<Link, 24> m_chain;
};

// Calls a slot of a window that a later library registers, when it is there.
void tellLaterWindow(const char *className, const char *slot, QGenericArgument a = QGenericArgument(),
                     QGenericArgument b = QGenericArgument())
{
    if (QObject *window = LaterObjects::instance().object(QLatin1String(className)))
        QMetaObject::invokeMethod(window, slot, a, b);
}

} // namespace

// --- The focus chain.

QObject *StudioFocusChain::focusObjectWithSlot(const char *signature)
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (hasSlot(widget, signature))
            return widget;
    }
    return nullptr;
}

QObject *StudioFocusChain::focusObjectWithProperty(const char *name)
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget->metaObject()->indexOfProperty(name) >= 0)
            return widget;
    }
    return nullptr;
}

// The first object with the slot answers; its Boolean property, when it has
// one, has the last word.
static bool answerOf(QObject *object, const char *property)
{
    if (!object)
        return false;
    if (property && object->metaObject()->indexOfProperty(property) >= 0)
        return object->property(property).toBool();
    return true;
}

bool StudioFocusChain::enableByFocusSlot(QAction *action, const char *slot, const char *property)
{
    const bool on = slot && answerOf(focusObjectWithSlot(slot), property);
    if (action)
        action->setEnabled(on);
    return on;
}

bool StudioFocusChain::enableByFocusSlot(QObject *target, QAction *action, const char *slot, const char *property)
{
    if (!target)
        return enableByFocusSlot(action, slot, property);
    const bool on = slot && hasSlot(target, slot) && answerOf(target, property);
    if (action)
        action->setEnabled(on);
    return on;
}

bool StudioWindow::usesCParser(CodeEdit *editor)
{
    return editor && dynamic_cast<CodeEditCParser *>(editor->colouringParser());
}

// --- The refresh.

namespace {

// Where a refresh finds its status field: the place the window puts it
// (statusFields() lists them in a fixed order), else anywhere in the list.
template <typename Field>
Field *statusFieldAt(const QList<QWidget *> &fields, qsizetype place, const char *name)
{
    if (place < fields.size() && fields.at(place)->objectName() == QLatin1String(name))
        return qobject_cast<Field *>(fields.at(place));
    return statusField<Field>(fields, name);
}

constexpr qsizetype insertModePlace = 4, writeModePlace = 5, caretPositionPlace = 6;

// The active editor of a refresh.
Edit *refreshedEditor(const StudioWindow &window, QWidget *focus)
{
    if (focus) {
        if (auto *edit = rememberedCast<Edit>(focus))
            return edit;
        if (auto *view = qobject_cast<CodeEditView *>(focus))
            return view->editor();
        return nullptr;
    }
    if (Edit *edit = window.activeEditor(true))
        return edit;
    return window.activeCodeEdit(1);
}

// Whether the focus is away from the window's documents and panes: on the
// menu bar or in a dialog. The commands that follow the focus then keep the
// states they had.
bool focusAwayFromWindow(QWidget *focus)
{
    return qobject_cast<QMenuBar *>(focus) || (focus && qobject_cast<QDialog *>(focus->window()));
}

// The save commands name the file of `editor` ("Save main.c"), none
// without one. Unchanged, the label is not filled in again.
void retitleSaveCommands(const RefreshCommands &commands, Edit *editor)
{
    const QString fileName = editor ? editor->path().fileName() : QString();
    for (const QPointer<StudioAction> &save : commands.saveCommands) {
        if (save && save->menuTextArgument() != fileName)
            save->setMenuTextArgument(fileName);
    }
}

// The editor's next step back or forward, as Undo and Redo name them.
QString editorStep(const CodeEditUndoHistory::Steps &steps)
{
    return steps.empty() ? QString() : CodeEditEditOperations::transactionDescription(steps.front()->kind);
}

// Undo or Redo (`verb`) on the command and a tool button (may be null):
// "&Undo <step>" names the step taken back; without one the row reads
// "&Undo" while `available`, else "Can't &Undo". Unchanged texts are not
// set again (menus redraw on every change).
void showHistoryStep(QAction *action, QToolButton *button, const QString &verb, const QString &step, bool available)
{
    QString tip = verb;
    QString menu = QLatin1Char('&') + verb;
    if (!step.isEmpty()) {
        tip += QLatin1Char(' ') + step;
        menu += QLatin1Char(' ') + QString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
    } else if (!available) {
        tip = QStringLiteral("Can't ") + verb.toLower();
        menu = QStringLiteral("Can't &") + verb;
    }
    if (action && action->text() != menu) {
        // A step's text is shown as it is: a name holding "%1" is no menu
        // text template to fill.
        auto *studio = qobject_cast<StudioAction *>(action);
        if (studio && !step.contains(QLatin1String("%1")))
            studio->setMenuText(menu);
        else
            action->setText(menu);
    }
    if (action && action->toolTip() != tip)
        action->setToolTip(tip);
    if (button && button->toolTip() != tip)
        button->setToolTip(tip);
}

// One refresh: what its steps ask again and again (the commands, the
// focus chain, the Project window), found once.
class RefreshPass
{
public:
    RefreshPass(StudioWindow &window, QWidget *focus)
        : m_window(window), m_commands(refreshCommands()), m_focus(focus), m_editor(refreshedEditor(window, focus)),
          m_codeEditor(rememberedCast<CodeEdit>(m_editor)), m_projects(window.projectWindow()), m_chain(focus)
    {
    }

    Edit *editor() const { return m_editor; }
    CodeEdit *codeEditor() const { return m_codeEditor; }

    void showEditorFields() const
    {
        const QList<QWidget *> &fields = m_window.statusFields();
        if (auto *position = statusFieldAt<TextIconLabel>(fields, caretPositionPlace, "CaretPosition")) {
            position->setText(0, m_editor ? m_editor->statusText() : QStringLiteral("(No editor)"));
            if (!m_editor && !position->pixmap(0).isNull())
                position->setPixmap(0, QPixmap());
        }
        if (auto *writeMode = statusFieldAt<QLabel>(fields, writeModePlace, "WriteMode")) {
            writeMode->setText(!m_editor                ? QString()
                               : m_editor->isReadOnly() ? QStringLiteral("R/O")
                                                        : QStringLiteral("R+W"));
        }
    }

    // The Project window holds the keyboard focus: the edit commands act on its tree.
    bool projectsHaveFocus() const
    {
        auto *projectWidget = rememberedCast<QWidget>(m_projects);
        return projectWidget && m_focus && (m_focus == projectWidget || projectWidget->isAncestorOf(m_focus));
    }

    void refreshClipboardCommands() const
    {
        if (projectsHaveFocus()) {
            auto *projectWidget = rememberedCast<QWidget>(m_projects);
            const auto take = [projectWidget](const char *name, const char *property) {
                enableCommand(name, projectWidget->property(property).toBool());
            };
            take("EditCut", "canCut");
            take("EditCopy", "canCopy");
            take("EditPaste", "canPaste");
            take("EditRename", "canRename");
            take("EditDelete", "canDelete");
            take("EditRemove", "canDelete");
            take("EditUndo", "canUndo");
            take("EditRedo", "canRedo");
            return;
        }
        for (const ResolvedRow &row : m_commands.clipboard)
            applyRow(row);
    }

    void refreshEditorRows() const
    {
        setEnabledIfAny(m_commands.insertFile, m_codeEditor && m_codeEditor->canEdit());
        for (const ResolvedRow &row : m_commands.editing) {
            if (!row.overridden)
                applyRow(row);
            // The two commands without a row, in their place in the order.
            if (row.then == ResolvedRow::SelectAll)
                setEnabledIfAny(m_commands.selectAll, m_codeEditor || m_chain.offers(0)); // "selectAll()" is first
            else if (row.then == ResolvedRow::GoToLine && m_commands.goToLine)
                setCommandAvailable(m_commands.goToLine, m_codeEditor,
                                    QStringLiteral("Put the keyboard focus in a code editor first: the line is one of its lines."));
        }
    }

    // Undo and Redo name the history they act on, the one that decided
    // their state above: the Project window's tree edits, the code
    // editor's steps, or no history of this window's (a line edit's).
    void refreshUndoTexts() const
    {
        QAction *undo = command("EditUndo");
        QAction *redo = command("EditRedo");
        if (projectsHaveFocus()) {
            showHistoryStep(undo, nullptr, QStringLiteral("Undo"), m_projects->undoStepText(false), false);
            showHistoryStep(redo, nullptr, QStringLiteral("Redo"), m_projects->undoStepText(true), false);
        } else if (m_codeEditor) {
            const CodeEditUndoHistory &history = m_codeEditor->codeDocument().undoHistory();
            showHistoryStep(undo, nullptr, QStringLiteral("Undo"), editorStep(history.undoSteps()), false);
            showHistoryStep(redo, nullptr, QStringLiteral("Redo"), editorStep(history.redoSteps()), false);
        } else {
            showHistoryStep(undo, nullptr, QStringLiteral("Undo"), QString(), undo && undo->isEnabled());
            showHistoryStep(redo, nullptr, QStringLiteral("Redo"), QString(), redo && redo->isEnabled());
        }
    }

    // Every command of the language servers, over what the rows above gave
    // the find commands among them. Off, they say what is missing: the
    // focus in a code editor, a C or C++ document, the server.
    void refreshLanguageServerCommands() const
    {
        const bool cDocument = m_codeEditor && StudioWindow::usesCParser(m_codeEditor);
        const bool served = cDocument && m_codeEditor->server && m_codeEditor->server->isRunning();
        const QString whyNot =
            !m_codeEditor ? QStringLiteral("Put the keyboard focus in the editor of a C or C++ file: the language "
                                           "server answers for the document there.")
            : !cDocument  ? QStringLiteral("The language server reads C and C++ files only: the document that has "
                                           "the keyboard focus is neither.")
                          : QStringLiteral("The language server (clangd) is not running for this document.");
        for (const QPointer<QAction> &command : m_commands.languageServer)
            setCommandAvailable(command, served, whyNot);
    }

    void refreshFileRows() const
    {
        for (const ResolvedRow &row : m_commands.files)
            applyRow(row);
        retitleSaveCommands(m_commands, m_editor);
        // With the focus nowhere (at start) Close closes the main area's
        // page, the document the save commands name.
        const WindowGroup *area = m_focus ? StudioWindow::windowGroupOf(m_focus) : m_window.mainWindowGroup();
        setEnabledIfAny(m_commands.fileClose, area && area->activeWidget());
    }

    void refreshProjectCommands() const
    {
        ProjectSystem *system = m_window.projectSystem();
        ProjectElement *current = m_projects ? m_projects->currentElement() : nullptr;
        const bool hasActive = m_projects && m_projects->activeProject();
        const bool editable = system && current && system->isEditable(current);
        for (const QPointer<QAction> &command : m_commands.editableProject)
            setEnabledIfAny(command, editable);
        setEnabledIfAny(m_commands.newFileToSelection, editable && current);
        setEnabledIfAny(m_commands.existingFileToSelection, editable && current);
        setEnabledIfAny(m_commands.newFolder, editable && m_projects->canCreateFolder());
        setEnabledIfAny(m_commands.newFileToProject, editable && hasActive);
        setEnabledIfAny(m_commands.newFile, !system || (editable && hasActive));
        setEnabledIfAny(m_commands.closeSolution, system);
    }

private:
    // A row's command: the editor's answer for its number, else the focus
    // chain's for its slot (and property).
    void applyRow(const ResolvedRow &resolved) const
    {
        if (!resolved.command)
            return;
        const bool on = m_editor && !resolved.row->focusOnly ? m_editor->isCommandEnabled(resolved.row->code)
                                                             : m_chain.agrees(resolved.slot, resolved.property);
        const char *whyNot = resolved.row->whyNot ? resolved.row->whyNot
                                                  : "Not available in the document or window that has the "
                                                    "keyboard focus.";
        setCommandAvailable(resolved.command, on, QLatin1String(whyNot));
    }

    StudioWindow &m_window;
    const RefreshCommands &m_commands;
    QWidget *m_focus;
    Edit *m_editor;
    CodeEdit *m_codeEditor;
    ProjectWindowInterface *m_projects;
    const FocusChainSlots m_chain;
};

} // namespace

void StudioWindow::updateGUI()
{
    updateGUI(nullptr);
}

void StudioWindow::updateGUI(QWidget *focusArgument)
{
    QWidget *focus = focusOrApplicationFocus(focusArgument);
    if (m_destroying || QCoreApplication::closingDown() || !m_displayEnabled)
        return;
    if (QApplication::activePopupWidget() || focusAwayFromWindow(focus)) {
        // The commands that follow the focus wait for it to come back: the
        // menu bar, a menu or a dialog would turn the editor's commands off
        // while the user reaches for them. The rest follow the window's
        // state as ever (a language server that stays down offers its
        // restart at once), and the save commands keep naming the document
        // they act on: one closed meanwhile (File > Close from the keyboard
        // leaves the menu bar focused) must not stay named in the File menu.
        // Away from the window, that document is the window's active one.
        retitleSaveCommands(refreshCommands(), refreshedEditor(*this, focusAwayFromWindow(focus) ? nullptr : focus));
        if (StudioCommandAvailability *availability = studioCommandAvailability(this))
            availability->refreshStateRules();
        return;
    }
    const RefreshPass pass(*this, focus);
    if (m_editorGeneration != 0) {
        refreshWindowActions(pass.editor());
        m_editorGeneration = 0;
    }
    pass.showEditorFields();
    pass.refreshClipboardCommands();
    pass.refreshEditorRows();
    pass.refreshUndoTexts();
    pass.refreshLanguageServerCommands();
    pass.refreshFileRows();
    pass.refreshProjectCommands();
    if (StudioCommandAvailability *availability = studioCommandAvailability(this))
        availability->refresh();
    CodeEdit *current = activeCodeEdit(1);
    if (m_undoButton)
        m_undoButton->setEnabled(current && current->canUndo());
    if (m_redoButton)
        m_redoButton->setEnabled(current && current->canRedo());
    if (CodeEdit *shown = pass.codeEditor() ? pass.codeEditor() : current)
        tellLaterWindow("OutlineWindow", "showFile", Q_ARG(QString, shown->path().toString()));
    if (!m_packageDirectoryValid) {
        updatePackageDirectory();
        m_packageDirectoryValid = true;
    }
}

void StudioWindow::invalidatePackageDirectory()
{
    m_packageDirectoryValid = false;
}

// --- One editor's caret and undo history.

namespace {

// "Undo <step>" or "Can't undo" on the command and the tool button.
void showUndoTexts(CodeEdit *editor, QToolButton *undoButton, QToolButton *redoButton)
{
    const CodeEditUndoHistory &history = editor->codeDocument().undoHistory();
    showHistoryStep(command("EditUndo"), undoButton, QStringLiteral("Undo"), editorStep(history.undoSteps()), false);
    showHistoryStep(command("EditRedo"), redoButton, QStringLiteral("Redo"), editorStep(history.redoSteps()), false);
}

} // namespace

void StudioWindow::updateEditInfo()
{
    if (Edit *editor = dynamic_cast<Edit *>(sender()))
        updateEditInfo(editor);
}

void StudioWindow::updateEditInfo(Edit *editor)
{
    auto *position = statusFieldAt<TextIconLabel>(m_statusFields, caretPositionPlace, "CaretPosition");
    if (!editor) {
        if (position) {
            position->setText(0, QStringLiteral("(No editor)"));
            position->setPixmap(0, QPixmap());
        }
        return;
    }
    if (auto *widget = dynamic_cast<QWidget *>(editor)) {
        if (WindowGroup *group = windowGroupOf(widget))
            group->updateTitle(widget);
    }
    if (editor != activeEditor(true) && editor != dynamic_cast<Edit *>(activeCodeEdit(1)))
        return;
    if (position)
        position->setText(0, editor->statusText());
    CodeEdit *current = activeCodeEdit(1);
    if (!current) {
        if (m_undoButton)
            m_undoButton->setEnabled(false);
        if (m_redoButton)
            m_redoButton->setEnabled(false);
        updateGUI();
        return;
    }
    tellLaterWindow("WaypointList", "updateCurrent", Q_ARG(QString, current->path().toString()),
                    Q_ARG(int, current->caretModel().position().line + 1));
    if (auto *insertMode = statusFieldAt<QLabel>(m_statusFields, insertModePlace, "InsertMode"))
        insertMode->setText(current->overwriteMode() ? QStringLiteral("OVR") : QStringLiteral("INS"));
    if (m_undoButton)
        m_undoButton->setEnabled(current->canUndo());
    if (m_redoButton)
        m_redoButton->setEnabled(current->canRedo());
    showUndoTexts(current, m_undoButton, m_redoButton);
    tellLaterWindow("BreakpointsWindow", "selectBreakpoint", Q_ARG(QString, current->path().toString()),
                    Q_ARG(int, current->caretModel().position().line + 1));
    updateGUI();
}

// --- The Window menu's editor entries.

void StudioWindow::refreshWindowActions(Edit *current)
{
    const EnvironmentPropertyValue *setting =
        environmentSetting(QStringLiteral("Environment/Max Window Menu Items"));
    // An inclusive bound on the zero-based index; twenty entries exist.
    const int last = qMin(setting ? setting->propertyValue().toInt() : showWindowActionCount - 1,
                          showWindowActionCount - 1);
    int filled = 0;
    for (Edit *editor : editors()) {
        if (filled > last)
            break;
        StudioAction *action = showWindowActions[filled];
        ++filled;
        if (!action)
            continue;
        const QString path = editor->path().toString();
        action->setMenuText(abbreviatePath(path, 1, 40));
        action->setToolTip(QStringLiteral("Activates the window containing ") + abbreviatePath(path, 0, 40)
                           + QLatin1Char('.'));
        action->setVisible(true);
        action->setChecked(editor == current);
    }
    for (int i = filled; i < showWindowActionCount; ++i) {
        if (showWindowActions[i])
            showWindowActions[i]->setVisible(false);
    }
    if (noOpenEditorsAction)
        noOpenEditorsAction->setVisible(filled == 0);
    if (auto *windows = findChild<WindowsWindow *>())
        windows->refresh();
}

void StudioWindow::updateEditor()
{
    for (CodeEdit *editor : std::as_const(codeEditorList))
        editor->update();
    if (auto *disassembly = qobject_cast<QWidget *>(LaterObjects::instance().object(QStringLiteral("DisassemblyView"))))
        disassembly->update();
}

// The Breakpoints window calls it after a change: the marks announced
// before the change are worked out again from what it left.
void StudioWindow::updateEditor(bool)
{
    invalidateDebugBreakPointCache();
    updateEditor();
}
