#pragma once

// The first page of the package manager, "Select Packages": a search field,
// the refresh button and the display options above the package list, and
// below it a pane that describes the selected package or gives totals (or,
// when no package list could be had, says why).

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class PackageListView;
class PackageSystem;
class QAction;
class SearchBox;
class StudioPopupMenu;
class StudioToolButton;
class StyledHtmlPane;
class WidgetStrip;
class DropdownAction;

class PackageManagerPackagesWidget : public QWidget
{
    Q_OBJECT

public:
    // Display option ids; 0, 1 and 2 are the package status values.
    enum Option { DisplayNotInstalled = 0, DisplayInstalled = 1, DisplayUpdates = 2, DisplayAll = 10,
                  IncludeLegacy = 11 };

    // Takes the list as its child.
    PackageManagerPackagesWidget(PackageSystem &system, PackageListView *list, QWidget *parent = nullptr);
    ~PackageManagerPackagesWidget() override;

    PackageListView *packageList() const { return m_list; }
    SearchBox *searchBox() const { return m_searchBox; }
    StudioToolButton *refreshButton() const { return m_refreshButton; }
    StudioPopupMenu *optionsMenu() const { return m_optionsMenu; }
    StyledHtmlPane *infoPane() const { return m_infoPane; }
    // The entry of an option id; none for an unknown id.
    QAction *optionAction(int id) const;
    // The last text given to the pane.
    QString paneHtml() const { return m_paneHtml; }

    void setFilterText(const QString &text);
    void setStatusFilter(int status);
    void clearStatusFilter();
    void setClickAction(int action);
    void presetActions(int action, const QStringList &names);

public Q_SLOTS:
    void refresh();
    void setOptionMenu(int id);
    void selectionChanged();
    void optionMenuSelected(int id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildToolStrip();
    void buildOptionsMenu();
    void showEmptyListWarning();
    void setPaneHtml(const QString &html);

    PackageSystem &m_system;
    WidgetStrip *m_toolStrip = nullptr;
    SearchBox *m_searchBox = nullptr;
    StudioToolButton *m_refreshButton = nullptr;
    StudioPopupMenu *m_optionsMenu = nullptr;
    DropdownAction *m_optionsAction = nullptr;
    PackageListView *m_list = nullptr;
    StyledHtmlPane *m_infoPane = nullptr;
    QString m_paneHtml;
    bool m_focusGiven = false;
};
