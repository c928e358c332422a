#pragma once

#include <QRegularExpression>
#include <QString>

class QRegularExpressionMatch;

// The options and texts of a search, shared by find and replace in the editor,
// find in files and the logs' search.
struct FindParameters
{
    enum Flag : quint32 {
        RegularExpression = 0x1,
        WholeWord = 0x2,
        MatchCase = 0x4,
        Backwards = 0x8,
        ReportStatus = 0x10,
        WrapAround = 0x20,
        StartExactly = 0x40,
        Dependencies = 0x80,
        GreedyRegExp = 0x100,
    };

    enum FindContext : qint32 {
        CurrentDocument = 0,
        AllOpenDocuments = 1,
        CurrentProject = 2,
        EntireSolution = 3,
        SingleFolder = 4,
        FolderAndSubfolders = 5,
    };

    quint32 flags = 0;
    qint32 context = CurrentDocument;
    QString findText;
    QString replaceText;
    QString fileTypes;
    QString folder;

    // "match case, whole word, regexp, dependencies", only the options set.
    QString description() const;
    QRegularExpression regExp() const;
};

// A plain text is searched as the regular expression of its escaped text.
// Matching is minimal unless the text is a regular expression marked greedy.
QRegularExpression makeRegExp(const QString &text, bool isRegExp, bool matchCase, bool greedy);
QRegularExpression findRegExp(const QString &text, quint32 flags);
QString escapeRegExp(const QString &text);

// The position of the next match at or after start (or the last at or before
// it, backwards), -1 for none. Empty matches never count. A whole-word match
// has no ASCII letter, digit or '_' on either side. The match itself goes to
// lastMatch when given, for expandCaptures.
int searchText(const QRegularExpression &regExp, const QString &text, int start, bool forward, bool wholeWord,
               QString &matched, QRegularExpressionMatch *lastMatch = nullptr);
// Backwards with FindParameters::Backwards, whole words with FindParameters::WholeWord.
int findInText(const QRegularExpression &regExp, const QString &text, int start, quint32 flags, QString &matched,
               QRegularExpressionMatch *lastMatch = nullptr);
// Non-overlapping matches from start on.
int countMatches(const QRegularExpression &regExp, const QString &text, int start, bool wholeWord);
// Replaces \0 to \9 in the replacement by the match's captured texts (empty
// for captures that do not exist) in one scan from the left: inserted text is
// never expanded again, "\\" gives one backslash, a reference takes one digit
// ("\10" is capture 1 and then "0"), and any other backslash stays as it is.
void expandCaptures(const QRegularExpressionMatch &match, QString &replacement);
