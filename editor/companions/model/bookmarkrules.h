#pragma once

// The rules of the bookmarks window over plain records: where a new
// bookmark replaces an old one, how bookmarks follow inserted and deleted
// lines, which one the navigation commands go to and what they report.
// Lines and columns are 0-based here. The window keeps its rows and asks
// these functions what to do with them.

#include <QList>
#include <QString>

class Path;

namespace bookmarkrules {

struct Record
{
    QString path; // Path::toString of the file
    int line = -1;
    int column = -1;
    // -1 to -9 for the numbered bookmarks 1 to 9, a positive serial number
    // otherwise, 0 until one is assigned.
    int number = 0;
    int fill = 0;
};

// The first record of the file text and line, or -1.
int indexAt(const QList<Record> &records, const QString &pathText, int line);
// The first record with that number, or -1.
int indexOfNumber(const QList<Record> &records, int number);
// The number a new bookmark takes: a numbered one keeps its number, any
// other takes the next serial (which is never handed out again).
int assignNumber(int &serial, int number);
// The indices of the file's records (by Path equality), ordered by line;
// records of one line keep their order.
QList<int> inFile(const QList<Record> &records, const Path &path);

// What a line change does to the records: each record's new line, the
// records to delete (in ascending order) and whether any record of the file
// was deleted or moved (also by 0), so that an open editor is re-marked.
struct LinePlan
{
    QList<int> lines;
    QList<int> removed;
    bool touched = false;
};
// `count` lines inserted after `line`: the file's records below it move
// down; one on `line` stays.
LinePlan linesInserted(const QList<Record> &records, const Path &path, int line, int count);
// Lines `line` .. `line` + `count` - 1 deleted: their records go, those
// below move up.
LinePlan linesDeleted(const QList<Record> &records, const Path &path, int line, int count);
// A change reported with a 1-based line and the change in the number of
// lines: deleted for a delta of 0 or less, inserted otherwise.
LinePlan editorLinesChanged(const QList<Record> &records, const Path &path, int line, int delta);

// Where a navigation command goes: an index (into the list, or into the
// file's ordered records) or -1 for nowhere, and the status message.
struct Step
{
    int index = -1;
    QString message;
};
// Through the whole list of `count` rows from `current` (-1 for none).
Step nextInList(int count, int current);
Step previousInList(int count, int current);
Step firstInList(int count);
Step lastInList(int count);
// Through the file's bookmark lines (ascending) from the caret line.
Step nextInDocument(const QList<int> &lines, int caretLine);
Step previousInDocument(const QList<int> &lines, int caretLine);
Step firstInDocument(const QList<int> &lines);
Step lastInDocument(const QList<int> &lines);

// The fill a stored value names: 0 to 25 as it is, anything else 0.
int validFill(int fill);

} // namespace bookmarkrules
