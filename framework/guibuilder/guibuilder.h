#pragma once

// The builder of menus, tool bars, strips and ribbon panels from the GUI
// definition, and the keeper of the GUI text store.
//
// A definition file is preprocessed, extended by the installation
// configuration's message schemes, menus, dialogs and windows, and its first
// message scheme fills the text store ("<item name>.<child tag>"). Widgets
// are filled from named definitions ("define..." elements); commands, menus
// and widgets are not made here but found by name in the process-wide
// dictionary. Problems in a definition go to the diagnostic log and cost only
// the element concerned.
//
// Entries that keep behaviour after building: a Boolean setting as a
// checkable entry, a setting with choices as a group of exclusive entries, an
// integer-range setting as a slider with a title showing its value, and code
// templates that insert their expansion into the active code editor.

#include "framework/guibuilder/codeedittemplate.h"
#include "project/stringprovider.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class MacroTable;
class MenuTitle;
class QAction;
class PropertyValue;
class QMenu;
class QSlider;
class QToolBar;
class XmlPP;

class GUIBuilder : public QObject
{
    Q_OBJECT

public:
    // Preprocesses with `macros` (not owned; a process-wide table when null).
    // The builder becomes the process-wide one and installs a new text
    // provider that answers from the process-wide builder's store.
    explicit GUIBuilder(MacroTable *macros = nullptr);
    ~GUIBuilder() override;

    // The process-wide builder: the newest one that still lives, or null.
    static GUIBuilder *instance();

    // The GUI string of `key` from the installed text provider: null when
    // the key is not defined, empty (not null) when it is defined as empty.
    static QString string(const QString &key);
    // The text this builder stores under `key`, null when none.
    QString storedText(const QString &key) const { return m_texts.value(key); }
    const QMap<QString, QString> &texts() const { return m_texts; }

    // Loads a definition file (replacing the document), merges the
    // installation configuration into it and fills the text store from the
    // first message scheme. False, and no text stored, when the file cannot
    // be read or parsed; `error`, when given, then names the file and says
    // why (with the line for a parse failure).
    bool loadDefinition(const QString &path, QString *error = nullptr);
    // Stores the ".key" and ".alt" texts (any child, unexpanded) of a key
    // scheme file's items; the document is not touched.
    bool loadKeyScheme(const QString &path);
    // The definition document (after the merge).
    const QDomDocument &document() const;

    // The named-object dictionary.
    static QObject *lookupWidget(const QString &name);
    static void registerWidget(QObject *object, const QString &name);

    // The non-empty "name" attributes of all elements with the tag, in
    // document order.
    QStringList definitionNames(const QString &tag) const;
    QStringList toolBarNames() const { return definitionNames(QStringLiteral("definetoolbar")); }

    // Records whether `target` is a menu bar (the flag stays until the next
    // call), then fills it from the definition `name`; whether that exists.
    bool build(QWidget *target, const QString &name);
    // Fills `target` from the definition `name`; whether that exists.
    bool populate(QWidget *target, const QString &name);
    // The number of elements one build visits at most (definitions that
    // name each other twice over multiply); past it building stops with an
    // error.
    void setBuildLimit(int elements) { m_buildLimit = elements; }
    static constexpr int defaultBuildLimit = 20000;
    // Builds `first` and its following siblings into `target`.
    void iterateAndPopulate(QWidget *target, QDomNode first);
    // The popup menu last built under the name "FileVCSMenu", or null.
    static QMenu *sourceControlFileMenu();
    // Whether the target of the last `build` was a menu bar.
    static bool buildingMenuBar();

    // The menu-parent map, process-wide: while the last `build` was into a
    // menu bar, a command or menu placed in a popup menu or a menu bar is
    // recorded with that container as its parent. Other containers, and
    // any placing while the flag is clear, record nothing. An entry goes
    // when its object is destroyed.
    static void recordMenuParent(QObject *object, QObject *container);
    // The menu texts from the top-level menu down to `object`, joined by
    // " > ", each without "&" and "..."; empty for an object never recorded.
    static QString menuPath(const QObject *object);

    // Adds the entries of one setting to `menu`, by the kind of its
    // definition; `title` (optional) heads choices and sliders. Entries other
    // than choice groups are made only in the Qt 3 popup menu.
    void addSettingToMenu(QMenu *menu, PropertyValue *setting, const QString &title);

    // The records: the setting and menu of a Boolean entry, the setting and
    // title of a slider; null when there is none.
    PropertyValue *itemSetting(int identifier) const { return m_itemSettings.value(identifier); }
    QMenu *itemMenu(int identifier) const;
    PropertyValue *sliderSetting(const QSlider *slider) const;
    MenuTitle *sliderTitle(const QSlider *slider) const;
    // Sets the slider (signals blocked) and its setting to `value` and shows
    // it in the slider's title.
    void applySliderValue(QSlider *slider, int value);

    // Every code template of the definitions built so far, also those built
    // into widgets other than menus; the code editor offers them.
    const QList<CodeEditTemplate> &codeTemplates() const { return m_templates; }
    // The same list to fill by hand (tests, definitions made in code).
    QList<CodeEditTemplate> &codeTemplates() { return m_templates; }
    // The expansion an entry inserts; null for an entry of no template.
    QString templateExpansion(int identifier) const { return m_templateExpansions.value(identifier); }

    // The external tools and web search commands of the definition, made
    // through the host and appended in document order (the host's stand-in
    // makes none). Their item texts are stored first, two levels deep.
    void createTools(QList<QAction *> &tools);
    void createSearchProviders(QList<QAction *> &commands);
    // A web-page dock window per "window" element, through the host.
    void createWindows();
    // The opening command of every "dialog" element, registered with the
    // dialog factory.
    void createDialogs();

public Q_SLOTS:
    // Inverts the Boolean setting of the entry; unknown numbers do nothing.
    void booleanPropertyToggled(int identifier);
    // Shows the description of the entry's setting in the status bar.
    void menuStatusText(int identifier);
    // Stores the sending slider's value in its setting.
    void sliderValueChanged(int value);
    // Drops the records of the entries of that menu.
    void menuDestroyed(QObject *menu);
    // Brings the entries of the setting `key` and every slider in line with
    // the settings.
    void environmentSettingChanged(const QString &key);
    // Inserts the entry's expansion into the active code editor.
    void templateSelected(int identifier);

private:
    class Population;
    friend class Population;

    void storeItemTexts(const QDomElement &item, bool thirdLevel);
    void addTemplate(QWidget *target, const QDomElement &element);
    QDomElement findDefinition(const QString &name) const;
    void addBooleanEntry(QMenu *menu, PropertyValue *setting);
    void addSlider(QMenu *menu, PropertyValue *setting, const QString &title);
    void entryHovered(QAction *entry);
    void sliderDestroyed(QObject *slider);

    MacroTable *m_macros;
    std::unique_ptr<XmlPP> m_preprocessor;
    QMap<QString, QString> m_texts;
    QMap<int, PropertyValue *> m_itemSettings;
    QMap<int, QPointer<QObject>> m_itemMenus; // the menus
    QMap<const QObject *, PropertyValue *> m_sliderSettings;
    QMap<const QObject *, MenuTitle *> m_sliderTitles;
    QMap<int, QString> m_templateExpansions;
    QList<CodeEditTemplate> m_templates;
    QStringList m_populating; // definitions being built, innermost last
    int m_buildLimit = defaultBuildLimit;
};

// The end of a tool bar built from a definition: a 3-pixel wide plain widget
// in the bar's background.
class ToolBarDecoration : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBarDecoration(QToolBar *bar);
};

// The process-wide text provider over the process-wide builder's store: the
// null text while there is no builder.
class GUIStringProvider : public StringProvider
{
public:
    QString string(const QString &key) const override;
};

// The icon named by a definition text: a registry name (no suffix), an SVG
// file drawn at every size, or another image file; the empty icon for an
// unknown name.
class QIcon;
QIcon iconFromText(const QString &text);
// The text without leading and trailing blanks and line feeds (tabs and
// carriage returns stay).
QString trimBlanks(const QString &text);
