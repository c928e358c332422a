#pragma once

// The Properties window: the dock window that shows one set of property
// values at a time under a context name ("project-settings" for the Project
// window's element, "target-properties" for the targets window, ...), by
// category or alphabetically, with a favourites group, a search box, a
// description pane and, for project settings, a configuration chooser.
//
// There is one; the windows that feed it reach it through instance(). A
// list whose deleteWhenReleased flag (PropertyValueList::isOwnedByViewer)
// is set belongs to the window from showProperties or replaceProperties
// until the window lets it go; other lists are only borrowed.

#include "framework/docking/studiodockwindow.h"
#include "properties/propertylistview.h"
#include "widgets/printing/listviewprinter.h"

#include <QString>

#include <functional>
#include <memory>

class ConfigurationComboBox;
class ProjectElement;
class PropertyValueList;
class QSplitter;
class QTextBrowser;
class QToolButton;
class SearchBox;

// The window's list: favourites live in the environment settings.
class PropertiesWindowPropertyListView : public PropertyListView
{
    Q_OBJECT

public:
    explicit PropertiesWindowPropertyListView(QWidget *parent);

    bool favoritesEnabled() const override;
    QStringList favorites() const override;
    void setFavorites(const QStringList &keys) override;
};

class PropertiesWindow : public StudioDockWindow, public ListViewPrinter
{
    Q_OBJECT

public:
    static const QString projectSettingsContext; // "project-settings"

    PropertiesWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                     const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~PropertiesWindow() override;

    // The window alive, or null.
    static PropertiesWindow *instance();

    // "*DockRightBottom" for "Standard", "*DockEditLeft" for "Properties",
    // "DockRightBottom" for any other perspective.
    static QString defaultDockSite(const QString &perspective);
    QString dockSite(const QString &perspective) const override { return defaultDockSite(perspective); }

    // Shows `values` (null: an empty list) under `context` with `title` as
    // the first column's header; `owner` is not used.
    void showProperties(const QString &context, StudioDockWindow *owner, const QString &title,
                        PropertyValueList *values, bool focus);
    // Empties the window when `context` is the one shown.
    void clearProperties(const QString &context);
    // Puts `values` in place of the shown list, updating the rows in place;
    // a null list clears the window.
    void replaceProperties(const QString &context, PropertyValueList *values);
    void selectPropertyKey(const QString &key);
    void setConfigurationElement(ProjectElement *element, const QString &configuration);

    // --- The Project window's "project-settings" context.
    // A fresh list of the shown element's values in a configuration.
    using ValuesSource = std::function<std::unique_ptr<PropertyValueList>(const QString &configuration)>;
    // Shows the element's values for the configuration: fills the chooser
    // and shows the list under "project-settings" with the title; without a
    // list empties the rows and hides the chooser. Then records the element
    // and the configuration (and the source of fresh lists; without one
    // the element's project system makes them).
    void showProjectSettings(ProjectElement *element, const QString &configuration, const QString &title,
                             PropertyValueList *values, ValuesSource source = {});
    // clearProperties("project-settings"), then forgets the element.
    void clearProjectSettings();
    ProjectElement *projectElement() const { return m_projectElement; }
    QString configuration() const { return m_configuration; }
    // When the shown project settings are the element's: the rows show a
    // fresh list for the same configuration (kept as replaceProperties
    // keeps its list).
    void projectElementChanged(ProjectElement *element);

    QString context() const { return m_context; }
    PropertyValueList *propertyValues() const { return m_propertyValues; }
    PropertiesWindowPropertyListView *propertyListView() const { return m_propertyListView; }
    QToolButton *alphabeticButton() const { return m_alphabeticButton; }
    QToolButton *categoryButton() const { return m_categoryButton; }
    QToolButton *favoritesButton() const { return m_favoritesButton; }
    QToolButton *detailsButton() const { return m_detailsButton; }
    QTextBrowser *descriptionView() const { return m_descriptionView; }
    SearchBox *searchBox() const { return m_searchBox; }
    ConfigurationComboBox *configurationComboBox() const { return m_configurationComboBox; }

    // The pane's rich text for a row; names and keys are escaped, the
    // description stays rich text.
    static QString descriptionText(const QTreeWidgetItem *row);

public Q_SLOTS:
    void sortGrouped();
    void sortAlphabetic();
    void enableFavoritesGroup(bool on);
    void showDetails(bool on);
    void environmentSettingChanged(const QString &key);
    void propertySelected(QTreeWidgetItem *row);
    void headerClicked(int section);
    void headerSizeChange(int section, int oldSize, int newSize);
    void redrawProperties();
    void redrawPropertyListProperties(PropertyValueList *values);
    void searchTextChanged();
    void find();
    void configurationChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // The chooser picked a configuration while project settings are shown:
    // the Project window shows its element's settings in it.
    void projectConfigurationChosen(const QString &configuration);

private:
    void buildToolBar();
    void applyDisplayFormat();
    void fillList();
    bool categoryView() const;
    void releaseValues();
    void setDisplayFormat(int choice);
    // The description pane, while "Show Details" asks for it, shows only
    // where the splitter has room for it and for the list's header and a
    // few rows: in a low window (a 1024x768 main window's dock) the pane
    // gives way to the rows, and comes back once the window is higher.
    void fitDescriptionToHeight();

    QString m_context;
    PropertyValueList *m_propertyValues = nullptr;
    PropertiesWindowPropertyListView *m_propertyListView = nullptr;
    QToolButton *m_alphabeticButton = nullptr;
    QToolButton *m_categoryButton = nullptr;
    QToolButton *m_favoritesButton = nullptr;
    QToolButton *m_detailsButton = nullptr;
    QTextBrowser *m_descriptionView = nullptr;
    SearchBox *m_searchBox = nullptr;
    ConfigurationComboBox *m_configurationComboBox = nullptr;
    QSplitter *m_splitter = nullptr;
    bool m_splitterLaidOut = false;
    QString m_configuration;
    ProjectElement *m_projectElement = nullptr;
    ValuesSource m_valuesSource;
};
