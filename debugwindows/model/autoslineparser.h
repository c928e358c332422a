#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// Reads the identifiers, member accesses and indexed expressions of one
// source line, in the order the Autos window evaluates them. Tokens are
// numbers (never autos), identifiers, the five characters "(", ")", ".",
// "[", "]", and single other characters; "->" is two other tokens, so a
// member reached through a pointer is an auto of its own name only. A
// function name (an identifier followed by "(") is not an auto, and an
// indexed expression is one only when its index does not begin with an
// identifier.
//
// The walk keeps its pending brackets on a heap stack, so a line of any
// length or nesting costs no native stack. Candidates that equal a word of
// the skip lists (case-sensitively) are dropped, and so are candidates whose
// evaluation would change the target ("++", "--" or an assignment inside an
// index): the window evaluates every auto at every stop.
class AutosLineParser
{
public:
    enum TokenKind { Other = 0, End = 1, Identifier = 2 };
    // Longer member or index expressions are not autos: nobody reads them
    // in a row, and nested indexes would make one text per level, each as
    // long as the line.
    static constexpr qsizetype MaximumAutoLength = 1024;

    // `skipLists`: the words never evaluated (the colouring parser's first
    // and third lists).
    explicit AutosLineParser(const QList<QStringList> &skipLists = {});

    // The autos of the line, simplified (white-space runs one blank, ends
    // trimmed), in order; an expression met twice is listed twice.
    QStringList autos(const QString &line);

    // Whether evaluating the text could write to the target: it holds "++",
    // "--" or an assignment ("=" outside "==", "!=", "<=", ">=").
    static bool changesTarget(const QString &text);

private:
    struct Pending
    {
        enum Kind { Parenthesis, Index } kind;
        qsizetype start;
    };

    void nextToken();
    QChar current() const;
    void advance();
    void skipOthers();
    void parseExpression();
    // The member and index loop after an identifier that starts at `start`:
    // true when it stopped inside "[" with the index's first token read.
    bool followAccesses(qsizetype start);
    void addAuto(const QString &expression);
    // The line's text from `start` to `end`, unless it is too long.
    void addAuto(qsizetype start, qsizetype end);

    QSet<QString> m_skipWords;
    QString m_line;
    qsizetype m_position = 0;
    qsizetype m_tokenStart = 0;
    int m_tokenKind = End;
    std::vector<Pending> m_pending;
    QStringList m_autos;
};
