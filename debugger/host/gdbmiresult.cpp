/*
 * Parses gdb's result text into a tree of nodes and answers path queries on it. The public
 * parseResults clears the node and loads the shared scanner; then the private parseResults and
 * parseValue call each other, one level of recursion for each tuple or list. Errors travel as
 * ParserException to a single catch, which turns them into an outcome. Nodes own their children,
 * so pointers from the queries last only until the tree is cleared, parsed into again or
 * destroyed.
 */
#include "debugger/host/gdbmiresult.h"

#include "debugger/expressions/parserexception.h"
#include "debugger/host/gdbmiresultscanner.h"
#include "support/diagnosticlog.h"
#include "support/textblocks.h"

#include <algorithm>

namespace {

// The scanner of every parse, made on the first and kept for the process
// (with the names it remembers).
GDBMIResultScanner &sharedScanner()
{
    static GDBMIResultScanner scanner;
    return scanner;
}

bool isIndexComponent(QStringView component)
{
    // "[]" passes too; find then reads its missing number as index 0.
    return component.size() >= 2 && component.startsWith(u'[') && component.endsWith(u']');
}

bool componentMatches(QStringView component, const QString &name)
{
    return component == u"*" || component == name;
}

char escapedCharacter(QChar letter)
{
    // Zero means that the letter is no known escape. It cannot be mistaken for a decoded
    // character, as a NUL is only written in octal, which both decoders test for first.
    switch (letter.unicode()) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'v': return '\v';
    case 'e': return '\033';
    case '\\': return '\\';
    case '"': return '"';
    case '\'': return '\'';
    default: return 0;
    }
}

bool isOctalDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '7';
}

// Freed nodes kept for the next parse of the thread, up to a bound: one
// block size serves both kinds of node.
class NodeStore
{
public:
    static constexpr std::size_t blockSize = 64;

    NodeStore() = default;
    NodeStore(const NodeStore &) = delete;
    NodeStore &operator=(const NodeStore &) = delete;
    // The unsized global delete: clang (before 19) declares the sized one
    // only with -fsized-deallocation, and the fuzz builds use clang.
    ~NodeStore()
    {
        for (void *block : m_free)
            ::operator delete(block);
    }

    void *take()
    {
        // The block freed last is reused first; the heap is asked only when none is left.
        if (m_free.empty())
            return ::operator new(blockSize);
        void *block = m_free.back();
        m_free.pop_back();
        return block;
    }

    void give(void *block)
    {
        if (m_free.size() < maximumKept)
            m_free.push_back(block);
        else
            ::operator delete(block);
    }

private:
    // 4,096 nodes, 256 KiB: more than the longest usual answer makes.
    static constexpr std::size_t maximumKept = 4096;
    std::vector<void *> m_free;
};

NodeStore &nodeStore()
{
    // One store for each thread, so no lock is needed. A node deleted on another thread joins that
    // thread's store.
    thread_local NodeStore store;
    return store;
}

} // namespace

void *GDBMIResult::operator new(std::size_t size)
{
    // The string leaf is the larger of the two node types, so checking it covers both.
    static_assert(sizeof(GDBMIResultString) <= NodeStore::blockSize);
    return size <= NodeStore::blockSize ? nodeStore().take() : ::operator new(size);
}

void GDBMIResult::operator delete(void *node, std::size_t size)
{
    // The virtual destructor makes `size` that of the real object, so this test takes the same
    // branch as operator new did, and only blocks of blockSize enter the store.
    if (size <= NodeStore::blockSize)
        nodeStore().give(node);
    else
        ::operator delete(node);
}

GDBMIResult::~GDBMIResult() = default;

void GDBMIResult::dump(int depth) const
{
    for (const Entry &entry : m_entries)
        entry.child->dump(depth + 1);
}

void GDBMIResult::clear()
{
    m_entries.clear();
}

void GDBMIResult::append(const QString &name, std::unique_ptr<GDBMIResult> child)
{
    appendEntry(QString(name), std::move(child));
}

void GDBMIResult::appendEntry(QString &&name, std::unique_ptr<GDBMIResult> child)
{
    // Tuples mostly hold a few entries: one allocation serves them.
    if (m_entries.empty())
        m_entries.reserve(8);
    m_entries.push_back(Entry{std::move(name), std::move(child)});
}

bool GDBMIResult::parse(const QString &text)
{
    return parse(text, 0);
}

bool GDBMIResult::parse(const QString &text, qsizetype from)
{
    return parseResults(text, from) == Parsed;
}

GDBMIResult::ParseOutcome GDBMIResult::parseResults(const QString &text, qsizetype from)
{
    clear();
    GDBMIResultScanner &scanner = sharedScanner();
    qsizetype nodes = 0;
    try {
        scanner.setText(text, from);
        parseResults(scanner, 0, nodes);
    } catch (const ParserException &error) {
        // The count passes the limit only just before parseValue throws for it, so it tells the
        // two kinds of failure apart without looking at the message.
        const bool tooLarge = nodes > maximumNodes;
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "GDB/MI result %s: %s", tooLarge ? "refused" : "parse error",
                       error.message().toLatin1().constData());
        if (!tooLarge)
            return SyntaxError;
        clear();
        return TooLarge;
    }
    return Parsed;
}

void GDBMIResult::parseResults(GDBMIResultScanner &scanner, int depth, qsizetype &nodes)
{
    // Either closing bracket ends the loop; parseValue, which knows what it opened, checks that it
    // is the right one. An empty tuple or list leaves at once with no entries.
    while (scanner.tokenType() != TOKEN_EOL && scanner.tokenType() != TOKEN_RBRACK && scanner.tokenType() != TOKEN_RCURLY) {
        QString name;
        // A value without a name is accepted in tuples as well as lists, so bkpt={...},{...} gives
        // one entry named "bkpt" and one with the empty name.
        if (scanner.tokenType() == TOKEN_IDENT) {
            name = scanner.identifier();
            scanner.next();
            if (scanner.tokenType() != TOKEN_ASSIGN)
                throw ParserException(QStringLiteral("= expected"));
            scanner.next();
        }
        parseValue(scanner, std::move(name), depth, nodes);
        // parseValue leaves the scanner on the value's last token, its string or its closing
        // bracket, and this steps past it.
        scanner.next();
        // The comma is optional, and one before a closing bracket does no harm.
        if (scanner.tokenType() == TOKEN_COMMA)
            scanner.next();
    }
}

void GDBMIResult::parseValue(GDBMIResultScanner &scanner, QString &&name, int depth, qsizetype &nodes)
{
    // Strings count as well as tuples and lists. The 100000th node is still made; the next one
    // throws before anything is allocated for it.
    if (++nodes > maximumNodes)
        throw ParserException(QStringLiteral("result of more than %1 nodes").arg(maximumNodes));
    if (scanner.tokenType() == TOKEN_STRING) {
        // A string with a surrogate is read as the lexer reads it, made valid first.
        QString text = scanner.tokenHasSurrogates()
            ? GDBMIResultString::decode(scanner.tokenText())
            : GDBMIResultString::decode(scanner.tokenView(), scanner.texts());
        appendEntry(std::move(name), std::make_unique<GDBMIResultString>(std::move(text)));
        return;
    }
    const bool tuple = scanner.tokenType() == TOKEN_LCURLY;
    if (!tuple && scanner.tokenType() != TOKEN_LBRACK)
        throw ParserException(QStringLiteral("syntax error"));
    // The top level has depth 0, so containers open at depths 0 to 999, and the one that would be
    // the 1001st level throws. Strings are handled above and are not limited by depth.
    if (depth >= maximumNesting)
        throw ParserException(QStringLiteral("result nesting too deep"));
    auto owned = std::make_unique<GDBMIResult>();
    GDBMIResult *child = owned.get();
    // Attached before its contents are read, so that what was parsed before a syntax error stays
    // in the tree. `child` remains valid however the entry list grows, because the node itself
    // does not move.
    appendEntry(std::move(name), std::move(owned));
    scanner.next();
    child->parseResults(scanner, depth + 1, nodes);
    if (tuple && scanner.tokenType() != TOKEN_RCURLY)
        throw ParserException(QStringLiteral("'}' expected"));
    if (!tuple && scanner.tokenType() != TOKEN_RBRACK)
        throw ParserException(QStringLiteral("']' expected"));
}

GDBMIResult *GDBMIResult::find(QStringView path) const
{
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0) {
        // The last component is compared as a name only, so a final "[0]" looks for an entry
        // called that. An empty path finds the first entry without a name.
        for (const Entry &entry : m_entries) {
            if (componentMatches(path, entry.name))
                return entry.child.get();
        }
        return nullptr;
    }
    const QStringView head = path.left(dot);
    const QStringView rest = path.mid(dot + 1);
    if (isIndexComponent(head)) {
        bool number = false;
        qsizetype index = head.mid(1, head.size() - 2).toLongLong(&number);
        // Brackets around something that is no number select the first entry: "[x].level" reads
        // like "[0].level".
        if (!number)
            index = 0;
        if (index < 0 || index >= qsizetype(m_entries.size()))
            return nullptr;
        return m_entries[std::size_t(index)].child->find(rest);
    }
    for (const Entry &entry : m_entries) {
        // Only the first entry of the name is followed.
        if (componentMatches(head, entry.name))
            return entry.child->find(rest);
    }
    return nullptr;
}

QList<GDBMIResult *> GDBMIResult::findAll(QStringView path) const
{
    QList<GDBMIResult *> found;
    findAll(path, found);
    return found;
}

// Follows each matching entry, depth first, so results come in the order of the text. "[N]" has no
// special meaning here and is compared as a name.
void GDBMIResult::findAll(QStringView path, QList<GDBMIResult *> &found) const
{
    const qsizetype dot = path.indexOf(u'.');
    const QStringView head = dot < 0 ? path : path.left(dot);
    for (const Entry &entry : m_entries) {
        if (!componentMatches(head, entry.name))
            continue;
        if (dot < 0)
            found.append(entry.child.get());
        else
            entry.child->findAll(path.mid(dot + 1), found);
    }
}

QString GDBMIResult::stringValue(QStringView path) const
{
    const GDBMIResult *node = find(path);
    // A tuple, a list and a missing node all end as an empty text, just as an empty string value
    // does; use find to tell them apart.
    const QString *value = node ? node->text() : nullptr;
    return value ? *value : QString();
}

QStringList GDBMIResult::stringValues(QStringView path) const
{
    QStringList values;
    for (const GDBMIResult *node : findAll(path)) {
        // Tuples and lists that match are skipped, so the answer can be shorter than findAll's and
        // its indexes need not agree.
        if (const QString *value = node->text())
            values.append(*value);
    }
    return values;
}

void GDBMIResultString::dump(int) const {}

QString GDBMIResultString::decode(QStringView quoted, TextBlocks &texts)
{
    // The first and last characters are dropped unchecked; fewer than two give an empty text.
    const QStringView inner = quoted.size() >= 2 ? quoted.mid(1, quoted.size() - 2) : QStringView();
    if (!inner.contains(u'\\'))
        return texts.add(inner);
    // Without octal escapes the UTF-8 round trip of decode() changes
    // nothing but the escapes: the text is decoded in place.
    char16_t *out = texts.reserve(inner.size());
    qsizetype written = 0;
    for (qsizetype at = 0; at < inner.size(); ++at) {
        const QChar c = inner[at];
        // A backslash at the very end has no letter after it and is copied as it is.
        if (c != u'\\' || at + 1 == inner.size()) {
            out[written++] = c.unicode();
            continue;
        }
        const QChar letter = inner[at + 1];
        // Octal bytes may combine into one character, which this loop cannot do, so its output so
        // far is dropped and the whole string goes through the byte decoder.
        if (isOctalDigit(letter))
            return texts.add(decode(quoted));
        if (const char plain = escapedCharacter(letter)) {
            out[written++] = char16_t(plain);
            ++at;
        } else {
            // Unknown escapes stay as written.
            out[written++] = u'\\';
        }
    }
    return texts.take(written);
}

QString GDBMIResultString::decode(QStringView quoted)
{
    const QStringView inner = quoted.size() >= 2 ? quoted.mid(1, quoted.size() - 2) : QStringView();
    qsizetype escape = inner.indexOf(u'\\');
    if (escape < 0)
        return inner.toString();
    // Octal escapes are bytes: the whole text is gathered as UTF-8.
    QByteArray bytes;
    bytes.reserve(inner.size());
    qsizetype at = 0;
    while (escape >= 0) {
        // Copies the plain text between the previous escape and this one.
        bytes += inner.mid(at, escape - at).toUtf8();
        at = escape + 1;
        if (at >= inner.size()) {
            bytes += '\\';
            break;
        }
        const QChar letter = inner.at(at);
        if (isOctalDigit(letter)) {
            int value = 0;
            // At most three digits belong to one escape: \1012 is the byte 0101 and then a plain
            // 2, "A2". Two escapes can form one character: \303\251 gives the bytes C3 A9, which
            // the final conversion reads as "é".
            for (int digits = 0; digits < 3 && at < inner.size() && isOctalDigit(inner.at(at)); ++digits, ++at)
                value = value * 8 + (inner.at(at).unicode() - '0');
            // Three digits reach 0777, which is 511; the mask keeps the low eight bits, here 255.
            bytes += char(value & 0xFF);
        } else if (const char plain = escapedCharacter(letter)) {
            bytes += plain;
            ++at;
        } else {
            // Unknown escapes stay as written.
            bytes += '\\';
        }
        // The search resumes behind the characters already used, so the second backslash of an
        // escaped pair does not begin another escape. After an unknown escape `at` is still on its
        // letter, which goes out with the next plain stretch.
        escape = at < inner.size() ? inner.indexOf(u'\\', at) : -1;
    }
    if (at < inner.size())
        bytes += inner.mid(at).toUtf8();
    // Converted only once everything is gathered, as a character's bytes may come from several
    // escapes. Bytes that are not valid UTF-8 become replacement characters.
    return QString::fromUtf8(bytes);
}
