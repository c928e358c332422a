#include "framework/guibuilder/guibuilder.h"

#include "framework/documents/codeeditinterface.h"
#include "framework/guibuilder/menutitle.h"
#include "framework/guibuilder/settingchoices.h"
#include "framework/docking/widgetstrip.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/stringprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/diagnosticlog.h"
#include "support/gui/guihost.h"
#include "widgets/menus/qtxmenuitems.h"
#include "widgets/menus/qtxpopupmenu.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/actions/studioaction.h"

#include <QActionGroup>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

namespace guibuilder {

bool &menuBarFlag()
{
    static bool buildingMenuBar = false;
    return buildingMenuBar;
}

bool isPopupMenu(const QMenu *menu)
{
    return qobject_cast<const QTx::PopupMenu *>(menu) != nullptr;
}

// Object -> the popup menu or menu bar it was placed in.
QHash<const QObject *, QPointer<QObject>> &menuParents()
{
    static QHash<const QObject *, QPointer<QObject>> parents;
    return parents;
}

// What an object adds to a menu path: a command's menu text or a menu's
// title, without "&" and "...".
QString menuPathText(const QObject *object)
{
    QString text;
    if (const auto *command = qobject_cast<const StudioAction *>(object))
        text = StudioAction::fillMenuText(command->menuTextTemplate(), command->menuTextArgument());
    else if (const auto *action = qobject_cast<const QAction *>(object))
        text = action->text();
    else if (const auto *menu = qobject_cast<const QMenu *>(object))
        text = menu->windowTitle();
    return text.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
}

} // namespace guibuilder

void GUIBuilder::recordMenuParent(QObject *object, QObject *container)
{
    if (!object || !buildingMenuBar())
        return;
    if (!qobject_cast<QMenu *>(container) && !qobject_cast<QMenuBar *>(container))
        return;
    auto &parents = guibuilder::menuParents();
    if (!parents.contains(object)) {
        QObject::connect(object, &QObject::destroyed,
                         [](QObject *gone) { guibuilder::menuParents().remove(gone); });
    }
    parents.insert(object, container);
}

QString GUIBuilder::menuPath(const QObject *object)
{
    const auto &parents = guibuilder::menuParents();
    if (!object || !parents.contains(object))
        return QString();
    // Walk up to the outermost recorded container; a chain that comes back
    // to an object already seen ends there.
    QStringList texts{guibuilder::menuPathText(object)};
    QList<const QObject *> seen{object};
    for (const QObject *up = parents.value(object).data(); up && !seen.contains(up);
         up = parents.value(up).data()) {
        seen.append(up);
        texts.prepend(guibuilder::menuPathText(up));
    }
    // Empty texts (the menu bar above the top-level menu) add no separator.
    QString path;
    for (const QString &text : std::as_const(texts)) {
        if (!path.isEmpty())
            path += QStringLiteral(" > ");
        path += text;
    }
    return path;
}

bool GUIBuilder::build(QWidget *target, const QString &name)
{
    guibuilder::menuBarFlag() = qobject_cast<QMenuBar *>(target) != nullptr;
    return populate(target, name);
}

bool GUIBuilder::buildingMenuBar()
{
    return guibuilder::menuBarFlag();
}

QMenu *GUIBuilder::itemMenu(int identifier) const
{
    return qobject_cast<QMenu *>(m_itemMenus.value(identifier).data());
}

PropertyValue *GUIBuilder::sliderSetting(const QSlider *slider) const
{
    return m_sliderSettings.value(slider);
}

MenuTitle *GUIBuilder::sliderTitle(const QSlider *slider) const
{
    return m_sliderTitles.value(slider);
}

void GUIBuilder::addSettingToMenu(QMenu *menu, PropertyValue *setting, const QString &title)
{
    const PropertyClass *definition = setting ? setting->propertyClass() : nullptr;
    if (!menu || !definition)
        return;
    switch (definition->type()) {
    case PropertyClass::IntegerRange:
        addSlider(menu, setting, title);
        return;
    case PropertyClass::Boolean:
        if (title.isEmpty()) {
            addBooleanEntry(menu, setting);
            return;
        }
        [[fallthrough]];
    case PropertyClass::Enumeration: {
        addMenuTitle(menu, title);
        auto *environmentValue = dynamic_cast<EnvironmentPropertyValue *>(setting);
        if (QActionGroup *group = settingChoiceGroup(environmentValue))
            menu->addActions(group->actions());
        return;
    }
    default:
        return;
    }
}

void GUIBuilder::addBooleanEntry(QMenu *menu, PropertyValue *setting)
{
    if (!guibuilder::isPopupMenu(menu))
        return;
    const int id = QTx::insertMenuItem(menu, setting->propertyClass()->shortDescription());
    QAction *entry = QTx::menuItemAction(menu, id);
    m_itemSettings.insert(id, setting);
    m_itemMenus.insert(id, menu);
    connect(menu, &QObject::destroyed, this, &GUIBuilder::menuDestroyed, Qt::UniqueConnection);
    entry->setCheckable(true);
    entry->setChecked(setting->booleanValue());
    connect(entry, &QAction::triggered, this, [this, id] { booleanPropertyToggled(id); });
    connect(menu, &QMenu::hovered, this, &GUIBuilder::entryHovered, Qt::UniqueConnection);
}

void GUIBuilder::addSlider(QMenu *menu, PropertyValue *setting, const QString &title)
{
    if (!guibuilder::isPopupMenu(menu))
        return;
    const PropertyClass *definition = setting->propertyClass();
    MenuTitle *titleEntry = addMenuTitle(menu, title);
    auto *strip = new StudioSlider(menu);
    strip->outerLayout()->setContentsMargins(2, 2, 2, 2);
    QSlider *slider = strip->slider();
    slider->setMinimumSize(100, 20);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(definition->minimum(), definition->maximum());
    slider->setPageStep(5);
    slider->setValue(setting->intValue());
    if (titleEntry)
        titleEntry->setValueText(QString::number(slider->value()));
    strip->increaseButton()->setToolTip(QStringLiteral("More threads (better performance)"));
    strip->decreaseButton()->setToolTip(QStringLiteral("Fewer threads (better response)"));
    connect(slider, &QSlider::valueChanged, this, &GUIBuilder::sliderValueChanged);
    connect(slider, &QObject::destroyed, this, &GUIBuilder::sliderDestroyed);
    menu->addAction(new QTx::SingleWidgetAction(strip, menu));
    m_sliderSettings.insert(slider, setting);
    if (titleEntry)
        m_sliderTitles.insert(slider, titleEntry);
}

void GUIBuilder::booleanPropertyToggled(int identifier)
{
    PropertyValue *setting = m_itemSettings.value(identifier);
    if (!setting)
        return;
    const bool inverted = !setting->booleanValue();
    const PropertyClass *definition = setting->propertyClass();
    if ((!definition || definition->type() != PropertyClass::Boolean) && (logMask & LogWarnings))
        logMessage("warning", LogNewline, "PropertyValue::setValue(int): Setting a non-Boolean property");
    setting->setValue(inverted ? 1 : 0);
}

void GUIBuilder::menuStatusText(int identifier)
{
    if (PropertyValue *setting = m_itemSettings.value(identifier))
        guiHost()->showStatusText(setting->description());
}

void GUIBuilder::entryHovered(QAction *entry)
{
    menuStatusText(QTx::menuItemId(entry));
}

void GUIBuilder::sliderValueChanged(int value)
{
    applySliderValue(qobject_cast<QSlider *>(sender()), value);
}

void GUIBuilder::applySliderValue(QSlider *slider, int value)
{
    if (!slider)
        return;
    if (PropertyValue *setting = m_sliderSettings.value(slider)) {
        {
            const QSignalBlocker quiet(slider);
            slider->setValue(value);
        }
        // Storing the value it already holds changes nothing and signals
        // nothing.
        if (setting->intValue() != value)
            setting->setValue(value);
    }
    if (MenuTitle *title = m_sliderTitles.value(slider))
        title->setValueText(QString::number(value));
}

void GUIBuilder::environmentSettingChanged(const QString &key)
{
    for (auto entry = m_itemSettings.cbegin(); entry != m_itemSettings.cend(); ++entry) {
        PropertyValue *setting = entry.value();
        if (!setting->propertyClass() || setting->propertyClass()->name() != key)
            continue;
        if (QAction *action = QTx::menuItemAction(itemMenu(entry.key()), entry.key())) {
            action->setCheckable(true);
            action->setChecked(setting->booleanValue());
        }
    }
    // Sliders follow whatever changed: a change of any setting may come from
    // a reset of all of them.
    const QList<const QObject *> sliders = m_sliderSettings.keys();
    for (const QObject *slider : sliders) {
        auto *widget = const_cast<QSlider *>(static_cast<const QSlider *>(slider));
        applySliderValue(widget, m_sliderSettings.value(slider)->intValue());
    }
}

namespace guibuilder {

// Definitions write line breaks of templates as the two characters "\n".
QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

} // namespace guibuilder

void GUIBuilder::addTemplate(QWidget *target, const QDomElement &element)
{
    QString name = element.attribute(QStringLiteral("name"));
    QString expansion;
    QString key;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("expansion"))
            expansion = child.firstChild().toText().data();
        else if (child.tagName() == QLatin1String("key"))
            key = child.firstChild().toText().data().simplified();
    }
    if (name.isEmpty()) {
        name = expansion;
        name.replace(QStringLiteral("\\n"), QStringLiteral(" ")).replace(u'|', QChar(0x2026));
        name = name.simplified();
    }
    const QString body = guibuilder::withLineFeeds(expansion);
    if (auto *menu = qobject_cast<StudioPopupMenu *>(target)) {
        QString text = name;
        text.replace(u'&', QStringLiteral("&&"));
        if (!key.isEmpty())
            text += QChar(0x21E5) + key;
        const int id = QTx::insertMenuItem(menu, text);
        connect(QTx::menuItemAction(menu, id), &QAction::triggered, this, [this, id] { templateSelected(id); });
        m_templateExpansions.insert(id, body);
    }
    m_templates.append(CodeEditTemplate{key, name, body});
}

void GUIBuilder::templateSelected(int identifier)
{
    const auto found = m_templateExpansions.constFind(identifier);
    if (found == m_templateExpansions.cend())
        return;
    if (CodeEditInterface *editor = guiHost()->activeCodeEditor(1))
        editor->insertTemplateExpansion(*found);
}

void GUIBuilder::sliderDestroyed(QObject *slider)
{
    m_sliderSettings.remove(slider);
    m_sliderTitles.remove(slider);
}

void GUIBuilder::menuDestroyed(QObject *menu)
{
    for (auto entry = m_itemMenus.begin(); entry != m_itemMenus.end();) {
        // A destroyed menu's guard is already null: compare what it held.
        if (entry.value().isNull() || entry.value().data() == menu) {
            m_itemSettings.remove(entry.key());
            entry = m_itemMenus.erase(entry);
        } else {
            ++entry;
        }
    }
}
