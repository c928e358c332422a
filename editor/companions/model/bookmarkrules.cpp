/*
 * Works out bookmark changes and moves without altering the caller's records: line edits return a
 * plan, navigation returns a step. editorLinesChanged translates a reported edit into
 * linesInserted or linesDeleted. inFile gives record indices sorted by line, the order the
 * document steps rely on.
 */
#include "editor/companions/model/bookmarkrules.h"

#include "support/path.h"

#include <QCoreApplication>

#include <algorithm>

namespace bookmarkrules {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("BookmarksWindow", text);
}

QString noBookmarks()
{
    return tr("No bookmarks");
}

QString noBookmarksInDocument()
{
    return tr("No bookmarks in document");
}

QString wrappedToFirst()
{
    return tr("Search wrapped, now at first bookmark");
}

QString wrappedToLast()
{
    return tr("Search wrapped, now at last bookmark");
}

// Copies every record's line, so plan.lines stays parallel to records, with an entry even for
// those of other files or to be removed.
LinePlan unchanged(const QList<Record> &records)
{
    LinePlan plan;
    for (const Record &record : records)
        plan.lines.append(record.line);
    return plan;
}

bool ofFile(const Record &record, const Path &path)
{
    return Path(record.path) == path;
}

} // namespace

// Compares the path as exact text, whereas inFile and the line plans compare Path values.
int indexAt(const QList<Record> &records, const QString &pathText, int line)
{
    for (int index = 0; index < records.size(); ++index) {
        if (records.at(index).line == line && records.at(index).path == pathText)
            return index;
    }
    return -1;
}

int indexOfNumber(const QList<Record> &records, int number)
{
    for (int index = 0; index < records.size(); ++index) {
        if (records.at(index).number == number)
            return index;
    }
    return -1;
}

// Zero counts as unnumbered: with serial 4, -3 stays -3, while 0 returns 5 and leaves serial at 5.
int assignNumber(int &serial, int number)
{
    return number < 0 ? number : ++serial;
}

QList<int> inFile(const QList<Record> &records, const Path &path)
{
    QList<int> found;
    for (int index = 0; index < records.size(); ++index) {
        if (ofFile(records.at(index), path))
            found.append(index);
    }
    std::stable_sort(found.begin(), found.end(),
                     [&records](int a, int b) { return records.at(a).line < records.at(b).line; });
    return found;
}

LinePlan linesInserted(const QList<Record> &records, const Path &path, int line, int count)
{
    LinePlan plan = unchanged(records);
    for (int index = 0; index < records.size(); ++index) {
        if (ofFile(records.at(index), path) && records.at(index).line > line) {
            plan.lines[index] += count;
            plan.touched = true;
        }
    }
    return plan;
}

LinePlan linesDeleted(const QList<Record> &records, const Path &path, int line, int count)
{
    LinePlan plan = unchanged(records);
    const int end = line + count;
    for (int index = 0; index < records.size(); ++index) {
        const Record &record = records.at(index);
        if (!ofFile(record, path) || record.line < line)
            continue;
        plan.touched = true;
        // A removed record keeps its old line in the plan. Deleting from the back of the list
        // keeps the remaining indices valid.
        if (record.line < end)
            plan.removed.append(index);
        else
            plan.lines[index] -= count;
    }
    return plan;
}

LinePlan editorLinesChanged(const QList<Record> &records, const Path &path, int line, int delta)
{
    if (delta <= 0)
        return linesDeleted(records, path, line - 1, -delta);
    return linesInserted(records, path, line - 1, delta);
}

Step nextInList(int count, int current)
{
    if (count <= 0)
        return {-1, noBookmarks()};
    // No valid current row means starting at the top, which is not reported as a wrap.
    if (current < 0 || current >= count)
        return {0, QString()};
    if (current + 1 < count)
        return {current + 1, QString()};
    return {0, wrappedToFirst()};
}

Step previousInList(int count, int current)
{
    if (count <= 0)
        return {-1, noBookmarks()};
    if (current > 0 && current < count)
        return {current - 1, QString()};
    // Reached from row 0 and also from an invalid current, so unlike nextInList a start without a
    // row reports a wrap.
    return {count - 1, wrappedToLast()};
}

Step firstInList(int count)
{
    return count > 0 ? Step{0, QString()} : Step{-1, noBookmarks()};
}

Step lastInList(int count)
{
    return count > 0 ? Step{count - 1, QString()} : Step{-1, noBookmarks()};
}

Step nextInDocument(const QList<int> &lines, int caretLine)
{
    if (lines.isEmpty())
        return {-1, noBookmarksInDocument()};
    for (int index = 0; index < lines.size(); ++index) {
        if (lines.at(index) > caretLine)
            return {index, QString()};
    }
    return {0, wrappedToFirst()};
}

Step previousInDocument(const QList<int> &lines, int caretLine)
{
    if (lines.isEmpty())
        return {-1, noBookmarksInDocument()};
    // Searching from the end finds the nearest line above the caret: for 3, 8 and 20, caret 8
    // gives index 0 and caret 3 wraps to index 2.
    for (int index = int(lines.size()) - 1; index >= 0; --index) {
        if (lines.at(index) < caretLine)
            return {index, QString()};
    }
    return {int(lines.size()) - 1, wrappedToLast()};
}

Step firstInDocument(const QList<int> &lines)
{
    return lines.isEmpty() ? Step{-1, noBookmarksInDocument()} : Step{0, QString()};
}

Step lastInDocument(const QList<int> &lines)
{
    return lines.isEmpty() ? Step{-1, noBookmarksInDocument()} : Step{int(lines.size()) - 1, QString()};
}

int validFill(int fill)
{
    return fill >= 0 && fill <= 25 ? fill : 0;
}

} // namespace bookmarkrules
