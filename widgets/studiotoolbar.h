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

class EnvironmentPropertyValue;

class StudioToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit StudioToolBar(QWidget *parent = nullptr, const char *name = nullptr);
    StudioToolBar(const QString &label, QWidget *parent, const char *name = nullptr);

    // The setting of the perspective, made on first request; the default
    // only counts then. The values stay registered with the environment
    // settings for the life of the process.
    EnvironmentPropertyValue *perspectiveSetting(const QString &perspective, bool defaultShown);
    // Shows or hides the bar as the perspective's setting says, recording
    // nothing.
    void applyPerspective(const QString &perspective);

public Q_SLOTS:
    void toolbarVisibilityChanged(bool visible);

private:
    void init(const char *name);

    QHash<QString, EnvironmentPropertyValue *> m_perspectiveSettings;
};
