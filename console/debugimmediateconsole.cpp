/*
 * Builds the immediate window's context menu from two constant tables and turns a picked entry
 * into a new display setting. Each table row ties a label and a number to a slot of the console.
 * Building the menu makes a sub-menu from a table and ticks the row whose number equals the
 * current setting; a click runs the slot, which stores that number. Ticks are set while the menu
 * is built, so a later change shows only in the next menu.
 */
#include "console/debugimmediateconsole.h"

#include "console/consolehost.h"
#include "widgets/menus/studiopopupmenu.h"


namespace {

struct MenuChoice
{
    // Only marked for translation here; tr() translates it when the menu is built.
    const char *text;
    int id;
    void (DebugImmediateConsole::*slot)();
};

// The number must equal what the row's slot stores, or the tick lands on the wrong row: "Long" has
// 4 and showAsLong() stores 4.
const MenuChoice sizeChoices[] = {
    {QT_TRANSLATE_NOOP("DebugImmediateConsole", "Byte"), 1, &DebugImmediateConsole::showAsByte},
    {QT_TRANSLATE_NOOP("DebugImmediateConsole", "Short"), 2, &DebugImmediateConsole::showAsShort},
    {QT_TRANSLATE_NOOP("DebugImmediateConsole", "Long"), 4, &DebugImmediateConsole::showAsLong},
    {QT_TRANSLATE_NOOP("DebugImmediateConsole", "Long Long"), 8, &DebugImmediateConsole::showAsLongLong},
};

// "Unsigned" needs a number of its own, 11, because a second 10 would be ticked together with
// "Decimal".
const MenuChoice radixChoices[] = {
    {QT_TRANSLATE_NOOP("DebugImmediateConsole", "Binary"), 2, &DebugImmediateConsole::showAsBinary},
    {QT_TRANSLATE_NOOP("DebugImmediateConsole", "Octal"), 8, &DebugImmediateConsole::showAsOctal},
    {QT_TRANSLATE_NOOP("DebugImmediateConsole", "Decimal"), 10, &DebugImmediateConsole::showAsDecimal},
    {QT_TRANSLATE_NOOP("DebugImmediateConsole", "Hexadecimal"), 16, &DebugImmediateConsole::showAsHexadecimal},
    {QT_TRANSLATE_NOOP("DebugImmediateConsole", "Unsigned"), 11, &DebugImmediateConsole::showAsUnsigned},
};

template <std::size_t N>
void addChoiceMenu(DebugImmediateConsole *console, QMenu *menu, const QString &title, const MenuChoice (&choices)[N],
                   int current)
{
    auto *subMenu = new StudioPopupMenu(menu);
    subMenu->setTitle(title);
    for (const MenuChoice &choice : choices) {
        QAction *action = subMenu->addAction(DebugImmediateConsole::tr(choice.text));
        action->setData(choice.id);
        // A setting that matches no row, such as a size of 3 from setIntegerSize(), leaves the
        // whole sub-menu unticked.
        if (choice.id == current) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        QObject::connect(action, &QAction::triggered, console, choice.slot);
    }
    menu->addSeparator();
    menu->addMenu(subMenu);
}

} // namespace

DebugImmediateConsole::DebugImmediateConsole(QWidget *parent)
    : ConsoleWidget(parent, historySetting(QStringLiteral("Environment/Debug Immediate Window/Console History")), nullptr)
{
}

void DebugImmediateConsole::addContextMenuItems(QMenu *menu)
{
    ConsoleWidget::addContextMenuItems(menu);
    const ConsoleHost *host = consoleHost();
    if (!host->targetConnected() && !host->isDebugging())
        addChoiceMenu(this, menu, tr("Size"), sizeChoices, m_integerSize);
    addChoiceMenu(this, menu, tr("Radix"), radixChoices, m_radix);
    if (!historyIsEmpty()) {
        menu->addSeparator();
        addHistoryMenu(menu);
    }
}
