#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class StudioWindow;

// The commands that look after the environment rather than a solution: the
// options dialog (whole, or at the text editor's page), a new file
// comparison, restoring the default options or window settings and removing
// all user data (each confirmed, each ending with the IDE restarting or
// shutting down), and the status-bar slots for notes and warnings.
//
// The restart step sets the restart-requested flag and asks the
// application to quit its event loop; the program that runs the loop
// starts the IDE again when the flag is set (studioRestartRequested).
//
// A child of the window, reached through StudioMaintenance::of(window);
// its slots are found on it by name.
class StudioMaintenance : public QObject
{
    Q_OBJECT
public:
    explicit StudioMaintenance(StudioWindow *window);

    static StudioMaintenance *of(const QObject *window);

    bool restartRequested() const { return m_restartRequested; }

    // The environment options dialog of the window (a product layer may
    // give it more pages); tests hand in their own.
    using OptionsDialogFactory = std::function<std::unique_ptr<QDialog>(QWidget *parent)>;
    void setOptionsDialogFactory(OptionsDialogFactory factory) { m_optionsDialogFactory = std::move(factory); }

    // The directory the removal of user data empties: userDataDirectory()
    // unless set.
    void setUserDataDirectory(const QString &directory) { m_userDataDirectory = directory; }
    QString versionedUserDataDirectory() const;

    // Why the versioned user data directory may not be removed: it must be
    // root + "/" + product name + "/v" + major version, with neither of the
    // two last parts a symbolic link (removing would then empty whatever the
    // link names). Empty when it may be removed.
    static QString userDataRemovalRefusal(const QString &directory, const QString &root);

public Q_SLOTS:
    void viewEditorProperties();
    void toolOptionsClicked();
    void toolDiffClicked();
    void restoreDefaultEnvironmentSettingsClicked();
    void restoreDefaultWindowSettingsClicked();
    void removeAllUserDataClicked();
    void showWarning(const QString &text);
    void showNote(const QString &text);

Q_SIGNALS:
    // Sent when a command asks the application to quit its event loop,
    // with whether it is to start again.
    void quitRequested(bool restart);

private:
    std::unique_ptr<QDialog> newOptionsDialog();
    bool confirm(const QString &heading, const QString &text);
    void tell(const QString &heading, const QString &text);
    void quitApplication(bool restart);
    void removeUserData(const QString &directory);

    StudioWindow *m_window;
    bool m_restartRequested = false;
    OptionsDialogFactory m_optionsDialogFactory;
    QString m_userDataDirectory;
};

// Whether a command of the window asked for the IDE to start again.
bool studioRestartRequested(const StudioWindow *window);
