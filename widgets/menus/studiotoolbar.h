#pragma once

// A main-window tool bar whose visibility is remembered per perspective: for
// each perspective an environment setting
// "Environment/<title> Toolbar/Perspectives/<perspective>/Show" records
// whether it is shown there. Showing or hiding it by hand records the state
// for the current perspective, except while the main window restores its
// layout; switching perspective (applyPerspective) records nothing.

#include <QHash>
#include <QString>
#include <QToolBar>

#include <memory>

class EnvironmentPropertyValue;
class PropertyClass;

class StudioToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit StudioToolBar(QWidget *parent = nullptr, const char *name = nullptr);
    StudioToolBar(const QString &label, QWidget *parent, const char *name = nullptr);

    // The setting of the perspective, made on first request; the default
    // only counts then. The values stay registered with the environment
    // settings as long as the bar lives.
    EnvironmentPropertyValue *perspectiveSetting(const QString &perspective, bool defaultShown);
    // Shows or hides the bar as the perspective's setting says, recording
    // nothing.
    void applyPerspective(const QString &perspective);

public Q_SLOTS:
    void toolbarVisibilityChanged(bool visible);

private:
    void init(const char *name);

    // The value reads its definition until it is destroyed (and leaves the
    // environment settings then): it goes first.
    struct PerspectiveSetting
    {
        std::unique_ptr<PropertyClass> definition;
        std::unique_ptr<EnvironmentPropertyValue> value;
    };
    QHash<QString, std::shared_ptr<PerspectiveSetting>> m_perspectiveSettings;
};
