// Filling menu bars, popup menus, tool bars, widget strips and ribbon panels
// from the definitions of the GUI definition document.

#include "framework/guibuilder/guibuilder.h"

#include "icons/iconregistry.h"
#include "framework/guibuilder/dropdownaction.h"
#include "framework/guibuilder/menutitle.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/widgetstripseparator.h"
#include "settings/environment/environmentsettings.h"
#include "support/diagnosticlog.h"
#include "support/gui/guihost.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/actions/multiaction.h"
#include "widgets/menus/qtxmenuitems.h"
#include "widgets/menus/qtxpopupmenu.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbar.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QBoxLayout>
#include <QDomElement>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QToolBar>

namespace guibuilderpopulate {

const QString logPrefix = QStringLiteral("GUIBuilder::iterateAndPopulate(): ");

void logError(const QString &text)
{
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "%s", text.toUtf8().constData());
}

void logWarning(const QString &text)
{
    if (logMask & LogWarnings)
        logMessage("warning", LogNewline, "%s", text.toUtf8().constData());
}

// Elements deeper than this are not built: the recursion follows the
// document's nesting.
constexpr int maximumNesting = 200;

bool isPopupMenu(const QWidget *widget)
{
    return qobject_cast<const QTx::PopupMenu *>(widget) != nullptr;
}

bool isYes(const QString &text)
{
    return text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

QString attribute(const QDomElement &element, const char *name)
{
    return element.attribute(QString::fromLatin1(name));
}

QPointer<QMenu> &sourceControlMenu()
{
    static QPointer<QMenu> menu;
    return menu;
}

} // namespace guibuilderpopulate

namespace gbp = guibuilderpopulate;

// One build: the builder, the depth and the count of elements visited.
class GUIBuilder::Population
{
public:
    explicit Population(GUIBuilder &builder) : m_builder(builder) {}

    void build(QWidget *target, QDomNode node);
    bool populate(QWidget *target, const QString &name);

private:
    bool element(QWidget *target, const QDomElement &element);
    void children(QWidget *target, const QDomElement &element) { build(target, element.firstChild()); }
    void option(QWidget *target, const QDomElement &element);
    void property(QWidget *target, const QDomElement &element);
    void panel(const QDomElement &element);
    void menu(QWidget *target, const QDomElement &element);
    void dropdown(QWidget *target, const QDomElement &element);
    void item(QWidget *target, const QDomElement &element);
    QObject *multiCommand(QWidget *target, const QStringList &parts);
    void placeAction(QWidget *target, QAction *action, const QDomElement &element);
    void placeWidget(QWidget *target, QWidget *widget, const QDomElement &element);
    void stretch(QWidget *target);
    void space(QWidget *target, const QDomElement &element);
    void strip(QWidget *target, const QDomElement &element);
    void panelLayout(QWidget *target, const QDomElement &element, bool column);
    void separator(QWidget *target);
    void tip(QWidget *target, const QDomElement &element);

    GUIBuilder &m_builder;
    int m_depth = 0;
    int m_elements = 0;
    bool m_stopped = false;
};

bool GUIBuilder::populate(QWidget *target, const QString &name)
{
    Population population(*this);
    return population.populate(target, name);
}

void GUIBuilder::iterateAndPopulate(QWidget *target, QDomNode first)
{
    Population population(*this);
    population.build(target, first);
}

bool GUIBuilder::Population::populate(QWidget *target, const QString &name)
{
    const QDomElement definition = m_builder.findDefinition(name);
    if (!target)
        return !definition.isNull();
    if (definition.hasAttribute(QStringLiteral("caption")))
        target->setWindowTitle(gbp::attribute(definition, "caption"));
    auto *toolBar = qobject_cast<StudioToolBar *>(target);
    if (toolBar && definition.hasAttribute(QStringLiteral("perspectives"))) {
        const QStringList perspectives =
            gbp::attribute(definition, "perspectives").split(u',', Qt::SkipEmptyParts);
        for (const QString &perspective : perspectives)
            toolBar->perspectiveSetting(perspective, true);
    }
    if (!definition.isNull()) {
        m_builder.m_populating.append(name);
        build(target, definition.firstChild());
        m_builder.m_populating.removeLast();
    }
    if (toolBar)
        toolBar->addWidget(new ToolBarDecoration(toolBar));
    return !definition.isNull();
}

void GUIBuilder::Population::build(QWidget *target, QDomNode node)
{
    if (m_depth >= gbp::maximumNesting) {
        gbp::logError(gbp::logPrefix + QStringLiteral("definition nested too deeply"));
        return;
    }
    ++m_depth;
    for (; !node.isNull() && !m_stopped; node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        if (++m_elements > m_builder.m_buildLimit) {
            gbp::logError(gbp::logPrefix + QStringLiteral("definition too large, building stopped"));
            m_stopped = true;
            break;
        }
        element(target, node.toElement());
    }
    --m_depth;
}

bool GUIBuilder::Population::element(QWidget *target, const QDomElement &element)
{
    const QString tag = element.tagName();
    auto *strip = qobject_cast<WidgetStrip *>(target);
    auto *panel = qobject_cast<FluentPanel *>(target);
    if (tag == QLatin1String("option"))
        option(target, element);
    else if (tag == QLatin1String("property"))
        property(target, element);
    else if (tag == QLatin1String("panel"))
        this->panel(element);
    else if (tag == QLatin1String("menu"))
        menu(target, element);
    else if (tag == QLatin1String("dropdown"))
        dropdown(target, element);
    else if (tag == QLatin1String("item"))
        item(target, element);
    else if (tag == QLatin1String("stretch"))
        stretch(target);
    else if (tag == QLatin1String("space"))
        space(target, element);
    else if (tag == QLatin1String("split")) {
        if (strip)
            strip->newRow();
    } else if (tag == QLatin1String("strip"))
        this->strip(target, element);
    else if (tag == QLatin1String("stack") || tag == QLatin1String("group")) {
        if (panel)
            panelLayout(target, element, tag == QLatin1String("stack"));
    } else if (tag == QLatin1String("separator"))
        separator(target);
    else if (tag == QLatin1String("tip"))
        tip(target, element);
    else if (tag == QLatin1String("title")) {
        if (qobject_cast<StudioPopupMenu *>(target))
            static_cast<QMenu *>(target)->addSeparator();
    } else if (tag == QLatin1String("placeholder")) {
        if (qobject_cast<StudioPopupMenu *>(target))
            QTx::insertMenuItem(static_cast<QMenu *>(target), gbp::attribute(element, "caption"));
    } else if (tag == QLatin1String("template"))
        m_builder.addTemplate(target, element);
    else if (!tag.startsWith(u'x'))
        gbp::logError(gbp::logPrefix + QStringLiteral("bad tag name <") + tag + u'>');
    return true;
}

void GUIBuilder::Population::option(QWidget *target, const QDomElement &element)
{
    auto *menu = new StudioPopupMenu(target);
    // The drop-down lives as long as its menu, which its buttons show.
    auto *action = new DropdownAction(menu, menu, nullptr, false, true, 1);
    action->setText(QStringLiteral("Options"));
    action->setIconSet(*optionsIcon());
    action->addTo(target);
    children(menu, element);
}

void GUIBuilder::Population::property(QWidget *target, const QDomElement &element)
{
    PropertyValue *setting = environmentSettings ? environmentSettings->propertyValue(gbp::attribute(element, "key"))
                                                 : nullptr;
    if (setting)
        m_builder.addSettingToMenu(qobject_cast<QMenu *>(target), setting, gbp::attribute(element, "title"));
}

void GUIBuilder::Population::panel(const QDomElement &element)
{
    QWidget *ribbon = guiHost()->ribbon();
    if (!ribbon)
        return;
    auto *panel = new FluentPanel(gbp::attribute(element, "caption"), ribbon);
    children(panel, element);
}

void GUIBuilder::Population::menu(QWidget *target, const QDomElement &element)
{
    const QString name = gbp::attribute(element, "name");
    QMenu *menu = nullptr;
    bool made = false;
    if (element.hasAttribute(QStringLiteral("name"))) {
        if (QObject *found = lookupWidget(name)) {
            menu = qobject_cast<QTx::PopupMenu *>(found);
            if (!menu) {
                gbp::logError(gbp::logPrefix + name + QStringLiteral(" used in <menu>, but isn't a menu."));
                return;
            }
            children(menu, element);
        } else {
            if (m_builder.m_populating.contains(name)) {
                gbp::logError(gbp::logPrefix + QStringLiteral("recursive definition <") + name + u'>');
                return;
            }
            auto *popup = new StudioPopupMenu(target, name.toUtf8().constData());
            if (name == QLatin1String("FileVCSMenu"))
                guibuilderpopulate::sourceControlMenu() = popup;
            menu = popup;
            made = true;
            populate(menu, name);
        }
    } else {
        menu = new StudioPopupMenu(target);
        made = true;
        children(menu, element);
    }
    if (made && menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    const QString caption =
        element.hasAttribute(QStringLiteral("caption")) ? gbp::attribute(element, "caption") : menu->windowTitle();
    if (made)
        menu->setWindowTitle(caption);
    if (caption.isEmpty()) {
        gbp::logWarning(QStringLiteral("Empty menu caption"));
        return;
    }
    menu->setTitle(caption);
    if (auto *bar = qobject_cast<QMenuBar *>(target))
        bar->addMenu(menu);
    else if (gbp::isPopupMenu(target))
        static_cast<QMenu *>(target)->addMenu(menu);
    else {
        gbp::logError(gbp::logPrefix + QStringLiteral("adding a menu to widget '%1' which isn't a popup menu nor menu bar ")
                                 .arg(target->objectName()));
        return;
    }
    recordMenuParent(menu, target);
}

void GUIBuilder::Population::dropdown(QWidget *target, const QDomElement &element)
{
    if (!element.hasAttribute(QStringLiteral("action"))) {
        gbp::logWarning(gbp::logPrefix + QStringLiteral("dropdown without action name."));
        return;
    }
    if (!element.hasAttribute(QStringLiteral("menu"))) {
        gbp::logWarning(gbp::logPrefix + QStringLiteral("dropdown without menu name."));
        return;
    }
    if (!qobject_cast<QToolBar *>(target) && !qobject_cast<WidgetStrip *>(target)) {
        gbp::logWarning(gbp::logPrefix + QStringLiteral("dropdown not on toolbar or widget strip."));
        return;
    }
    const QString actionName = gbp::attribute(element, "action");
    auto *named = qobject_cast<QAction *>(lookupWidget(actionName));
    if (!named) {
        gbp::logError(gbp::logPrefix + QStringLiteral("dropdown action ") + actionName
                 + QStringLiteral(" isn't an action or doesn't exist."));
        return;
    }
    const QString menuName = gbp::attribute(element, "menu");
    QMenu *menu = nullptr;
    if (QObject *found = lookupWidget(menuName)) {
        menu = qobject_cast<QTx::PopupMenu *>(found);
        if (!menu) {
            gbp::logError(gbp::logPrefix + QStringLiteral("dropdown menu ") + menuName + QStringLiteral(" isn't a menu."));
            return;
        }
    } else {
        if (m_builder.m_populating.contains(menuName)) {
            gbp::logError(gbp::logPrefix + QStringLiteral("recursive definition <") + menuName + u'>');
            return;
        }
        menu = new StudioPopupMenu(target);
        populate(menu, menuName);
    }
    const QByteArray name = gbp::attribute(element, "name").toUtf8();
    auto *action = new DropdownAction(gbp::attribute(element, "text"), named->icon(), gbp::attribute(element, "menutext"),
                                      QKeySequence(), target, menu, name.isEmpty() ? nullptr : name.constData(),
                                      false, 0);
    if (element.hasAttribute(QStringLiteral("statustip")))
        action->setStatusTip(gbp::attribute(element, "statustip"));
    if (element.hasAttribute(QStringLiteral("whatsthis")))
        action->setWhatsThis(gbp::attribute(element, "whatsthis"));
    action->addTo(target);
    // The button runs the named command; its arrow opens the menu.
    if (auto *command = qobject_cast<StudioAction *>(named))
        connect(action, &StudioAction::activated, command, &StudioAction::activated);
    else
        connect(action, &StudioAction::activated, named, &QAction::trigger);
}

void GUIBuilder::Population::item(QWidget *target, const QDomElement &element)
{
    if (!element.hasAttribute(QStringLiteral("name")))
        gbp::logWarning(gbp::logPrefix + QStringLiteral("object without attribute name."));
    const QString name = gbp::attribute(element, "name");
    const QStringList parts = name.split(u',', Qt::SkipEmptyParts);
    QObject *object = nullptr;
    if (parts.size() < 2) {
        object = lookupWidget(name);
        if (!object) {
            gbp::logError(gbp::logPrefix + QStringLiteral("object ") + name + QStringLiteral(" isn't in the dictionary."));
            return;
        }
    } else {
        object = multiCommand(target, parts);
    }
    if (auto *action = qobject_cast<QAction *>(object))
        placeAction(target, action, element);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        placeWidget(target, widget, element);
}

QObject *GUIBuilder::Population::multiCommand(QWidget *target, const QStringList &parts)
{
    // Owned by the main window, or by the widget built when there is none.
    QWidget *owner = guiHost()->mainWindow();
    auto *multi = new MultiAction(owner ? owner : target, nullptr);
    for (QString part : parts) {
        const bool preferred = part.startsWith(u'*');
        if (preferred)
            part.remove(0, 1);
        auto *member = qobject_cast<StudioAction *>(lookupWidget(part));
        if (!member)
            gbp::logError(gbp::logPrefix + QStringLiteral("studio action ") + part + QStringLiteral(" isn't in the dictionary."));
        else
            multi->addAction(member);
        if (preferred)
            multi->setPreferredAction(member);
    }
    return multi;
}

void GUIBuilder::Population::placeAction(QWidget *target, QAction *action, const QDomElement &element)
{
    auto *command = qobject_cast<StudioAction *>(action);
    if (command && gbp::isYes(gbp::attribute(element, "label"))) {
        QToolButton *button = command->createToolButton(target, gbp::isYes(gbp::attribute(element, "big")));
        auto *studioButton = qobject_cast<StudioToolButton *>(button);
        if (studioButton && element.hasChildNodes()) {
            auto *menu = qobject_cast<StudioPopupMenu *>(studioButton->menu());
            if (!menu) {
                menu = new StudioPopupMenu(studioButton);
                studioButton->setMenu(menu);
                studioButton->setPopupMode(QToolButton::MenuButtonPopup);
            }
            // The entries are the commands themselves: the menu hides their
            // key texts and leaves their keys alone.
            menu->setKeepShortcuts(false);
            children(menu, element);
        }
    } else if (command) {
        command->addTo(target);
    } else if (qobject_cast<QMenu *>(target) || qobject_cast<QToolBar *>(target)
               || qobject_cast<QMenuBar *>(target)) {
        target->addAction(action);
    }
    recordMenuParent(action, target);
}

void GUIBuilder::Population::placeWidget(QWidget *target, QWidget *widget, const QDomElement &element)
{
    // Moving a widget into itself or into its own child would make a cycle
    // of parents.
    if (widget == target || widget->isAncestorOf(target)) {
        gbp::logError(gbp::logPrefix + QStringLiteral("object ") + gbp::attribute(element, "name")
                 + QStringLiteral(" can't be placed inside itself."));
        return;
    }
    if (gbp::isPopupMenu(target)) {
        target->addAction(new QTx::SingleWidgetAction(widget, target));
    } else if (auto *bar = qobject_cast<QMenuBar *>(target)) {
        placeInMenuBarCorner(bar, widget);
    } else if (auto *toolBar = qobject_cast<QToolBar *>(target)) {
        const QSize size = widget->size();
        widget->setParent(toolBar, widget->windowFlags() & ~Qt::WindowType_Mask);
        widget->resize(size);
        const QString stretchable = gbp::attribute(element, "stretchable");
        if (stretchable == QLatin1String("true") || stretchable == QLatin1String("yes"))
            widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());
        widget->setBackgroundRole(toolBar->backgroundRole());
        widget->setAutoFillBackground(true);
        toolBar->addWidget(widget);
        widget->show();
    } else if (auto *strip = qobject_cast<WidgetStrip *>(target)) {
        widget->setParent(strip);
        widget->show();
        strip->rowLayout()->addWidget(widget, gbp::attribute(element, "stretch").toInt());
    } else {
        gbp::logError(gbp::logPrefix
                 + QStringLiteral("adding a widget to an object which isn't a popup menu, menu bar, nor toolbar."));
    }
}

void GUIBuilder::Population::stretch(QWidget *target)
{
    if (auto *strip = qobject_cast<WidgetStrip *>(target))
        strip->rowLayout()->addStretch(100);
    else
        gbp::logError(gbp::logPrefix + QStringLiteral("bad widget for stretch"));
}

void GUIBuilder::Population::space(QWidget *target, const QDomElement &element)
{
    auto *strip = qobject_cast<WidgetStrip *>(target);
    auto *bar = qobject_cast<QMenuBar *>(target);
    if (!strip && !bar) {
        gbp::logError(gbp::logPrefix + QStringLiteral("bad widget for space"));
        return;
    }
    bool ok = false;
    const int width = gbp::attribute(element, "width").toInt(&ok, 10);
    if (!ok || width < 1 || width > 100)
        return;
    if (strip) {
        strip->rowLayout()->addSpacing(width);
        return;
    }
    auto *gap = new QLabel(bar);
    gap->setIndent(0);
    gap->setMargin(0);
    gap->setFixedWidth(width);
    placeInMenuBarCorner(bar, gap);
}

void GUIBuilder::Population::strip(QWidget *target, const QDomElement &element)
{
    if (!gbp::isPopupMenu(target))
        return;
    auto *strip = new WidgetStrip(target);
    target->addAction(new QTx::SingleWidgetAction(strip, target));
    children(strip, element);
}

void GUIBuilder::Population::panelLayout(QWidget *target, const QDomElement &element, bool column)
{
    auto *panel = static_cast<FluentPanel *>(target);
    if (column)
        panel->newStack();
    else
        panel->newGroup();
    children(panel, element);
}

void GUIBuilder::Population::separator(QWidget *target)
{
    if (auto *panel = qobject_cast<FluentPanel *>(target))
        panel->newGroup();
    else if (gbp::isPopupMenu(target))
        static_cast<QMenu *>(target)->addSeparator();
    else if (auto *toolBar = qobject_cast<QToolBar *>(target))
        toolBar->addSeparator();
    else if (auto *strip = qobject_cast<WidgetStrip *>(target))
        strip->addSeparator();
    else if (auto *bar = qobject_cast<QMenuBar *>(target)) {
        auto *divider = new WidgetStripSeparator(bar);
        divider->setEnabled(false);
        divider->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        // A menu bar draws no widget of a widget action: like command
        // buttons, the divider shows in the corner, in definition order.
        holdInMenuBarCorner(bar, divider);
    } else {
        gbp::logError(gbp::logPrefix + QStringLiteral("bad widget for separator"));
    }
}

void GUIBuilder::Population::tip(QWidget *target, const QDomElement &element)
{
    auto *menu = qobject_cast<StudioPopupMenu *>(target);
    if (!menu)
        return;
    auto *label = new TextIconLabel(menu);
    label->setText(0, gbp::attribute(element, "text"));
    label->setPixmap(0, menu->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    menu->insertItem(label, -1);
}

QMenu *GUIBuilder::sourceControlFileMenu()
{
    return guibuilderpopulate::sourceControlMenu().data();
}

ToolBarDecoration::ToolBarDecoration(QToolBar *bar)
    : QWidget(bar)
{
    setFixedWidth(3);
    setBackgroundRole(bar->backgroundRole());
    setAutoFillBackground(true);
}
