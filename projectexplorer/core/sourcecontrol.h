#pragma once

#include "projectexplorer/core/runtimesettings.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <array>
#include <memory>

class BuildLogEntry;
class BuildLogModel;
class EnvironmentPropertyValue;
class RecordingSourceControlUi;
class SourceControlUi;

// The one source-control service object of the process: the source-control
// lock, the "Version Control" log and the per-operation Immediate settings.
// Log and settings are made on first use and kept until the process ends.
class SourceControl : public QObject
{
    Q_OBJECT

public:
    // Operation codes; bit 0x10 asks for the recursive form, 0x20 for the
    // form without the file dialog.
    enum Operation : int { Commit, Update, Revert, Lock, Unlock, Add, Remove, Resolved, Get, OperationCount };
    static constexpr int recursiveBit = 0x10;
    static constexpr int immediateBit = 0x20;

    static SourceControl &instance();
    ~SourceControl() override;

    // The source-control lock. Recursive: the status thread and the
    // user-interface thread take it around provider calls, and callers nest.
    QRecursiveMutex &mutex() { return m_mutex; }

    // Controlled provider answers applied since the last full refresh.
    static int statusUpdateCount;

    // The GUI hook; null restores the recording stand-in. Not owned. A log
    // that already exists is registered with the new hook at once.
    void setUi(SourceControlUi *ui);
    SourceControlUi *ui() const;

    // ---- the "Version Control" log
    BuildLogModel *ensureLog();
    BuildLogModel *buildLog() { return ensureLog(); }
    void clearLog();
    // Opens a group under the current one; 0x10000000 (echo to the text
    // page) is always added to the flags.
    BuildLogEntry *beginGroup(const QString &text, int flags);
    // Ends the current group with the result text; its parent becomes current.
    void endGroup(const QString &text = QString());

    // ---- Immediate settings ("Environment/Source Code Control/Immediate
    // <name>"), one per operation, the variant bits ignored.
    static QString operationName(int operation);
    static QString immediateSettingKey(int operation);
    EnvironmentPropertyValue *immediateSetting(int operation);
    void createImmediateSettings();

    // Runs the current provider's extra command inside a log group and
    // reports a failure (without the login's password).
    bool runExtraCommand(const QString &name);

public Q_SLOTS:
    void showLog();

private:
    SourceControl();

    QRecursiveMutex m_mutex;
    std::unique_ptr<BuildLogModel> m_log;
    std::array<EnvironmentPropertyValue *, OperationCount> m_immediate{};
    RuntimeSettings m_settings;
    std::unique_ptr<RecordingSourceControlUi> m_standIn;
    SourceControlUi *m_ui = nullptr;
};
