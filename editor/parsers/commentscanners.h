#pragma once

// Scanners that colour what comments and strings of several languages share:
// links, task tags at the start of a comment and spell-checked words. Each
// takes the input position (in the line's display text) and advances it past
// what it consumed, writing through the line's writer. None changes the
// parser's `currentStyle`, `state` or fold counts.

#include <QString>
#include <QStringList>

class CodeEditParser;
class StyledLineWriter;

// The spelling dictionary the parsers consult. The editor installs an
// adapter over its dictionary and withdraws it (null) while it recomputes
// line states.
class SpellingDictionary
{
public:
    virtual ~SpellingDictionary();
    virtual bool isCorrect(const QString &word) const = 0;
};

SpellingDictionary *spellingDictionary();
void setSpellingDictionary(SpellingDictionary *dictionary);

// Withdraws the dictionary for its lifetime (no word is checked while line
// states are recomputed) and puts it back afterwards.
class SpellingDictionaryWithdrawal
{
public:
    SpellingDictionaryWithdrawal() : m_saved(spellingDictionary()) { setSpellingDictionary(nullptr); }
    ~SpellingDictionaryWithdrawal() { setSpellingDictionary(m_saved); }
    SpellingDictionaryWithdrawal(const SpellingDictionaryWithdrawal &) = delete;
    SpellingDictionaryWithdrawal &operator=(const SpellingDictionaryWithdrawal &) = delete;

private:
    SpellingDictionary *m_saved;
};

// Limits the check, for its lifetime, to the words that start in
// [from, to) of the text being styled (an empty range checks none), and
// puts back the limit before it afterwards: a long line is spell-checked
// where it is shown.
class SpellingWindow
{
public:
    SpellingWindow(const ushort *from, const ushort *to);
    ~SpellingWindow();
    SpellingWindow(const SpellingWindow &) = delete;
    SpellingWindow &operator=(const SpellingWindow &) = delete;

private:
    const ushort *m_savedFrom;
    const ushort *m_savedTo;
    bool m_savedSet;
};

// Whether words are checked now: a dictionary is installed and "Text
// Editor/Spell Checking" is on.
bool spellingActive();

// 8 for "file://" or "http://", 9 for "https://" (schemes in either case)
// when a URL character follows; otherwise 0.
int urlPrefixLength(const ushort *text);
bool isUrlCharacter(ushort c);
// Writes the link at `in` (its scheme is `prefixLength` characters) in style
// 73, ending before `stopChar` or the first character that is not a URL
// character, then re-selects the parser's current style.
void scanLink(CodeEditParser *parser, const ushort *&in, StyledLineWriter &out, int prefixLength, ushort stopChar);
// After a comment opener: copies white space, then colours a task-tag word
// (styles 10, 11, 12) followed by a return to style 2.
void scanCommentTag(const ushort *&in, StyledLineWriter &out);
// At a letter inside a comment: a link, or a word spell-checked when the
// settings ask for it.
void scanCommentWord(CodeEditParser *parser, const ushort *&in, StyledLineWriter &out, ushort stopChar);
// Copies the word of letters and apostrophes at `in`, underlined when the
// dictionary rejects it and spell checking is on.
void scanSpelledWord(const ushort *&in, StyledLineWriter &out);

// The task-tag lists, read once from the settings. Tests reset them.
struct CommentTagLists
{
    QStringList fixme;
    QStringList attention;
    QStringList lint;
};
const CommentTagLists &commentTagLists();
void resetCommentTagListsForTesting();
