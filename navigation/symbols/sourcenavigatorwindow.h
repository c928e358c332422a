#pragma once

// The dock window that browses symbols through a symbol tree: a search
// field on its tool strip whose badge counts the symbols found, the Go To
// Definition, Go To Declaration, Find References and Refresh commands, and
// two settings that choose the tree's scope ("Windows/Source Navigator/
// Scope": "Document" or the workspace) and grouping ("Windows/Source
// Navigator/Group Symbols"). The main window makes one and clears it when
// the solution closes.

#include "framework/docking/studiodockwindow.h"
#include "languageserver/clientinterface.h"

#include <cstdint>

class QTreeWidgetItem;
class SearchBox;
class StudioAction;
class SymbolTreeWidget;

class SourceNavigatorWindow : public StudioDockWindow, public LanguageServer::ClientInterface
{
    Q_OBJECT

public:
    SourceNavigatorWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                          const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~SourceNavigatorWindow() override;

    // "*DockRightTop" in the "Browse" perspective, "DockRightMiddle" in
    // every other.
    QString dockSite(const QString &perspective) const override;

    SymbolTreeWidget *tree() const { return m_tree; }
    SearchBox *searchBox() const { return m_searchBox; }
    StudioAction *goToDefinitionAction() const { return m_goToDefinitionAction; }
    StudioAction *goToDeclarationAction() const { return m_goToDeclarationAction; }
    StudioAction *findReferencesAction() const { return m_findReferencesAction; }
    StudioAction *refreshAction() const { return m_refreshAction; }

public Q_SLOTS:
    // The tree's rows go; its query and pending request stay.
    void clear();
    void currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void refreshed(uint32_t symbols, uint32_t items);
    void scopeChanged();
    void styleChanged();

private:
    void createCommands();
    void createSearchBox();
    void fillStripWithoutDefinition();
    void readScope();
    void readGrouping();

    SymbolTreeWidget *m_tree = nullptr;
    StudioAction *m_goToDefinitionAction = nullptr;
    StudioAction *m_goToDeclarationAction = nullptr;
    StudioAction *m_findReferencesAction = nullptr;
    StudioAction *m_refreshAction = nullptr;
    SearchBox *m_searchBox = nullptr;
};
