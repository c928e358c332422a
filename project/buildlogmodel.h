#pragma once

#include "project/buildlogentry.h"
#include "project/buildlogsink.h"
#include "project/buildlogtextlines.h"
#include "project/diagnosticparser.h"
#include "project/sarifresults.h"
#include "project/unparsedsteplines.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class BuildRefreshHost;
class FileLineTracker;
class Path;

// The build log without its window: the tree of entries that builds, tools
// and scripts write (groups, messages, diagnostics with a location), the
// counting of diagnostics up the tree, completion of entries, the
// navigation list of located entries, and the raw text of the tools' output
// as lines. The window shows it and never asks it on a timer: the signals
// say what changed.
//
// Entries are owned here. A view that keeps entry pointers drops them on
// entryAboutToBeRemoved (remarks waiting for the next diagnostic are
// deleted and re-created under it) and on cleared.
//
// Decisions the model makes for its users:
// - An entry joins the navigation list once, however many enclosing groups
//   end around it, so stepping through the diagnostics visits each once.
// - Remarks wait for the next diagnostic of their own build slot, so in a
//   parallel build a remark of one slot is not moved under another's error.
// - The text lines keep at most a budget of characters (see
//   BuildLogTextLines); entries are never dropped, so a diagnostic whose
//   line left the text page is still reached through its entry.
class BuildLogModel : public QObject, public BuildLogSink
{
    Q_OBJECT

public:
    // The colour of a result's marked text.
    static constexpr unsigned resultHighlightColor = 0x0066CC;

    explicit BuildLogModel(QObject *parent = nullptr);
    ~BuildLogModel() override;

    // ---- groups (the current group takes entries added without a parent)
    BuildLogEntry *groupItem() const { return m_currentGroup; }
    BuildLogEntry *currentGroup() override { return m_currentGroup; }
    void beginGroup(const QString &title) override;
    BuildLogEntry *beginGroup(const QString &text, int flags);
    BuildLogEntry *beginGroup(const QString &text, int flags, int builderNumber) override;
    BuildLogEntry *beginGroup(BuildLogEntry *parent, const QString &text, int flags);
    BuildLogEntry *beginGroup(BuildLogEntry *parent, const QString &text, int flags, int builderNumber) override;
    // These end the current group and make its parent current.
    void endGroup() override;
    void endGroup(const QString &result);
    void endGroup(const QString &result, const QString &badge);
    // These end the given entry; the current group stays.
    void endGroup(BuildLogEntry *entry);
    void endGroup(BuildLogEntry *entry, const QString &result);
    void endGroup(BuildLogEntry *entry, const QString &result, const QString &badge) override;
    // Ends the entry; an entry left without children takes the location.
    void endGroup(BuildLogEntry *entry, const Bookmark &location);

    // ---- messages (the kind in the flags' low byte)
    void addMessage(const QString &text) override;
    BuildLogEntry *addMessage(const QString &text, int flags);
    BuildLogEntry *addMessage(int builderNumber, BuildLogEntry *parent, const QString &text, int flags) override;
    // These add a completed message with the kind or'ed into the flags.
    void addError(const QString &text) override;
    BuildLogEntry *addError(const QString &text, int flags);
    BuildLogEntry *addError(BuildLogEntry *parent, const QString &text, int flags);
    void addWarning(const QString &text) override;
    BuildLogEntry *addWarning(const QString &text, int flags);
    void addNote(const QString &text) override;
    BuildLogEntry *addNote(const QString &text, int flags);
    BuildLogEntry *addSuccess(const QString &text);
    BuildLogEntry *addSuccess(const QString &text, int flags);
    // Sets the start time and both step counts to `steps` before completing.
    BuildLogEntry *addSuccess(const QString &text, int flags, const QDateTime &start, int steps);

    // ---- tool output
    DiagnosticParser *parser() const { return m_parser.get(); }
    // Takes ownership; the previous parser is deleted unless it is the same.
    void setParser(DiagnosticParser *parser);
    // A line under the current group, through the log's own parser.
    BuildLogEntry *processOutput(const QString &line, bool errorOutput) override;
    // Echoes the line as output, then makes a diagnostic of it when the
    // parser accepts it: the diagnostic's entry, or null.
    BuildLogEntry *processOutput(int builderNumber, DiagnosticParser *parser, BuildLogEntry *parent,
                                 const QString &line, bool errorOutput);
    // Adds a diagnostic under the parent: a note after an error or warning
    // nests under it; remarks wait for the slot's next other diagnostic.
    BuildLogEntry *addProcessedOutput(int builderNumber, BuildLogEntry *parent, const Bookmark &location);
    // Echoes a line to the text page: "<builder>> " for a build slot, the
    // text and the terminal's colour reset; a command or summary line by
    // the flags, else an output line carrying the location.
    void addPlainOutput(int builderNumber, const QString &text);
    void addPlainOutput(int builderNumber, const QString &text, int flags);
    void addPlainOutput(int builderNumber, const QString &text, int flags, const Bookmark &location,
                        DiagnosticToolKind generator = ToolUnknown);
    // A located result, counted up the tree and on the navigation list at
    // once; with the result-row bit its text starts "<file>(<line>):".
    BuildLogEntry *addResult(const Bookmark &location, int flags);
    BuildLogEntry *addResult(const Bookmark &location, int flags, int start, int length);
    BuildLogEntry *addResult(BuildLogEntry *parent, const Bookmark &location, int flags, int start,
                             int length);

    // ---- entries
    // A new empty last child of the parent (top level for null). A new
    // top-level entry is selected when nothing was or when the lowest
    // visible entry was (the user follows the bottom).
    BuildLogEntry *newEntry(BuildLogEntry *parent);
    BuildLogEntry *newEntry() { return newEntry(m_currentGroup); }
    const std::vector<std::unique_ptr<BuildLogEntry>> &topLevel() const { return m_topLevel; }
    void terminated(BuildLogEntry *entry);
    void setGradient(BuildLogEntry *entry, int fill);
    // An own icon key; an empty key lets the counters choose again.
    void setPixmap(BuildLogEntry *entry, const QString &iconKey);
    void setOpen(BuildLogEntry *entry, bool open);
    BuildLogEntry *selectedEntry() const { return m_selected; }
    void setSelectedEntry(BuildLogEntry *entry);
    // The last entry a fully scrolled-down view shows.
    BuildLogEntry *lowestVisibleEntry() const;
    // Counters of the first top-level entry; 0 without one.
    int errorCount() const;
    int warningCount() const;
    int noteCount() const;
    // Step counts; each ignores a null entry.
    void setTotalSteps(BuildLogEntry *entry, int count) override;
    void setTargetText(BuildLogEntry *entry, const QString &text) override;
    void resetSteps(BuildLogEntry *entry, int count);
    void setDoneSteps(BuildLogEntry *entry, int count) override;
    void stepDone(BuildLogEntry *entry) override;
    void terminateItem(BuildLogEntry *entry) override { terminated(entry); }
    void failItem(BuildLogEntry *entry) override;
    void cancelItem(BuildLogEntry *entry) override;
    void animateItem(BuildLogEntry *entry) override;

    // ---- navigation
    const std::vector<BuildLogEntry *> &navigationList() const { return m_navigation; }
    int currentNavigationIndex() const { return m_navigationIndex; }
    void setCurrentNavigationIndex(int index) { m_navigationIndex = index; }
    // The locations of the navigation list one after the other; false once
    // it is exhausted.
    bool firstLocation(Bookmark &location);
    bool nextLocation(Bookmark &location);
    // Registers every located entry from `entry` through its following
    // siblings (searching the children of entries that are not located).
    void registerLocations(BuildLogEntry *entry);
    // The entries of the slot's remarks that wait for a diagnostic.
    std::vector<BuildLogEntry *> pendingRemarks(int builderNumber) const;
    bool hasPendingRemarks() const;
    FileLineTracker *lineTracker() const { return m_lineTracker; }
    // The line of the file that a reported line has moved to; -1 deleted.
    int currentLine(const Path &path, int reportedLine) const;
    void fileLinesChanged(const Path &path, int line, int delta);

    // ---- whole log
    void clear();
    // Every entry's text in display order, two blanks of indentation per
    // level, joined by "\n".
    QString copyAllText() const;
    // Sums of the top-level entries' counters; the answer is the number of
    // top-level entries. Then prunes from the first top-level entry.
    int collectTotals(int &errors, int &warnings, int &notes);
    // From the entry through its following siblings, deletes every entry
    // that is neither located nor has children, searching the rest.
    void pruneEmpty(BuildLogEntry *entry);
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    // ---- the text page
    const BuildLogTextLines &textLines() const { return m_text; }
    qint64 storedTextCharacters() const { return m_text.storedCharacters(); }
    void setTextBudget(qint64 characters);
    void setTextOrderedByBuilder(bool on) { m_text.setOrderByBuilder(on); }

    // ---- the commands of build slots and the build as a whole
    // (buildslotoutput.cpp). Each build slot reads its output with a parser
    // of its own, made by the factory when the slot first needs one; a
    // factory that answers null leaves the slot without a parser (every
    // line plain output without a location).
    using ParserFactory = std::function<std::unique_ptr<DiagnosticParser>()>;
    // Drops the slots' parsers; the next ones come from this factory.
    void setParserFactory(ParserFactory factory);
    // The slot's parser, made now when it has none yet; may be null.
    DiagnosticParser *builderParser(int builderNumber);
    // Readies the slot's parser for the command: the working directory and
    // the program's base name (without directory and extension).
    void commandStarted(int builderNumber, const QString &workingDirectory, const QStringList &arguments) override;
    // The working directory and arguments of the slot's last command.
    QStringList lastCommand(int builderNumber) const { return m_commands.value(builderNumber); }
    // A line of the slot's command: dropped when its parser ignores it;
    // read as a SARIF log when the program is the C or C++ compiler proper
    // and the line starts with '{'; otherwise echoed with the location its
    // parser found (escape sequences stripped for parsing) and added as a
    // diagnostic under the step (top level without one). A line no rule
    // took becomes a row of its step as UnparsedStepLines decides.
    // Continued pieces of a long line are only echoed.
    void addOutput(int builderNumber, BuildLogEntry *stepItem, const QString &line, bool errorOutput,
                   LinePiece piece) override;
    // Whether every output line no rule took is a row of its step, or only
    // those of a step that failed without an error row.
    void setShowsUnparsedOutput(bool on) { m_unparsed.setShowAll(on); }
    bool showsUnparsedOutput() const { return m_unparsed.showsAll(); }
    void buildProgress(int done, int total) override;
    int progressDone() const { return m_progressDone; }
    int progressTotal() const { return m_progressTotal; }
    // Where built elements are refreshed (the Project window); may be null.
    void setRefreshHost(BuildRefreshHost *host) { m_refreshHost = host; }
    // Marks the element's Project-window row for a refresh (see
    // refreshBuiltElement) and signals elementOutputsChanged.
    void elementBuilt(ProjectElement *element, const QString &configuration) override;

Q_SIGNALS:
    void entryAdded(BuildLogEntry *entry);
    void entryChanged(BuildLogEntry *entry);
    // The entry is still whole; it is deleted right after.
    void entryAboutToBeRemoved(BuildLogEntry *entry);
    // The entry took its place on the navigation list (at its navigation
    // index): it joined the list, or replaced a moved remark there.
    void entryLocated(BuildLogEntry *entry);
    // A tool's diagnostic took its entry, located: it is told at once,
    // while its step still runs (it joins the navigation list when a group
    // around it ends), with the same location and identity it has then.
    void diagnosticAdded(BuildLogEntry *entry);
    void selectionChanged(BuildLogEntry *entry);
    // Lines were finished on the text page; dropped lines are counted by
    // its summary line.
    void textLinesAppended();
    void textLinesDropped();
    // Every entry and line is gone.
    void cleared();
    void buildProgressChanged(int done, int total);
    void elementOutputsChanged(ProjectElement *element, const QString &configuration);

private:
    BuildLogEntry *addCompleted(BuildLogEntry *parent, const QString &text, int flags);
    BuildLogEntry *openGroup(BuildLogEntry *parent, const QString &text, int flags, int builderNumber);
    void countUp(BuildLogEntry *from, int kind);
    void applyFill(BuildLogEntry *entry, int flags);
    void adoptPendingRemarks(int builderNumber, BuildLogEntry *entry);
    void removeEntry(BuildLogEntry *entry);
    void forgetEntry(const BuildLogEntry *entry);
    std::vector<std::unique_ptr<BuildLogEntry>> &siblings(BuildLogEntry *entry);
    void registerFrom(std::vector<std::unique_ptr<BuildLogEntry>> &level, size_t start);
    void pruneFrom(std::vector<std::unique_ptr<BuildLogEntry>> &level, size_t start);
    void appendToNavigation(BuildLogEntry *entry);
    // The echo; a null location leaves an output line without one.
    void echoLine(int builderNumber, QStringView text, int flags, const Bookmark *location);
    void textChanged(int countBefore, qint64 droppedBefore);
    bool continueSarifLog(int builderNumber, BuildLogEntry *stepItem, const QString &line, LinePiece piece);
    void addUnparsedRows(BuildLogEntry *stepItem, const QStringList &rows);
    void showEndIcon(BuildLogEntry *entry);
    void endUnclosedSarifLog(int builderNumber);

    std::unique_ptr<DiagnosticParser> m_parser;
    int m_locationCursor = 0;
    int m_navigationIndex = -1;
    BuildLogEntry *m_currentGroup = nullptr;
    FileLineTracker *m_lineTracker;
    std::vector<BuildLogEntry *> m_navigation;
    std::vector<std::unique_ptr<BuildLogEntry>> m_topLevel;
    BuildLogTextLines m_text;
    QString m_echo; // the line being echoed, its room kept from line to line
    bool m_active = false;
    std::map<int, std::vector<BuildLogEntry *>> m_pendingRemarks; // by build slot
    BuildLogEntry *m_selected = nullptr;
    QHash<int, QStringList> m_commands;
    ParserFactory m_parserFactory;
    std::map<int, std::unique_ptr<DiagnosticParser>> m_builderParsers; // null: the factory gave none
    // SARIF logs longer than a line piece, gathered per build slot.
    std::map<int, std::unique_ptr<SarifPieces>> m_sarifPieces;
    UnparsedStepLines m_unparsed;
    BuildRefreshHost *m_refreshHost = nullptr;
    int m_progressDone = 0;
    int m_progressTotal = 0;
};
