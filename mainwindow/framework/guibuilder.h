#pragma once

// The builder of menus, tool bars, strips and panels from the GUI
// definition. So far it carries the entries that put environment settings
// into menus and keep behaviour after building: a Boolean setting as a
// checkable entry that toggles it and shows its description in the status
// bar while highlighted, a setting with choices as a group of exclusive
// entries, an integer-range setting as a slider whose moves store the value.
// Filling a widget from a named definition (`populate`) arrives with the GUI
// definition reader; until then no definition exists.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class MenuTitle;
class QAction;
class PropertyValue;
class QMenu;
class QSlider;
class QWidget;

class GUIBuilder : public QObject
{
    Q_OBJECT

public:
    explicit GUIBuilder(QObject *parent = nullptr);
    ~GUIBuilder() override;

    // The GUI string of `key`: null when the key is not defined, empty (not
    // null) when it is defined as empty.
    static QString string(const QString &key);

    // Records whether `target` is a menu bar (the flag stays until the next
    // call), then fills it from the definition `name`; whether that exists.
    bool build(QWidget *target, const QString &name);
    // Fills `target` from the definition `name`; whether that exists.
    bool populate(QWidget *target, const QString &name);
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

public Q_SLOTS:
    // Inverts the Boolean setting of the entry; unknown numbers do nothing.
    void booleanPropertyToggled(int identifier);
    // Shows the description of the entry's setting in the status bar.
    void menuStatusText(int identifier);
    // Stores the sending slider's value in its setting.
    void sliderValueChanged(int value);
    // Drops the records of the entries of that menu.
    void menuDestroyed(QObject *menu);

private:
    void addBooleanEntry(QMenu *menu, PropertyValue *setting);
    void addSlider(QMenu *menu, PropertyValue *setting, const QString &title);
    void entryHovered(QAction *entry);
    void sliderDestroyed(QObject *slider);

    QMap<int, PropertyValue *> m_itemSettings;
    QMap<int, QPointer<QObject>> m_itemMenus; // the menus
    QMap<const QObject *, PropertyValue *> m_sliderSettings;
    QMap<const QObject *, MenuTitle *> m_sliderTitles;
};
