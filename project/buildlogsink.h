#pragma once

#include "support/linepiece.h"

#include <QString>
#include <QStringList>

class ProjectElement;

// An entry of the build log. The engine only passes pointers around: each
// sink hands out pointers to its own entries and takes back only those (the
// build log's model defines the class in buildlogentry.h; PlainBuildLog uses
// the pointer as a handle to its own records).
class BuildLogEntry;

// The bits of a build-log entry's flag word that the build engine sets. The
// sink stores the word with the entry; the graphical log reads the rest.
namespace BuildLogFlag {
enum Flag : int {
    KindMask = 0xFF,             // the entry's kind, one of the values below
    Message = 0,
    Remark = 1,
    Note = 2,
    Warning = 3,
    Error = 4,
    Fatal = 5,
    Bold = 0x100,
    Underline = 0x200,
    ApplicationFont = 0x400,     // shown in the application's font
    NoCount = 0x800,             // not counted in the enclosing groups
    Unparsed = 0x1000,           // a line of a tool's output that no diagnostic rule took
    SummaryRow = 0x2000,         // a top-level summary or progress row (stored only)
    Timed = 0x4000,              // started now; shows its elapsed time
    BytesRate = 0x8000,          // its rate counted in bytes per second
    TargetsRate = 0x10000,       // its rate counted in targets per second
    FilesRate = 0x20000,
    ProjectsRate = 0x40000,
    FoldersRate = 0x80000,
    Wrap = 0x100000,             // several lines
    Open = 0x200000,             // opened (expanded) when created
    NoBadge = 0x400000,
    Complete = 0x800000,         // finished as soon as it is added
    SuccessFill = 0x01000000,
    FailureFill = 0x02000000,    // only when SuccessFill is clear
    Terminated = 0x04000000,     // set when a step is stopped or fails
    ResultRow = 0x08000000,      // a result: its text starts with file and line
    Echo = 0x10000000,           // also written to the raw output view
    CommandLine = 0x20000000,    // echoed as a command line
    SummaryLine = 0x40000000,    // echoed as a line no filter hides (CommandLine wins)
};

// Whether the flags name a warning or an error (a fatal one too): a row of
// its own kind, never a task that runs or ends.
constexpr bool isDiagnostic(int flags)
{
    const int kind = flags & KindMask;
    return kind >= Warning && kind <= Fatal;
}
} // namespace BuildLogFlag

// Where builds and tools report: the build log of the IDE, or a plain sink in
// a command-line program or a test. Entries form a tree of groups (a project,
// a build step) holding messages and output lines; the log has a current
// group that entries added without a parent go to.
//
// The first operations are the simple ones that work on the current group.
// The others are what the step runners call; each has a default that keeps
// nothing (a null entry where one is answered), so a sink that only needs
// the simple operations implements those alone. Every operation that takes
// an entry accepts a null one.
class BuildLogSink
{
public:
    virtual ~BuildLogSink();

    // ---- the simple operations
    virtual void beginGroup(const QString &title) = 0;
    virtual void endGroup() = 0;
    virtual void addError(const QString &text) = 0;
    virtual void addWarning(const QString &text) = 0;
    virtual void addNote(const QString &text) = 0;
    virtual void addMessage(const QString &text) = 0;
    // One line of a tool's output (the flag tells error output), handed to
    // the sink's current diagnostic parser under the current group; the
    // diagnostic entry made, or null.
    virtual BuildLogEntry *processOutput(const QString &line, bool errorOutput) = 0;

    // ---- groups and messages
    // Opens a group under the current group; it becomes the current group.
    // A builder number of -1 belongs to no build slot. The default opens it
    // through the simple beginGroup (a sink that keeps no flags).
    virtual BuildLogEntry *beginGroup(const QString &text, int flags, int builderNumber);
    // Opens a group under the parent (the top level for null); the current
    // group does not change.
    virtual BuildLogEntry *beginGroup(BuildLogEntry *parent, const QString &text, int flags, int builderNumber);
    // Finishes the entry (unless it is already) with a result text and a
    // badge ("%1" stands for its number of children); the current group
    // does not change.
    virtual void endGroup(BuildLogEntry *item, const QString &result, const QString &badge);
    virtual BuildLogEntry *currentGroup();
    // Adds a message under the parent (the top level for null). The text
    // "Idle" is a running step's sign of life, never a message: nothing is
    // added and the parent is answered.
    virtual BuildLogEntry *addMessage(int builderNumber, BuildLogEntry *parent, const QString &text, int flags);

    // ---- the commands of build slots
    // A build slot is about to start the command: the sink readies that
    // slot's diagnostic parser (working directory, tool name).
    virtual void commandStarted(int builderNumber, const QString &workingDirectory, const QStringList &arguments);
    // One line a slot's command printed, for the step entry (null outside a
    // step): shown as output and handed to the slot's parser. A line too
    // long to keep whole comes in pieces (see Process): only a whole line or
    // the first piece is read for diagnostics.
    virtual void addOutput(int builderNumber, BuildLogEntry *stepItem, const QString &line, bool errorOutput,
                           LinePiece piece);

    // ---- state of entries
    // Marks an entry that is not finished yet as stopped and finished.
    virtual void terminateItem(BuildLogEntry *item);
    // The same for a step whose command failed (or did not start); the
    // plain sink stops it.
    virtual void failItem(BuildLogEntry *item);
    // The same for a task the user stopped; the plain sink stops it.
    virtual void cancelItem(BuildLogEntry *item);
    // Advances the entry's running indicator by one frame.
    virtual void animateItem(BuildLogEntry *item);
    virtual void setTotalSteps(BuildLogEntry *item, int count);
    // What a project's group builds (its output file), shown on its row so
    // that two projects of one name can be told apart.
    virtual void setTargetText(BuildLogEntry *item, const QString &text);
    // Sets the done count outright (a progress report of a long task).
    virtual void setDoneSteps(BuildLogEntry *item, int count);
    // One more done step while below the total.
    virtual void stepDone(BuildLogEntry *item);

    // ---- the build as a whole
    // Done steps of all steps of the build (a progress bar).
    virtual void buildProgress(int done, int total);
    // The element's outputs in the configuration may have changed (a view of
    // the project refreshes it).
    virtual void elementBuilt(ProjectElement *element, const QString &configuration);
};
