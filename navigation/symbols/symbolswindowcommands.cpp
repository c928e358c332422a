// The Symbols window's commands on the current row, its context menu and
// the properties dialog.

#include "navigation/symbols/symbolswindow.h"

#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "framework/guibuilder/actions.h"
#include "navigation/navigationhost.h"
#include "objectfile/objectfileinterface.h"
#include "project/propertyvalue.h"
#include "properties/simplepropertiesdialog.h"
#include "settings/environment/environmentsettings.h"
#include "support/findparameters.h"
#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "support/path.h"
#include "icons/images.h"
#include "widgets/actions/commandaction.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"

namespace {

// Null when no command table is current; contextMenu() leaves out an entry whose command comes
// back null.
QAction *mainCommand(const char *name)
{
    Actions *table = Actions::current();
    return table ? table->findCommand(QLatin1String(name)) : nullptr;
}

EditorDebugWindows *debugWindows()
{
    return editorHost()->debugWindows();
}

} // namespace

void SymbolsWindow::refreshCommands()
{
    itemSelectionChanged();
}

// Works from the current row, not from the set of selected rows. The find commands need only a
// row, because they search for its text, so a group row enables them too. Go to definition needs a
// symbol that also names a source file.
void SymbolsWindow::itemSelectionChanged()
{
    const bool current = m_tree->currentItem() != nullptr;
    m_findInProject->setEnabled(current);
    m_findInSolution->setEnabled(current);
    const SymbolInformation *symbol = m_tree->currentSymbol();
    m_goToDefinition->setEnabled(symbol && !symbol->getFileName().isEmpty());
}

// Repeats the test that enables the action, so a direct call on a group row or on a symbol without
// a file does nothing. The lookup takes the executable shown in the box as well as the path, and a
// null editor ends the command before focus moves.
void SymbolsWindow::goToDefinition()
{
    const SymbolInformation *symbol = m_tree->currentSymbol();
    if (!symbol || symbol->getFileName().isEmpty())
        return;
    NavigationHost *host = navigationHost();
    CodeEdit *editor = host->locateSourceFile(m_executables->currentText(), Path(symbol->getFileName()));
    if (!editor)
        return;
    host->focusEdit(editor);
    editor->gotoLine(symbol->getLine(), -1);
}

void SymbolsWindow::locateDisassembly()
{
    if (const SymbolInformation *symbol = m_tree->currentSymbol())
        debugWindows()->locateDisassembly(qint64(symbol->getStart()));
}

void SymbolsWindow::locateMemory()
{
    // Both values travel as text, the size in decimal: a symbol of 16 bytes passes "16".
    if (const SymbolInformation *symbol = m_tree->currentSymbol())
        debugWindows()->locateMemory(symbol->startText(), QString::number(symbol->getSize()));
}

void SymbolsWindow::addToWatch()
{
    const SymbolInformation *symbol = m_tree->currentSymbol();
    if (!symbol)
        return;
    // currentRow() needs no null test here: currentSymbol() gets its symbol through that same row,
    // so a symbol implies a row. The watched expression is the text of column 0.
    debugWindows()->addWatch(Path(symbol->getFileName()), symbol->getLine(), m_tree->currentRow()->text(0));
}

void SymbolsWindow::setExpressionBreakpoint()
{
    // Asks for any current item, not for a symbol, so a group row passes its text too. An empty
    // path and -1 stand where addToWatch() gives the symbol's file and line.
    if (QTreeWidgetItem *row = m_tree->currentItem())
        debugWindows()->setExpressionBreakpoint(Path(), -1, row->text(0));
}

// Shared by the project and solution searches, which differ only in `context`. Whole word and
// match case keep the hits to the exact name: a search for "count" passes over "Count" and
// "counter". The dependencies flag is or-ed in, so it adds to these two and does not replace them.
void SymbolsWindow::findRowName(int context)
{
    QTreeWidgetItem *row = m_tree->currentItem();
    if (!row)
        return;
    FindParameters parameters;
    parameters.flags = FindParameters::WholeWord | FindParameters::MatchCase;
    if (environmentSettingOn(QStringLiteral("Find In Files/Search Dependencies")))
        parameters.flags |= FindParameters::Dependencies;
    parameters.context = context;
    parameters.findText = row->text(0);
    parameters.fileTypes = QStringLiteral("*.*");
    navigationHost()->findInFiles(parameters);
}

void SymbolsWindow::findInProject()
{
    findRowName(FindParameters::CurrentProject);
}

void SymbolsWindow::findInSolution()
{
    findRowName(FindParameters::EntireSolution);
}

void SymbolsWindow::exportAsText()
{
    // An empty tree or a box without an executable name gives nothing to export, so no text editor
    // is asked for.
    if (m_executables->currentText().isEmpty() || m_tree->topLevelItemCount() == 0)
        return;
    exportToTextEditor(QStringLiteral("Symbols"));
}

void SymbolsWindow::find()
{
    m_filter->lineEdit()->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<SymbolPropertiesDialog> SymbolsWindow::propertiesDialog()
{
    const SymbolInformation *symbol = m_tree->currentSymbol();
    if (!symbol)
        return nullptr;
    const QString name = m_tree->currentRow()->text(0);
    QWidget *mainWindow = guiHost()->mainWindow() ? guiHost()->mainWindow() : window();
    // The dialog has a Qt parent and a unique_ptr. Deleting it through the pointer takes it off
    // the parent's child list, so it is not deleted twice, as long as the pointer goes before the
    // parent does.
    auto dialog = std::make_unique<SymbolPropertiesDialog>(mainWindow, m_properties.values(*symbol, name));
    // Plain text: a "&" of the name is no mnemonic and no markup.
    dialog->setWindowTitle(QStringLiteral("Symbol Properties [") + name + QLatin1Char(']'));
    return dialog;
}

void SymbolsWindow::properties()
{
    if (std::unique_ptr<SymbolPropertiesDialog> dialog = propertiesDialog())
        dialog->exec();
}

// The caller owns the menu, but the actions added to it stay with their owners and outlive it.
// Only entries the menu makes itself, such as the properties one, go with it.
std::unique_ptr<QMenu> SymbolsWindow::contextMenu()
{
    const SymbolsListViewItem *row = m_tree->currentRow();
    if (!row || !row->symbol())
        return nullptr;
    auto menu = std::make_unique<StudioPopupMenu>(this);
    menu->addAction(m_goToDefinition);
    // One test covers both entries, since itemSelectionChanged() enables and disables the two find
    // actions together.
    if (m_findInProject->isEnabled()) {
        menu->addSeparator();
        menu->addAction(m_findInProject);
        menu->addAction(m_findInSolution);
    }
    menu->addSeparator();
    for (const char *name : {"DebugAddToWatch", "DebugLocateMemory"}) {
        if (QAction *action = mainCommand(name))
            menu->addAction(action);
    }
    menu->addAction(m_goToDisassembly);
    // qobject_cast gives null for a null pointer as well as for another type, so either case just
    // drops the entry. The command is not made for this menu, so its text argument is set anew on
    // each call: a row "main" gives "main" in quotes.
    if (auto *breakpoint = qobject_cast<CommandAction *>(mainCommand("SetExpressionBreakpoint"))) {
        breakpoint->setMenuTextArgument(QLatin1Char('"') + row->text(0) + QLatin1Char('"'));
        menu->addAction(breakpoint);
    }
    menu->addSeparator();
    menu->addAction(QIcon(*propertiesPixmap()), tr("Pr&operties"), this, &SymbolsWindow::properties);
    // Has to follow the last addAction(), so that it is handed the complete menu.
    clearMenuShortcuts(menu.get());
    return menu;
}

void SymbolsWindow::customContextMenuRequested(const QPoint &pos)
{
    std::unique_ptr<QMenu> menu = contextMenu();
    // The position arrives in viewport coordinates, hence the mapping through the viewport and not
    // the tree. exec() returns only when the menu closes, so the menu lives long enough.
    if (menu)
        menu->exec(m_tree->viewport()->mapToGlobal(pos));
}
