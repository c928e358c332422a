#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CodeEdit;
class StudioWindow;

// What the main window does when an environment setting changes, for the
// parts of the IDE that cannot read the setting themselves: icon size,
// ribbon, status bar and its fields, language servers, code editors, the
// clang-format file, logs, disassembly, news feeds, package and update
// checks, global macros and the flag that a restart is needed. It records
// every changed key, so that the environment options command can apply the
// settings whose effect waits until its dialog closes, and it sends clangd
// the compilation database of the active project when that changed.
//
// A child of the window ("StudioSettingReactions"); the window's
// settingChanged hands it the key. The services of later libraries are
// those of studiosettingservices.h; without one its reaction is skipped.
class StudioSettingReactions : public QObject
{
    Q_OBJECT
public:
    explicit StudioSettingReactions(StudioWindow *window);
    ~StudioSettingReactions() override;

    // The reactions of the window; null before they are made.
    static StudioSettingReactions *of(const QObject *window);

    // Keys changed since clearChangedSettings, each once, in the order of
    // their first change.
    const QStringList &changedSettings() const { return m_changedSettings; }
    // A changed setting takes effect only after a restart of the IDE.
    bool restartRequired() const { return m_restartRequired; }
    void setRestartRequired(bool on) { m_restartRequired = on; }
    // The compilation database last sent to clangd; empty at first.
    QString lastCompilationCommands() const { return m_lastCompilationCommands; }

    // The "options" attribute of the style of that name in the
    // installation's "bin/styles.xml"; empty without one.
    static QString formattingOptionsForStyle(const QString &style);
    // "studio-clang-format.yaml" in the versioned user data directory.
    static QString clangFormatFilePath();
    // Replaces the file with the three comment lines and the lines of "Text
    // Editor/Formatting Options"; false, with the old file left as it was,
    // when any step fails.
    static bool writeClangFormatFile(const QString &path);
    // Restarts the language server of the kind (starting one when none
    // runs), with a new argument list when asked.
    void restartLanguageServer(int kind, bool newArguments);
    // The first code editor with exactly that window title and editor kind.
    CodeEdit *findCodeEditor(const QString &title, int kind) const;

    // The horizontal logical dots per inch of the primary screen, which
    // "Auto" large icons are judged by; tests replace it (null: the screen).
    using ResolutionSource = std::function<int()>;
    static void setResolutionSource(ResolutionSource source);

public Q_SLOTS:
    void settingChanged(const QString &key);
    void updateLargeIcons();
    void updateFeeds();
    void updateClangdCompilationCommands();
    void refreshReleaseUpdateAvailableIcon();
    void clearChangedSettings();
    void applyChangedSettings();

private:
    void applyKeyReaction(const QString &key);
    void applyFollowingReactions(const QString &key);
    void applyRibbon();
    void applyStatusBar();
    void applyStatusFields();
    void setLanguageServerDebugging();
    void applyInternetSetting(const QString &key);
    void applyTheme();
    void applyGlobalMacros();
    void refreshPackageList();

    StudioWindow *m_window;
    QStringList m_changedSettings;
    bool m_restartRequired = false;
    QString m_lastCompilationCommands;
};
