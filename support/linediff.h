#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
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
// list into the right one: a longest common subsequence of the lines (hashed,
// common head and tail trimmed, grouped into classes of equal hashes, built
// from k-candidates found by binary search), every matched pair checked
// against the text, the unmatched stretches grouped into changes. Lines are
// compared exactly.
//
// The candidate search can grow with the product of the two lengths (two long
// lists over two alternating values). A Cancellation token, when given, is
// charged one step per candidate; once it stops (cancelled, past its deadline
// or out of steps) the unmatched middle of the lists becomes one change, so
// the result still turns left into right. Callers that compare outside input
// pass defaultToken().
class LineDiff
{
public:
    QList<DiffChange> compare(const QStringList &left, const QStringList &right,
                              Cancellation *cancellation = nullptr);
    // Each UTF-16 code unit taken as one line; the result counts characters.
    QList<DiffChange> compareCharacters(const QString &left, const QString &right,
                                        Cancellation *cancellation = nullptr);

    // The hash a line is compared by first; never 0.
    static int lineHash(QStringView line);
    // The token of a comparison of outside input: 16 candidates per line of
    // both lists plus 1 000 000, and 10 seconds.
    static Cancellation defaultToken(qsizetype leftLines, qsizetype rightLines);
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
