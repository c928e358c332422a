#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

class Cancellation;

enum class DiffChangeKind { Added = 0, Deleted = 1, Changed = 2 };

// One change of a comparison; line numbers are 1-based. For Added, the left
// range is the one left line after which the right lines go in (0: before
// the first); for Deleted, the right range is the right line after which the
// deleted lines would have stood.
struct DiffChange
{
    int firstLeft = 0;
    int lastLeft = 0;
    int firstRight = 0;
    int lastRight = 0;
    DiffChangeKind kind = DiffChangeKind::Changed;

    bool operator==(const DiffChange &other) const = default;
};

// Compares two lists of lines into the ordered changes that turn the left
// list into the right one. Lines are compared exactly: each is numbered by
// its text first, the common head and tail are trimmed and the lines that
// stand on one side only set aside; then a shortest edit script is searched
// for from both ends at once (Myers' O(ND) search with the middle snake),
// in space linear in the lengths. A search that needs more than a few
// thousand edit steps (two largely unrelated lists) settles for a short
// script instead of the shortest, so its time stays near linear.
//
// A Cancellation token, when given, is charged one step per diagonal the
// search extends and per line it compares; once it stops (cancelled, past
// its deadline or out of steps) every stretch not yet searched becomes one
// change, so the result still turns left into right. Memory does not
// depend on the token: it is a few words per line. Callers that compare
// outside input pass defaultToken().
class LineDiff
{
public:
    // Lines whose place in the result is settled, of the total; called on
    // the comparing thread, about a hundred times per comparison.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    QList<DiffChange> compare(const QStringList &left, const QStringList &right,
                              Cancellation *cancellation = nullptr);
    // Each UTF-16 code unit taken as one line; the result counts characters.
    QList<DiffChange> compareCharacters(const QString &left, const QString &right,
                                        Cancellation *cancellation = nullptr);

    // A short hash of a line's text; never 0.
    static int lineHash(QStringView line);
    // The token of a comparison of outside input: twice the search's limit
    // of edit steps in one range (4,096 below 16 million lines) per line of
    // both lists plus 64 000 000, and 10 seconds.
    static Cancellation defaultToken(qsizetype leftLines, qsizetype rightLines);

private:
    Progress m_progress;
};

// Writes the changes in the classic normal diff form ("2c2", "< b", "---",
// "> x"; added and deleted ranges always with two numbers, "4a5,5", "5,5d4"),
// lines in UTF-8. Nothing for equal lists.
void writeNormalDiff(FILE *out, const QStringList &left, const QStringList &right,
                     Cancellation *cancellation = nullptr);

// The left list with every change applied, the new lines taken from the
// right list: equals `right` when the changes are those of the two lists.
// Changes out of order or out of range are refused with an empty optional.
std::optional<QStringList> applyDiffChanges(const QStringList &left, const QStringList &right,
                                            const QList<DiffChange> &changes);
