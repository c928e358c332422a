/*
 * Keeps one lazily made environment value per perspective in step with the bar's visibility. Qt's
 * visibilityChanged runs toolbarVisibilityChanged, which stores the new state for the host's
 * current perspective; applyPerspective goes the other way and sets the visibility from a stored
 * value. Both get that value from perspectiveSetting.
 */
#include "widgets/menus/studiotoolbar.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"

#include <QLayout>
#include <QSignalBlocker>

StudioToolBar::StudioToolBar(QWidget *parent, const char *name)
    : QToolBar(parent)
{
    init(name);
}

StudioToolBar::StudioToolBar(const QString &label, QWidget *parent, const char *name)
    : QToolBar(label, parent)
{
    init(name);
}

void StudioToolBar::init(const char *name)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    connect(this, &QToolBar::visibilityChanged, this, &StudioToolBar::toolbarVisibilityChanged);
    if (layout()) {
        layout()->setContentsMargins(1, 1, 1, 1);
        layout()->setSpacing(0);
    }
}

EnvironmentPropertyValue *StudioToolBar::perspectiveSetting(const QString &perspective, bool defaultShown)
{
    if (const std::shared_ptr<PerspectiveSetting> setting = m_perspectiveSettings.value(perspective))
        return setting->value.get();
    // The title becomes part of the setting's path here, so it has to be set before the first
    // request: the hash is keyed by perspective alone, and an entry keeps its old path after a
    // title change.
    const QString title = windowTitle();
    auto setting = std::make_shared<PerspectiveSetting>();
    setting->definition = std::make_unique<PropertyClass>(
        QStringLiteral("Environment/%1 Toolbar/Perspectives/%2/Show").arg(title, perspective), QString(),
        QStringLiteral("Perspective Settings"), QStringLiteral("Show ") + title + QStringLiteral(" Toolbar"),
        QStringLiteral("Show or hide the %1 toolbar in the %2 perspective").arg(title, perspective), defaultShown,
        0);
    setting->value = std::make_unique<EnvironmentPropertyValue>(setting->definition.get(), 1);
    m_perspectiveSettings.insert(perspective, setting);
    return setting->value.get();
}

void StudioToolBar::applyPerspective(const QString &perspective)
{
    const bool shown = perspectiveSetting(perspective, false)->booleanValue();
    // Unblocked, visibilityChanged would run toolbarVisibilityChanged, which writes to the host's
    // current perspective, and that need not be the one given here.
    const QSignalBlocker blocker(this);
    setVisible(shown);
}

void StudioToolBar::toolbarVisibilityChanged(bool visible)
{
    if (guiHost()->restoringLayout())
        return;
    perspectiveSetting(guiHost()->currentPerspective(), false)->setValue(visible ? 1 : 0);
}
