// The Registers window's per-project states: the tree rebuilt from a state
// when a session starts or the debugged project changes, recorded back into
// it when the project changes or the session ends, and the session element.

#include "debugger/symbolic/debuggerregister.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/memorywindowcommon.h"
#include "debugwindows/model/registermodel.h"
#include "debugwindows/registerschooserdialog.h"
#include "debugwindows/registeritems.h"
#include "debugwindows/registerswindow.h"
#include "widgets/actions/studioaction.h"

using registermodel::pathParts;

// The states must know the session's project before switched() runs, because rebuild() fills the
// tree from the current state.
void RegistersWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    m_states.start(debugProjectNameOf(project, configuration));
    switched(project, configuration);
}

// With a project, the tree is rebuilt only if switchTo() reports true. Without one, the current
// state stays selected and the tree is simply rebuilt from it.
void RegistersWindow::switched(ProjectElement *project, const QString &configuration)
{
    if (project) {
        // Taken before rebuild() clears the list, while the rows still show the previous state.
        // The callback likewise reads the tree as it was before the switch.
        const bool hasRows = m_list->topLevelItemCount() > 0;
        if (!m_states.switchTo(debugProjectNameOf(project, configuration), hasRows,
                               [this](RegistersWindowState &state) { saveTreeState(state); }))
            return;
        deleteChooser();
    }
    rebuild();
}

// The tree is emptied first, so without a debugger or a current state it stays empty. That early
// return also leaves the defaults flag as it was, so defaults that are due remain due for a later
// rebuild.
void RegistersWindow::rebuild()
{
    m_list->clear();
    setHeaderColumns();
    m_cpuGroupNames.clear();
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    RegistersWindowState *state = m_states.current();
    if (!debugger || !state)
        return;
    const bool defaults = m_states.applyDefaults();
    for (const QString &group : debugger->registerGroupNames()) {
        bool visible = false, open = false;
        debugger->registerGroupDisplay(group, visible, open);
        // Defaults are written into the state, not straight into the tree, so the code below
        // handles them like recorded entries. A visible group "A" with registers "x" and "y" adds
        // "A/x" and "A/y" to the shown list.
        if (defaults) {
            if (visible)
                if (const QList<DebuggerRegister *> *registers = debugger->registersOfGroup(group))
                    for (const DebuggerRegister *reg : *registers)
                        state->shown << group + QLatin1Char('/') + reg->name;
            if (open)
                state->open << group;
        }
        if (isCPURegisterGroup(group))
            m_cpuGroupNames << group;
    }
    setCPUActionsEnabled(true);
    m_list->setUpdatesEnabled(false);
    // Loops over a copy, so the loop stays valid even if adding a row changes the state's list.
    const QStringList shown = state->shown;
    for (const QString &path : shown)
        if (const QStringList parts = pathParts(path); parts.size() == 2)
            addRegister(parts[0], parts[1]);
    // addRegister() expands each group it touches. All groups are closed again here, so that only
    // those in the open list end up expanded.
    for (int g = 0; g < m_list->topLevelItemCount(); ++g)
        m_list->topLevelItem(g)->setExpanded(false);
    // A path of one part names a group, one of two parts a register row. Paths whose row is not in
    // the tree are skipped.
    for (const QString &path : std::as_const(state->open)) {
        const QStringList parts = pathParts(path);
        if (parts.isEmpty())
            continue;
        QTreeWidgetItem *row = parts.size() == 2 ? static_cast<QTreeWidgetItem *>(findRegisterItem(parts[0], parts[1]))
                                                 : findGroupItem(parts[0]);
        if (row)
            row->setExpanded(true);
    }
    m_list->fitColumnsAndStretch(0);
    m_list->setUpdatesEnabled(true);
    // Formats can be set only now that the rows exist, since applyFormat() looks each one up. A
    // path found in several lists ends with the format applied last.
    applyFormat(state->decimal, 10);
    applyFormat(state->unsignedDecimal, 11);
    applyFormat(state->octal, 8);
    applyFormat(state->binary, 2);
    applyFormat(state->character, 1);
    m_states.setApplyDefaults(false);
}

// The order matters: the tree is recorded before it is cleared. The lists are emptied before that
// because saveTreeState() only appends, and old paths would otherwise remain beside the new ones.
void RegistersWindow::reset()
{
    DisplayWindow::reset();
    if (RegistersWindowState *state = m_states.current()) {
        state->clearLists();
        saveTreeState(*state);
    }
    m_list->clear();
    setCPUActionsEnabled(false);
    deleteChooser();
}

// --- Session

void RegistersWindow::resetSessionState()
{
    m_states.clear();
}

void RegistersWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    RegistersSessionCodec::write(document, element, m_states);
}

// Replaces the states but leaves the tree alone; rows follow when rebuild() next runs.
void RegistersWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    m_states.restore(RegistersSessionCodec::read(element));
}

// --- Tree operations

RegisterGroupListItem *RegistersWindow::findGroupItem(const QString &name) const
{
    for (int g = 0; g < m_list->topLevelItemCount(); ++g)
        if (m_list->topLevelItem(g)->text(0) == name)
            return dynamic_cast<RegisterGroupListItem *>(m_list->topLevelItem(g));
    return nullptr;
}

// Looking first lets the registers of one group share a row: "A/x" creates "A", and "A/y" then
// finds it.
RegisterGroupListItem *RegistersWindow::findOrCreateGroupItem(const QString &name)
{
    if (RegisterGroupListItem *group = findGroupItem(name))
        return group;
    return new RegisterGroupListItem(m_list, name);
}

void RegistersWindow::openGroupItem(const QString &name)
{
    findOrCreateGroupItem(name)->setExpanded(true);
}

RegistersWindowListViewItem *RegistersWindow::findRegisterItem(const QString &group, const QString &name) const
{
    RegisterGroupListItem *row = findGroupItem(group);
    if (!row)
        return nullptr;
    for (int i = 0; i < row->childCount(); ++i)
        if (row->child(i)->text(0) == name)
            return dynamic_cast<RegistersWindowListViewItem *>(row->child(i));
    return nullptr;
}

// Looks among the register groups first and tries the peripheral groups if the name is not a
// register group or the register is not in it. A register group without a register list ends the
// search at once.
void RegistersWindow::addRegister(const QString &group, const QString &name)
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    if (!debugger)
        return;
    // Returns true once a row was added, which keeps the peripheral lookup from running as well.
    // The group row is made and opened before the register is searched for.
    const auto addFrom = [this, &group, &name](const QList<DebuggerRegister *> *registers) {
        RegisterGroupListItem *row = findOrCreateGroupItem(group);
        row->setExpanded(true);
        for (const DebuggerRegister *reg : *registers)
            if (reg->name == name) {
                addRegisterItem(row, reg);
                return true;
            }
        return false;
    };
    if (debugger->registerGroupNames().contains(group)) {
        const QList<DebuggerRegister *> *registers = debugger->registersOfGroup(group);
        if (!registers)
            return;
        if (addFrom(registers))
            return;
    }
    if (debugger->peripheralGroupNames().contains(group)) {
        quint64 start = 0;
        if (const QList<DebuggerRegister *> *registers = debugger->registersOfPeripheralGroup(group, start))
            addFrom(registers);
    }
}

void RegistersWindow::removeGroupItem(QTreeWidgetItem *group)
{
    // Built before the delete, which frees the row holding the text. The slash keeps the match to
    // whole group names: removing "A" drops "A/x" but keeps "AB/x".
    const QString prefix = group->text(0) + QLatin1Char('/');
    delete group;
    if (RegistersWindowState *state = m_states.current())
        state->shown.removeIf([&prefix](const QString &path) { return path.startsWith(prefix); });
}

void RegistersWindow::applyFormat(const QStringList &paths, int format)
{
    // The argument can be one of the state's own lists, as in rebuild(); the copy keeps the loop
    // valid should setFormat() change that list.
    const QStringList copy = paths;
    for (const QString &path : copy)
        if (const QStringList parts = pathParts(path); parts.size() == 2)
            if (RegistersWindowListViewItem *row = findRegisterItem(parts[0], parts[1]))
                row->setFormat(format);
}

// Appends to the lists without clearing them or checking for duplicates. Only groups and their
// direct children are visited, so rows nested deeper leave no entry.
void RegistersWindow::saveTreeState(RegistersWindowState &state) const
{
    for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_list->topLevelItem(g);
        if (group->isExpanded())
            state.open << group->text(0);
        for (int i = 0; i < group->childCount(); ++i) {
            auto *row = dynamic_cast<RegistersWindowListViewItem *>(group->child(i));
            if (!row)
                continue;
            const QString path = group->text(0) + QLatin1Char('/') + row->text(0);
            if (row->isExpanded())
                state.open << path;
            // A format without a list of its own gives null; the register is then recorded as
            // shown, with no format entry.
            if (QStringList *list = state.formatList(row->format))
                *list << path;
            state.shown << path;
        }
    }
}
