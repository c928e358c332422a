/*
 * Splits the input at its first NUL into a left and a right text and compares them by lines, by
 * lines under a budget, and by characters if short. Each list of changes must turn the left side
 * into exactly the right one.
 */
#include "fuzz/linedifffuzz.h"

#include "support/cancellation.h"
#include "support/linediff.h"

#include <cstdlib>

namespace {

void check(const QStringList &left, const QStringList &right, const QList<DiffChange> &changes)
{
    // An empty optional never equals the right side, so changes that cannot be applied abort too.
    if (applyDiffChanges(left, right, changes) != std::optional<QStringList>(right))
        std::abort();
}

QStringList characters(const QString &text)
{
    QStringList list;
    for (const QChar c : text)
        list.append(QString(c));
    return list;
}

} // namespace

int fuzzLineDiff(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString leftText = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    // Without a NUL the right side is one empty line, not an empty list.
    const QString rightText = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));
    const QStringList left = leftText.split(QLatin1Char('\n'));
    const QStringList right = rightText.split(QLatin1Char('\n'));

    check(left, right, LineDiff().compare(left, right));
    Cancellation token = Cancellation::withBudget(std::chrono::milliseconds(0), 64);
    check(left, right, LineDiff().compare(left, right, &token));
    if (leftText.size() + rightText.size() < 4096)
        check(characters(leftText), characters(rightText), LineDiff().compareCharacters(leftText, rightText));
    return 0;
}
