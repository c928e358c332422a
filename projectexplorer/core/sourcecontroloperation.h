#pragma once

// The nine source-control operations run on project rows, and the decisions
// made over the rows' status records alone: which operation a row admits,
// how many rows of a list admit each operation, and the file-count label of
// the Recursive commands. The Project window and the Pending Changes window
// gather the records; nothing here calls a provider.

#include "projectexplorer/core/sourcecontrolstatus.h"

#include <QList>
#include <QString>

#include <array>

// An operation code: the low bits select the operation, bit 0x10 asks for
// the item and everything below it, bit 0x20 skips the file dialog. The 36
// commands are indexed by operation + 0, 16, 32 or 48.
struct SourceControlOperation
{
    enum Code : int { Commit, Update, Revert, Lock, Unlock, Add, Remove, Resolved, Get, Count };
    static constexpr int Recursive = 0x10;
    static constexpr int Immediate = 0x20;
    static constexpr int Variants[] = {0, Immediate, Recursive, Immediate | Recursive};

    // The operation without its variant bits; may be out of range.
    static constexpr int plain(int operation) { return operation & ~(Recursive | Immediate); }
    static constexpr bool isValid(int operation) { return operation >= 0 && plain(operation) < Count; }
    static constexpr bool isRecursive(int operation) { return (operation & Recursive) != 0; }
    static constexpr bool isImmediate(int operation) { return (operation & Immediate) != 0; }
    // The provider call for one file takes the dialog's comment.
    static constexpr bool takesComment(int operation) { return plain(operation) == Commit || plain(operation) == Lock; }
};

// "Commit", "Update", ... "Get" (the command name part), the variant bits
// ignored; an empty text for anything else.
QString operationName(int operation);

// What the decision needs beyond a row's record. `supportsLocking` is the
// provider's answer, asked without the source-control mutex.
struct SourceControlOperationContext
{
    bool connected = false;
    bool supportsLocking = false;
};

// Whether the row with this record and working file admits the operation
// (variant bits ignored). A Controlled row follows its flags; a
// NotControlled row admits Add only, and only while its file exists on disk
// (asked afresh); every other state, and every row while not connected,
// admits nothing.
bool canPerform(int operation, const SourceControlStatus &status, const QString &filePath,
                const SourceControlOperationContext &context);

// One row handed to countPerformable: its record (not owned) and file.
struct SourceControlOperationCandidate
{
    const SourceControlStatus *status = nullptr;
    QString filePath;
};

// For each of the nine operations, the number of rows that admit it; the
// same count answers each of the four variants of an operation.
class PerformableCounts
{
public:
    // 0 for a code that is no operation.
    int count(int operation) const;
    void add(int operation) { ++m_counts[SourceControlOperation::plain(operation)]; }

private:
    std::array<int, SourceControlOperation::Count> m_counts{};
};

PerformableCounts countPerformable(const QList<SourceControlOperationCandidate> &rows,
                                   const SourceControlOperationContext &context);

// The menu-text argument of a Recursive command over `count` rows: "" for
// none, "(1 file)", else "(%1 files)".
QString recursiveCountLabel(int count);
