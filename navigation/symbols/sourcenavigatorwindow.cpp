/*
 * Wires a tool strip of commands and a search field to a symbol tree that does the actual work.
 * Typing goes straight to the tree's query, and the commands go straight to the tree's slots. In
 * return the tree reports its current item, which enables or disables the symbol commands, and the
 * number of symbols found, which becomes the badge. The two settings are read once at construction
 * and again whenever they change, and a change also refreshes the tree.
 */
#include "navigation/symbols/sourcenavigatorwindow.h"

#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/objectnames.h"
#include "navigation/symbols/symboltreeitems.h"
#include "navigation/symbols/symboltreewidget.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/widgethelpers.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/matchcountbadge.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QBoxLayout>
#include <QtMath>

namespace {

// Each key is used twice, once to read the value and once to connect to its changes, so both uses
// have to name the same setting.
const QString scopeKey = QStringLiteral("Windows/Source Navigator/Scope");
const QString groupKey = QStringLiteral("Windows/Source Navigator/Group Symbols");

// The search field is as wide as this many 'T's of its font.
constexpr int searchBoxChars = 30;

// The command gets an empty key sequence, so no shortcut is assigned here. The name identifies the
// action and is not shown to the user.
StudioAction *command(const QString &text, const char *icon, const QString &menuText, const QString &statusTip,
                      QObject *owner, const char *name)
{
    auto *action = new StudioAction(text, iconFromText(QString::fromLatin1(icon)), menuText, QKeySequence(), owner, name);
    action->setStatusTip(statusTip);
    return action;
}

} // namespace

SourceNavigatorWindow::SourceNavigatorWindow(const QString &title, const QIcon &icon, const char *name,
                                             QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags)
{
    // Commands and search field have to exist before the strip is filled, whichever of the two
    // ways below fills it.
    createCommands();
    createSearchBox();
    GUIBuilder *builder = GUIBuilder::instance();
    // The fallback runs both when there is no builder and when the builder reports that it did not
    // populate the strip.
    if (!builder || !builder->populate(toolBar(), QStringLiteral("SourceBrowserStrip")))
        fillStripWithoutDefinition();

    // The tree must be made before the scope and grouping are read, because both readers write
    // straight into it, and before the connections below, which use it as sender or receiver.
    m_tree = new SymbolTreeWidget(this);
    readScope();
    readGrouping();
    boxLayout()->addWidget(m_tree, 100);
    setFocusProxy(m_tree);
    toolBar()->setFocusProxy(m_tree);

    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, m_tree, &SymbolTreeWidget::setQuery);
    connect(m_searchBox->lineEdit(), &QLineEdit::returnPressed, m_tree, &SymbolTreeWidget::refresh);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &SourceNavigatorWindow::currentItemChanged);
    connect(m_tree, &SymbolTreeWidget::refreshed, this, &SourceNavigatorWindow::refreshed);
    connect(m_refreshAction, &StudioAction::activated, m_tree, &SymbolTreeWidget::refresh);
    connect(m_goToDefinitionAction, &StudioAction::activated, m_tree, &SymbolTreeWidget::goToDefinition);
    connect(m_goToDeclarationAction, &StudioAction::activated, m_tree, &SymbolTreeWidget::goToDeclaration);
    connect(m_findReferencesAction, &StudioAction::activated, m_tree, &SymbolTreeWidget::findReferences);
    // A setting may be missing, for instance when no settings are loaded. The window then keeps
    // the default that the reader chose and has nothing to listen to.
    if (EnvironmentPropertyValue *group = environmentSetting(groupKey))
        connect(group, &EnvironmentPropertyValue::changed, this, &SourceNavigatorWindow::styleChanged);
    if (EnvironmentPropertyValue *scope = environmentSetting(scopeKey))
        connect(scope, &EnvironmentPropertyValue::changed, this, &SourceNavigatorWindow::scopeChanged);
}

SourceNavigatorWindow::~SourceNavigatorWindow() = default;

void SourceNavigatorWindow::createCommands()
{
    m_goToDefinitionAction =
        command(tr("Go To Definition"), "ActionGoToDefinition", tr("Go To &Definition"),
                tr("Displays a symbol definition."), this, "SymbolBrowserGoToDefinition");
    m_goToDeclarationAction =
        command(tr("Go To Declaration"), "ActionGoToDeclaration", tr("Go To &Declaration"),
                tr("Displays a symbol declaration."), this, "SymbolBrowserGoToDeclaration");
    m_findReferencesAction =
        command(tr("Find References"), "EditFindReferences", tr("Find &References"),
                tr("Find all references to a symbol in the solution"), this, "SymbolBrowserFindReferences");
    // No item is current yet. currentItemChanged() enables these three together once a symbol is.
    for (StudioAction *action : {m_goToDefinitionAction, m_goToDeclarationAction, m_findReferencesAction})
        action->setEnabled(false);
    // Unlike the three commands above, this one is owned by the window's parent when there is one,
    // and by the window only without a parent.
    QObject *owner = parent() ? parent() : static_cast<QObject *>(this);
    m_refreshAction = command(tr("Refresh"), "Refresh", tr("&Refresh"),
                              tr("Re-parses the project and synchronizes the source navigator display."), owner,
                              "SourceBrowserRefresh");
}

void SourceNavigatorWindow::createSearchBox()
{
    m_searchBox = new SearchBox(toolBar(), "NavigatorSearchBox", SearchBox::ClearButton);
    // The width follows the font instead of a fixed pixel count. It is rounded up so that a
    // fraction does not cut the last character: 210.4 pixels become 211.
    m_searchBox->setFixedWidth(qCeil(charsWidth(m_searchBox->fontMetrics(), searchBoxChars)));
    m_searchBox->setEscapeMode(SearchBox::EscapeClears);
    m_searchBox->setHintText(tr("Search Symbols"));
    m_searchBox->lineEdit()->setHintAlwaysShown(true);
    registerObjectName(m_searchBox);
}

// Without the GUI definition (a window made outside the IDE) the strip
// holds what the definition places.
void SourceNavigatorWindow::fillStripWithoutDefinition()
{
    WidgetStrip *strip = toolBar();
    strip->rowLayout()->addWidget(m_searchBox);
    strip->addSeparator();
    for (StudioAction *action : {m_goToDefinitionAction, m_goToDeclarationAction, m_findReferencesAction})
        action->addTo(strip);
    strip->addSeparator();
    m_refreshAction->addTo(strip);
}

void SourceNavigatorWindow::readScope()
{
    const EnvironmentPropertyValue *scope = environmentSetting(scopeKey);
    // Only the exact text "Document" selects scope 1. Another value, or a missing setting, gives
    // 0, the workspace. This sets the scope without refreshing, which is left to the caller.
    m_tree->setScope(scope && scope->propertyValue() == QLatin1String("Document") ? 1 : 0);
}

void SourceNavigatorWindow::readGrouping()
{
    const EnvironmentPropertyValue *group = environmentSetting(groupKey);
    // A missing setting counts as not grouped. As with the scope, the caller has to refresh the
    // tree.
    m_tree->setGrouping(group && group->booleanValue() ? 1 : 0);
}

QString SourceNavigatorWindow::dockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Browse") ? QStringLiteral("*DockRightTop") : QStringLiteral("DockRightMiddle");
}

void SourceNavigatorWindow::clear()
{
    m_tree->clear();
}

void SourceNavigatorWindow::currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    // The cast gives null both for a row of another kind and for no current item at all, so the
    // commands go off in either case, also when the tree is emptied and reports a null current
    // item.
    const bool symbol = dynamic_cast<SymbolTreeSymbolItem *>(current) != nullptr;
    for (StudioAction *action : {m_findReferencesAction, m_goToDefinitionAction, m_goToDeclarationAction})
        action->setEnabled(symbol);
}

void SourceNavigatorWindow::refreshed(uint32_t symbols, uint32_t)
{
    // The badge counts symbols only. The second number the tree reports is not used.
    setMatchCountBadge(*m_searchBox->lineEdit(), symbols, tr("%1 symbols"));
}

void SourceNavigatorWindow::scopeChanged()
{
    // The new scope has to be in the tree before the refresh, or the refresh would still work with
    // the old one.
    readScope();
    m_tree->refresh();
}

void SourceNavigatorWindow::styleChanged()
{
    // Same order as for the scope: first the grouping, then the refresh that uses it.
    readGrouping();
    m_tree->refresh();
}
