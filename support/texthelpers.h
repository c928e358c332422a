#pragma once

#include <utility>

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>

// Small text transformations used across the framework. None of them throws;
// a text that needs no change is answered unchanged (shared).

// The HTML/XML entities of '"', '&', '\'', '<', '>' and the middle dot.
QString htmlEscape(const QString &text);
// The inverse of htmlEscape, plus "&nbsp;" (an ordinary space); other
// entities, numeric references included, stay as written.
QString htmlUnescape(const QString &text);

// UTF-8 bytes as text; each maximal part of an ill-formed sequence becomes
// one U+FFFD (the Unicode standard's recommended practice, which Qt's own
// decoder does not follow for sequences cut short).
QString decodeUtf8WithReplacement(QByteArrayView bytes);

// Removes erase-line (ESC [ K) and colour (ESC [ ... m) sequences.
QString stripAnsiEscapes(const QString &text);

// Expands $(name) from the table (a missing name gives an empty text);
// "$$" gives '$' and takes the next character literally. Values are expanded
// again unless noRepeat is set; nesting, total work and the result's length
// are bounded (ExpansionBudget), and a warning names the reference where
// expansion stopped.
QString expandVariables(const QString &text, const QMap<QString, QString> &table, bool noRepeat = false);

// "name=value" (the first '=' splits) into the table; false without '='.
bool parseAssignment(QMap<QString, QString> &table, const QString &text);

// Single-unit insertions, deletions and substitutions that turn a into b.
int levenshteinDistance(const QChar *a, int lengthA, const QChar *b, int lengthB);
int editDistance(const QString &a, const QString &b, bool caseSensitive = true);

// Whether two texts are views of the same characters (one a copy of the
// other): such texts are equal without comparing them.
inline bool sharesCharacters(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// Whether two texts are equal, told without comparing them when one is a
// copy of the other (the common case for the configuration names a build
// hands around).
inline bool sameText(const QString &a, const QString &b)
{
    return sharesCharacters(a, b) || a == b;
}

// A Unicode letter or number, or '_'.
bool isWordChar(QChar c);
int leadingWhitespaceCount(const QString &text);
// True for a character beyond U+00FF or a zero character.
bool hasNonLatin1Characters(const QString &text);

void sortDescending(QStringList &list);
// Runs of equal neighbours shrink to one entry.
void removeAdjacentDuplicates(QStringList &list);
// The items of a ';'-separated list, empty items dropped (no escapes).
QStringList splitSemicolonList(const QString &text);
// The text between double quotes when it holds a blank, else as it is.
QString quoteIfSpaced(const QString &text);
// The span [begin, end) of a text to remove, widened to its whole line (the
// line end included) when nothing but spaces and tabs (and a CR) stand
// beside it on that line, so that a removed statement leaves no empty line.
std::pair<qsizetype, qsizetype> lineRemovalSpan(const QString &text, qsizetype begin, qsizetype end);
