#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class SourceCodeControlSystem;
class StudioSourceControlUi;
class StudioWindow;

// The main window's share of source control: it makes the process's one
// SourceCodeControlSystem over the installation's provider list, reads and
// loads the providers (before any solution can open), publishes the
// system, hands every changed "Environment/Source Code Control/" setting to
// it, installs the window's StudioSourceControlUi, and offers the current
// provider's extra commands at the end of the source-control file menu.
// Its destruction withdraws all of that.
class StudioSourceControl : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *settingsPrefix = "Environment/Source Code Control/";

    explicit StudioSourceControl(StudioWindow *window);
    ~StudioSourceControl() override;

    SourceCodeControlSystem *system() const { return m_system.get(); }
    StudioSourceControlUi *ui() const { return m_ui.get(); }

    // Fills `menu` with the extra commands each time it is about to show;
    // the menu-bar builder calls it once it made the source-control menu.
    void attachMenu(QMenu *menu);
    // The extra-command items inserted last that still exist, in the
    // provider's order.
    QList<QAction *> extraItems() const;
    // The extra command chosen last; empty when none.
    QString selectedExtraCommand() const { return m_selectedExtraCommand; }

public Q_SLOTS:
    // Replaces the extra items of the menu by the current provider's extra
    // commands; without a current provider nothing changes.
    void sourceControlMenuAboutToShow();
    // Selects the extra command of that position (the provider is asked
    // again); an id out of range clears the selection.
    void activatedExtraCommand(int id);
    // Runs the selected extra command.
    void runExtraCommand();

private:
    void settingChanged(const QString &key);
    // Deletes the items inserted last (those the menu still holds).
    void removeExtraItems();

    std::unique_ptr<SourceCodeControlSystem> m_system;
    std::unique_ptr<StudioSourceControlUi> m_ui;
    QPointer<QMenu> m_menu;
    QList<QPointer<QAction>> m_extraItems;
    QString m_selectedExtraCommand;
};
