#pragma once

#include <QDateTime>
#include <QString>

class BuildLogEntry;
class BuildLogSink;
class DiagnosticParser;
class StudioListView;

// What the main window asks of the build log beyond what the build engine
// writes into it: clearing, the result rows of a finished build with their
// counts, the diagnostic parsers of the build slots, and the list view that
// further rows are appended to. The log's entries are the sink's own
// (sink()); every operation that takes an entry accepts a null one.
class BuildLogInterface
{
public:
    virtual ~BuildLogInterface();

    // Where the build engine and the step runners write.
    virtual BuildLogSink *sink() = 0;
    virtual void clear() = 0;
    // The log follows the build while active; a build makes it inactive.
    virtual void setActive(bool active) = 0;
    // A top-level result row of the text with the flag word; a success row
    // also shows the time the build began and the number of steps before it.
    virtual BuildLogEntry *addSuccess(const QString &text, int flags, const QDateTime &start, int stepCount) = 0;
    virtual BuildLogEntry *addError(const QString &text, int flags) = 0;
    virtual BuildLogEntry *addMessage(const QString &text, int flags) = 0;
    // The row was stopped before it finished.
    virtual void terminated(BuildLogEntry *entry) = 0;
    // The error, warning and note counts a result row shows.
    virtual void setCounts(BuildLogEntry *entry, int errors, int warnings, int notes) = 0;
    // Ends the current group with a result text and a badge.
    virtual void endGroup(const QString &result, const QString &badge) = 0;
    // Selects the first row (and shows it).
    virtual void selectFirst() = 0;
    // After a failed build: the first error opened, shown and current; a
    // log without rows to open selects the first row.
    virtual void showFirstError() { selectFirst(); }
    // The number of rows at the top level.
    virtual int topLevelCount() const = 0;
    // The sums of the error, warning and note counts of the top-level rows.
    virtual int errorCount() const = 0;
    virtual int warningCount() const = 0;
    virtual int noteCount() const = 0;
    // The reader of the output of the build slot's commands; null takes it
    // back. The caller keeps the parser.
    virtual void setDiagnosticParser(int builderNumber, DiagnosticParser *parser) = 0;
    // Whether every line of the build's tools that no diagnostic rule took
    // becomes a row of its step ("Show Unparsed Error Output"), or only
    // those of a step that failed without an error row.
    virtual void setShowsUnparsedOutput(bool on) = 0;
    // The rows as a list view; null for a log without one.
    virtual StudioListView *listView() = 0;
};
