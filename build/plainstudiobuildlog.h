#pragma once

#include "build/buildloginterface.h"
#include "project/plainbuildlog.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

// The build log the main window writes to while the build log's window is
// not there: the in-memory log of the build engine, whose step output goes
// through the diagnostic parser of its build slot (a diagnostic becomes a
// message of its kind under the step), with the result rows and their
// counts kept beside the entries. It has no list view. Its "active"
// property is what the main window sets on the log while building.
class PlainStudioBuildLog : public QObject, public PlainBuildLog, public BuildLogInterface
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive)

public:
    struct Result
    {
        QString text;
        int flags = 0;
        QDateTime start;
        int stepCount = -1; // -1: not a success row
        int errors = 0;
        int warnings = 0;
        int notes = 0;
        bool terminated = false;
    };

    explicit PlainStudioBuildLog(QObject *parent = nullptr);
    ~PlainStudioBuildLog() override;

    BuildLogSink *sink() override { return this; }
    void clear() override;
    void setActive(bool active) override { m_active = active; }
    bool isActive() const { return m_active; }
    BuildLogEntry *addSuccess(const QString &text, int flags, const QDateTime &start, int stepCount) override;
    BuildLogEntry *addError(const QString &text, int flags) override;
    BuildLogEntry *addMessage(const QString &text, int flags) override;
    void terminated(BuildLogEntry *entry) override;
    void setCounts(BuildLogEntry *entry, int errors, int warnings, int notes) override;
    void endGroup(const QString &result, const QString &badge) override;
    void selectFirst() override { ++m_firstSelections; }
    int topLevelCount() const override { return int(topLevel().size()); }
    int errorCount() const override { return kindCount(BuildLogFlag::Error) + kindCount(BuildLogFlag::Fatal); }
    int warningCount() const override { return kindCount(BuildLogFlag::Warning); }
    int noteCount() const override { return kindCount(BuildLogFlag::Note); }
    void setDiagnosticParser(int builderNumber, DiagnosticParser *parser) override;
    StudioListView *listView() override { return nullptr; }

    using PlainBuildLog::addError;
    using PlainBuildLog::addMessage;
    using PlainBuildLog::endGroup;
    void commandStarted(int builderNumber, const QString &workingDirectory, const QStringList &arguments) override;
    void addOutput(int builderNumber, BuildLogEntry *stepItem, const QString &line, bool errorOutput,
                   LinePiece piece) override;

    // The result rows in the order added (cleared with the log).
    const QList<Result> &results() const { return m_results; }
    // How often the first row was selected and groups ended from outside.
    int firstSelections() const { return m_firstSelections; }
    const QStringList &endedGroups() const { return m_endedGroups; }
    DiagnosticParser *diagnosticParser(int builderNumber) const { return m_parsers.value(builderNumber); }

private:
    BuildLogEntry *addResult(const QString &text, int flags, int stepCount, const QDateTime &start);
    Result *resultOf(BuildLogEntry *entry);
    int kindCount(int kind) const;

    QHash<int, DiagnosticParser *> m_parsers;
    QHash<const BuildLogEntry *, qsizetype> m_resultIndex;
    QList<Result> m_results;
    QStringList m_endedGroups;
    int m_firstSelections = 0;
    bool m_active = true;
};
