#pragma once

#include "project/buildlogsink.h"

#include <QList>

#include <memory>
#include <vector>

class QTextStream;

// A build log without a user interface: it keeps the tree of groups,
// messages and output lines in memory, each with the builder number that
// added it, the flag word, and the state the step runners give it (finished,
// terminated, running-indicator frames, step counts). Command-line programs
// write it out as indented text; tests read it.
//
// It has no diagnostic parser: output lines are kept as they are.
class PlainBuildLog : public BuildLogSink
{
public:
    struct Entry
    {
        enum Kind { Group, Message, Output };
        Kind kind = Group;
        QString text;
        int flags = 0;
        int builderNumber = 0;
        bool errorOutput = false; // an output line from standard error
        bool finished = false;
        bool terminated = false;
        int animations = 0;       // frames the running indicator advanced
        int totalSteps = 0;
        int doneSteps = 0;
        QString result;
        QString badge;
        Entry *parent = nullptr;  // null for a top-level entry
        std::vector<std::unique_ptr<Entry>> children;

        int messageKind() const { return flags & BuildLogFlag::KindMask; }
    };

    struct Command
    {
        int builderNumber = 0;
        QString workingDirectory;
        QStringList arguments;
    };

    PlainBuildLog();
    ~PlainBuildLog() override;
    PlainBuildLog(const PlainBuildLog &) = delete;
    PlainBuildLog &operator=(const PlainBuildLog &) = delete;

    // Forgets every entry, command and progress report (a new build).
    void clear();

    using BuildLogSink::addMessage;
    using BuildLogSink::beginGroup;
    using BuildLogSink::endGroup;

    void beginGroup(const QString &title) override;
    void endGroup() override;
    void addError(const QString &text) override;
    void addWarning(const QString &text) override;
    void addNote(const QString &text) override;
    void addMessage(const QString &text) override;
    BuildLogEntry *processOutput(const QString &line, bool errorOutput) override;

    BuildLogEntry *beginGroup(const QString &text, int flags, int builderNumber) override;
    BuildLogEntry *beginGroup(BuildLogEntry *parent, const QString &text, int flags, int builderNumber) override;
    void endGroup(BuildLogEntry *item, const QString &result, const QString &badge) override;
    BuildLogEntry *currentGroup() override;
    BuildLogEntry *addMessage(int builderNumber, BuildLogEntry *parent, const QString &text, int flags) override;
    void commandStarted(int builderNumber, const QString &workingDirectory, const QStringList &arguments) override;
    void addOutput(int builderNumber, BuildLogEntry *stepItem, const QString &line, bool errorOutput,
                   LinePiece piece) override;
    void terminateItem(BuildLogEntry *item) override;
    void animateItem(BuildLogEntry *item) override;
    void setTotalSteps(BuildLogEntry *item, int count) override;
    void setDoneSteps(BuildLogEntry *item, int count) override;
    void stepDone(BuildLogEntry *item) override;
    void buildProgress(int done, int total) override;
    void elementBuilt(ProjectElement *element, const QString &configuration) override;

    // ---- reading the log
    const std::vector<std::unique_ptr<Entry>> &topLevel() const { return m_root.children; }
    // The entry behind an item this log handed out (null for null).
    static const Entry *entry(const BuildLogEntry *item);
    // Every entry in display order (each before its children).
    QList<const Entry *> entries() const;
    // The tree as text, one line per entry, two blanks of indentation per
    // level: "[<builder>] " when a build slot added it, then "error: ",
    // "warning: ", "note: ", "remark: " or "fatal: " by kind for messages,
    // "out: " or "err: " for output lines, the text, and for a group its
    // state: " (terminated)", " (<done>/<total> steps)", " (<n> frames)",
    // " -> <result>".
    QStringList lines() const;
    void write(QTextStream &stream) const;

    const QList<Command> &commands() const { return m_commands; }
    int progressDone() const { return m_progressDone; }
    int progressTotal() const { return m_progressTotal; }
    int progressReports() const { return m_progressReports; }
    // "<element> [<configuration>]" per elementBuilt, in order.
    const QStringList &builtElements() const { return m_builtElements; }

private:
    Entry *add(Entry::Kind kind, Entry *parent, const QString &text, int flags, int builderNumber);
    static Entry *cast(BuildLogEntry *item);
    static BuildLogEntry *item(Entry *entry);
    Entry *orRoot(BuildLogEntry *item);

    Entry m_root;                 // holds the top-level entries
    Entry *m_current = nullptr;   // the current group; null for the top level
    QList<Command> m_commands;
    int m_progressDone = 0;
    int m_progressTotal = 0;
    int m_progressReports = 0;
    QStringList m_builtElements;
};
