#pragma once

// Helpers of the GUI builder tests: loading a definition from a text, and a
// one-line description of what was built into a widget, so that a table row
// can state the whole widget tree.

#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/menutitle.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/widgetstripseparator.h"
#include "support/gui/guihost.h"
#include "widgets/menus/fluentribbon.h"

#include <QBoxLayout>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace guibuildertest {

// A host whose main window has a ribbon, the parent of ribbon panels.
class RibbonHost : public WindowOnlyGuiHost
{
public:
    explicit RibbonHost(QWidget *ribbon) : m_ribbon(ribbon) {}
    QWidget *ribbon() const override { return m_ribbon; }

private:
    QWidget *m_ribbon;
};

inline bool loadDefinitionText(GUIBuilder &builder, const QString &text)
{
    QTemporaryDir directory;
    QFile file(directory.filePath(QStringLiteral("definition.xml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return false;
    file.close();
    return builder.loadDefinition(file.fileName());
}

QString describeWidget(const QWidget *widget);

inline QString describeLayout(const QLayout *layout)
{
    QStringList parts;
    const auto *box = qobject_cast<const QBoxLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->spacerItem()) {
            const int stretch = box ? box->stretch(i) : 0;
            parts.append(stretch > 0 ? QStringLiteral("stretch:%1").arg(stretch)
                                     : QStringLiteral("space:%1").arg(item->sizeHint().width()));
        } else if (item->widget()) {
            parts.append(describeWidget(item->widget()));
        } else if (item->layout()) {
            parts.append(u'{' + describeLayout(item->layout()) + u'}');
        }
    }
    return parts.join(u' ');
}

inline QString describeActions(const QWidget *widget)
{
    QStringList parts;
    for (QAction *action : widget->actions()) {
        if (action->isSeparator()) {
            parts.append(QStringLiteral("-"));
        } else if (action->menu()) {
            parts.append(u'[' + action->text() + QStringLiteral(": ") + describeActions(action->menu()) + u']');
        } else if (auto *shown = qobject_cast<QWidgetAction *>(action); shown && shown->defaultWidget()) {
            parts.append(u'<' + describeWidget(shown->defaultWidget()) + u'>');
        } else {
            parts.append(action->text());
        }
    }
    return parts.join(QStringLiteral(" | "));
}

// Buttons by their text, separators as "sep", strips and panels by their
// layouts, other widgets by class.
inline QString describeWidget(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("null");
    if (const auto *button = qobject_cast<const QToolButton *>(widget))
        return QStringLiteral("button:") + button->text();
    if (qobject_cast<const WidgetStripSeparator *>(widget))
        return widget->isEnabled() ? QStringLiteral("sep") : QStringLiteral("sep(disabled)");
    if (const auto *title = qobject_cast<const MenuTitle *>(widget))
        return QStringLiteral("title:") + title->text();
    if (const auto *strip = qobject_cast<const WidgetStrip *>(widget))
        return QStringLiteral("strip{") + describeLayout(strip->outerLayout()) + u'}';
    if (const auto *panel = qobject_cast<const FluentPanel *>(widget))
        return QStringLiteral("panel:") + panel->titleLabel()->text() + u'{' + describeLayout(panel->columnRow())
             + u'}';
    if (qobject_cast<const MenuWidget *>(widget))
        return QStringLiteral("corner{") + describeLayout(widget->layout()) + u'}';
    return QString::fromLatin1(widget->metaObject()->className());
}

// A menu bar's entries and its corner; a tool bar's or menu's entries; a
// strip's or panel's layout.
inline QString describe(const QWidget *widget)
{
    if (const auto *bar = qobject_cast<const QMenuBar *>(widget)) {
        QString text = describeActions(bar);
        if (QWidget *corner = bar->cornerWidget(Qt::TopRightCorner))
            text += QStringLiteral(" ") + describeWidget(corner);
        return text;
    }
    if (qobject_cast<const QMenu *>(widget) || qobject_cast<const QToolBar *>(widget))
        return describeActions(widget);
    return describeWidget(widget);
}

} // namespace guibuildertest
