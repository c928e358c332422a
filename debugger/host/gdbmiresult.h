#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

class GDBMIResultScanner;
class TextBlocks;

// One node of a parsed GDB/MI result: an ordered list of named entries, each
// owning its child node. Tuples ({...}) and lists ([...]) are both plain
// nodes; a list element without a name has the empty name, and names may
// repeat. String values are GDBMIResultString leaves.
//
// Values are picked out with dotted paths: each component is a name, "*"
// (any name), "[N]" (the entry at index N, whatever its name; find only,
// and never as the last component) or empty (an entry with the empty name).
// A path that leads nowhere gives null, an empty list or an empty text.
//
// parse and the queries run on one thread: parsing shares one lexer.
class GDBMIResult
{
public:
    // Tuples and lists nested deeper than this fail to parse ("result
    // nesting too deep"): the parser recurses once per level.
    static constexpr int maximumNesting = 1000;
    // A result of more nodes than this is refused whole ("result of more
    // than 100000 nodes"): one line of a misbehaving gdb must not become a
    // tree of a gigabyte. The largest answers the debugger asks for (a
    // backtrace of 1024 frames) stay far below it.
    static constexpr qsizetype maximumNodes = 100000;

    GDBMIResult() = default;
    GDBMIResult(const GDBMIResult &) = delete;
    GDBMIResult &operator=(const GDBMIResult &) = delete;
    virtual ~GDBMIResult();

    // Nodes come from a small per-thread store of freed ones: a result
    // line makes and drops hundreds of them.
    static void *operator new(std::size_t size);
    static void operator delete(void *node, std::size_t size);

    // Walks the tree; it shows nothing.
    virtual void dump(int depth) const;
    // The decoded text of a string leaf, null for any other node.
    virtual const QString *text() const { return nullptr; }

    enum ParseOutcome { Parsed, SyntaxError, TooLarge };
    // Clears the node and parses a results text (what follows the class of
    // a record and its comma) into it. False after a syntax error, which is
    // logged when the error bit of the log mask is set; the entries made
    // before the error stay. A result over the node budget leaves the node
    // empty.
    bool parse(const QString &text);
    // The same for the part of `text` from `from` on (a record's results
    // inside its line, without copying them out).
    bool parse(const QString &text, qsizetype from);
    // The same, telling a refused result from a syntax error.
    ParseOutcome parseResults(const QString &text, qsizetype from);
    void clear();
    void append(const QString &name, std::unique_ptr<GDBMIResult> child);

    GDBMIResult *find(QStringView path) const;
    QList<GDBMIResult *> findAll(QStringView path) const;
    void findAll(QStringView path, QList<GDBMIResult *> &found) const;
    QString stringValue(QStringView path) const;
    QStringList stringValues(QStringView path) const;

    int entryCount() const { return int(m_entries.size()); }
    const QString &entryName(int index) const { return m_entries[std::size_t(index)].name; }
    GDBMIResult *entryChild(int index) const { return m_entries[std::size_t(index)].child.get(); }

    // Parses fixed texts and checks the answers of the queries; ends the
    // process with exit status 1 at the first wrong answer.
    static void selfTest();

private:
    struct Entry
    {
        QString name;
        std::unique_ptr<GDBMIResult> child;
    };

    // Parses entries up to the end of the text, ']' or '}' (not consumed).
    // `nodes` counts the nodes made by the whole parse.
    void parseResults(GDBMIResultScanner &scanner, int depth, qsizetype &nodes);
    void parseValue(GDBMIResultScanner &scanner, QString &&name, int depth, qsizetype &nodes);
    void appendEntry(QString &&name, std::unique_ptr<GDBMIResult> child);

    std::vector<Entry> m_entries;
};

// A string value: the text of a C string of gdb's output, decoded.
class GDBMIResultString : public GDBMIResult
{
public:
    explicit GDBMIResultString(QString text) : m_text(std::move(text)) {}

    void dump(int depth) const override;
    const QString *text() const override { return &m_text; }

    // The text of a quoted C string as gdb writes it (both quotes included):
    // \\, \", \n, \t and the other one-letter escapes, and octal \NNN
    // bytes, which with the plain characters make UTF-8.
    static QString decode(QStringView quoted);
    // The same text made in shared blocks; the quoted string must be valid
    // UTF-16.
    static QString decode(QStringView quoted, TextBlocks &texts);

private:
    QString m_text;
};
