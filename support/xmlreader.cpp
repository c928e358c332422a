#include "support/xmlreader.h"

#include "support/xmldocument.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>

namespace {

// Byte classes of the "C" locale, which the parser's files are read in:
// no byte of 0x80 or above is white space or part of a name.
bool isWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_';
}

// The first token-length bytes of `word` equal the token (strncmp).
bool tokenIsPrefixOf(const char *word, const char *token, qsizetype length)
{
    return size_t(length) <= std::strlen(word) && std::memcmp(word, token, size_t(length)) == 0;
}

// Appends `run` to `out`, decoding references and, for text, dropping
// carriage returns.
void appendDecoded(QByteArray &out, const char *run, qsizetype length, bool dropReturns)
{
    // Most runs hold neither: one copy, sized at once.
    if (!std::memchr(run, '&', size_t(length)) && !(dropReturns && std::memchr(run, '\r', size_t(length)))) {
        if (out.isEmpty())
            out = QByteArray(run, length); // one exact allocation
        else
            out.append(run, length);
        return;
    }
    qsizetype plain = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = run[i];
        if (c != '&' && !(dropReturns && c == '\r'))
            continue;
        out.append(run + plain, i - plain);
        if (c == '&') {
            char bytes[4];
            const int n = decodeXMLReference(run, length, i, bytes);
            out.append(bytes, n);
        }
        plain = i + 1;
    }
    out.append(run + plain, length - plain);
}

class Parser
{
public:
    Parser(XMLParserState &state, XMLDocument &document, const char *begin, const char *end)
        : s(state), doc(document), end(end), counted(begin + 1)
    {
        s.cursor = begin;
        s.line = 0;
        s.error = XMLParserState::NoError;
        s.unclosedName.clear();
        s.unclosedLine = -1;
        s.extraRootName.clear();
        s.extraRootLine = -1;
    }

    std::unique_ptr<XMLNode> run();

private:
    void releaseConsumed();

    char peek() const { return s.cursor < end ? *s.cursor : '\0'; }
    bool atEnd() const { return s.cursor >= end; }
    void step() { if (s.cursor < end) ++s.cursor; }
    qsizetype tokenLength() const { return s.tokenEnd - s.tokenStart; }
    QByteArray token() const { return QByteArray(s.tokenStart, tokenLength()); }
    QByteArray interned(QHash<QByteArray, QByteArray> &table);
    QByteArray nameToken();
    QByteArray valueToken();
    int line();

    void skipWhite();
    void readName();
    void readQuoted(char quote);
    const char *findCloser(const char *from, char c) const;
    void appendToOpen(std::unique_ptr<XMLNode> node);

    void comment(int nodeLine);
    void bang(int nodeLine);
    bool endTag();
    bool processingInstruction();
    bool startTag(int nodeLine);
    void text();
    bool isLayoutText(const char *start, const char *stop) const;

    XMLParserState &s;
    XMLDocument &doc;
    const char *const end;
    const char *released = nullptr; // pages below this went back to the system
    const char *counted; // line ends before this byte are in s.line
    std::vector<std::unique_ptr<XMLElement>> open;
    std::unique_ptr<XMLNode> result;
    // Element and attribute names repeat throughout a file: each distinct
    // name is stored once and shared by every node that uses it.
    QHash<QByteArray, QByteArray> names;
    QHash<QByteArray, QByteArray> values;
    // The markup just read closed an element (an end tag or "<name/>").
    bool closedElement = false;
};

QByteArray Parser::interned(QHash<QByteArray, QByteArray> &table)
{
    // A key over the input's bytes for the look-up; a copy only when new.
    const QByteArray key = QByteArray::fromRawData(s.tokenStart, tokenLength());
    const auto found = table.constFind(key);
    if (found != table.constEnd())
        return found.value();
    const QByteArray bytes = token();
    table.insert(bytes, bytes);
    return bytes;
}

QByteArray Parser::nameToken()
{
    return interned(names);
}

QByteArray Parser::valueToken()
{
    // Values repeat too (the derivedFrom of thousands of elements names a
    // few sources): short plain ones are shared like names, up to a bound,
    // so that a file of distinct values does not grow a large table.
    constexpr qsizetype longestShared = 64;
    constexpr qsizetype mostShared = 1 << 16;
    const qsizetype length = tokenLength();
    if (length <= longestShared && !std::memchr(s.tokenStart, '&', size_t(length))
        && (values.size() < mostShared || values.contains(QByteArray::fromRawData(s.tokenStart, length))))
        return interned(values);
    QByteArray value(s.tokenStart, 0);
    appendDecoded(value, s.tokenStart, length, false);
    return value;
}

// The line counter grows on each newline the cursor steps onto; counting
// lazily keeps the scans plain memchr loops.
int Parser::line()
{
    const char *upTo = std::min(s.cursor + 1, end);
    // memchr from one line end to the next: lines are tens of bytes long,
    // and a byte-by-byte count cost as much as the rest of the scan.
    while (counted < upTo) {
        const void *newline = std::memchr(counted, '\n', size_t(upTo - counted));
        if (!newline) {
            counted = upTo;
            break;
        }
        ++s.line;
        counted = static_cast<const char *>(newline) + 1;
    }
    return s.line;
}

void Parser::skipWhite()
{
    while (s.cursor < end && isWhite(*s.cursor))
        ++s.cursor;
}

void Parser::readName()
{
    s.tokenStart = s.cursor;
    while (s.cursor < end && isNameChar(*s.cursor))
        ++s.cursor;
    s.tokenEnd = s.cursor;
    skipWhite();
}

void Parser::readQuoted(char quote)
{
    s.tokenStart = s.cursor;
    const void *found = std::memchr(s.cursor, quote, size_t(end - s.cursor));
    s.tokenEnd = found ? static_cast<const char *>(found) : end;
    s.cursor = s.tokenEnd;
    step();
    skipWhite();
}

// The first of `c`, `c` directly followed by '>'. A doubled `c` not followed
// by '>' resumes the scan after the pair, so "--->" does not close a comment.
const char *Parser::findCloser(const char *p, char c) const
{
    while (p < end) {
        p = static_cast<const char *>(std::memchr(p, c, size_t(end - p)));
        if (!p)
            return nullptr;
        if (p + 1 < end && p[1] == c) {
            if (p + 2 < end && p[2] == '>')
                return p;
            p += 2;
        } else {
            ++p;
        }
    }
    return nullptr;
}

void Parser::appendToOpen(std::unique_ptr<XMLNode> node)
{
    if (!open.empty())
        open.back()->appendChild(std::move(node));
}

void Parser::comment(int nodeLine)
{
    const char *start = s.cursor + 3; // after "!--"
    const char *close = findCloser(start, '-');
    if (!close) {
        s.cursor = end;
        return;
    }
    if (s.keepText) {
        auto node = std::make_unique<XMLComment>(QByteArrayView(start, close - start));
        node->setLine(nodeLine);
        appendToOpen(std::move(node));
    }
    s.cursor = close + 3;
}

// "<!" not followed by "--": a CDATA section, a DOCTYPE line, or text.
void Parser::bang(int nodeLine)
{
    step();
    readName();
    if (tokenLength() == 0) { // '[' is no name character: "<![CDATA["
        step();
        readName();
        step();
        const char *start = s.cursor;
        const char *close = findCloser(start, ']');
        if (!close) {
            s.cursor = end;
            return;
        }
        auto node = std::make_unique<XMLCDATASection>(QByteArrayView(start, close - start));
        node->setLine(nodeLine);
        appendToOpen(std::move(node));
        s.cursor = close + 3;
    } else if (tokenIsPrefixOf("DOCTYPE", s.tokenStart, tokenLength())) {
        readName();
        if (peek() == '>') {
            doc.setDoctype(token());
            step();
        }
    }
}

bool Parser::endTag()
{
    step(); // the '/'
    if (peek() != '>') {
        readName();
        if (!open.empty()) {
            const QByteArray &name = open.back()->nameBytes();
            const qsizetype n = tokenLength();
            if (n > name.size() || std::memcmp(name.constData(), s.tokenStart, size_t(n)) != 0) {
                line();
                s.error = XMLParserState::TagMismatch;
                return false;
            }
        }
    }
    if (peek() == '>') {
        closedElement = true;
        if (!open.empty()) {
            std::unique_ptr<XMLElement> closed = std::move(open.back());
            open.pop_back();
            if (open.empty())
                result = std::move(closed);
            else
                open.back()->appendChild(std::move(closed));
        }
        step();
    }
    return true;
}

// False when a malformed XML declaration ends the parse at once.
bool Parser::processingInstruction()
{
    step(); // the '?'
    readName();
    if (!tokenIsPrefixOf("xml", s.tokenStart, tokenLength()))
        return true; // not recognised: the rest is text
    readName();
    while (!atEnd() && peek() != '?') {
        const QByteArray name = token();
        skipWhite();
        if (peek() != '=') {
            const char *before = s.cursor;
            readName();
            if (s.cursor == before)
                step(); // a stray byte: step over it rather than loop forever
            continue;
        }
        step();
        skipWhite();
        const char quote = peek();
        if (atEnd() || (quote != '"' && quote != '\''))
            return false;
        step();
        readQuoted(quote);
        if (name == "version")
            doc.setVersion(token());
        else if (name == "encoding")
            doc.setEncoding(token());
        readName();
    }
    if (peek() == '?') {
        step();
        if (peek() == '>')
            step();
    }
    return true;
}

bool Parser::startTag(int nodeLine)
{
    readName();
    if (open.size() >= size_t(maxXMLDepth)) {
        line();
        s.error = XMLParserState::TooDeep;
        return false;
    }
    std::unique_ptr<XMLElement> element = doc.createElement(nameToken());
    element->setLine(nodeLine);
    if (open.empty() && result && s.extraRootLine < 0) {
        s.extraRootName = element->nameBytes();
        s.extraRootLine = nodeLine;
    }
    open.push_back(std::move(element));
    for (;;) {
        if (atEnd())
            return true;
        const char c = peek();
        if (c == '/')
            return endTag();
        if (c == '>') {
            step();
            return true;
        }
        if (!isLetter(c) && c != '-' && c != ':' && c != '_') {
            line();
            s.error = XMLParserState::BadName;
            return false;
        }
        readName();
        QByteArray name = nameToken();
        if (atEnd() || peek() != '=')
            continue;
        step();
        skipWhite();
        const char quote = peek();
        if (atEnd() || (quote != '"' && quote != '\''))
            continue;
        step();
        readQuoted(quote);
        open.back()->setAttribute(std::move(name), valueToken());
    }
}

// White space only, after an element's end or before a child's start tag.
bool Parser::isLayoutText(const char *start, const char *stop) const
{
    if (!std::all_of(start, stop, isWhite))
        return false;
    if (closedElement)
        return true;
    return stop + 1 < end && (isLetter(stop[1]) || stop[1] == '_' || stop[1] == ':');
}

void Parser::text()
{
    const char *start = s.cursor;
    const void *lt = std::memchr(start, '<', size_t(end - start));
    const char *stop = lt ? static_cast<const char *>(lt) : end;
    if (!open.empty() && s.keepText && (s.keepLayoutText || !isLayoutText(start, stop))) {
        const qsizetype length = stop - start;
        std::unique_ptr<XMLData> node;
        // Most texts hold neither references nor carriage returns: the node
        // copies them straight from the input.
        if (!std::memchr(start, '&', size_t(length)) && !std::memchr(start, '\r', size_t(length))) {
            node = std::make_unique<XMLData>(QByteArrayView(start, length));
        } else {
            QByteArray bytes;
            appendDecoded(bytes, start, length, true);
            node = std::make_unique<XMLData>(bytes);
        }
        node->setLine(line());
        open.back()->appendChild(std::move(node));
    }
    s.cursor = stop;
}

// At the start of a construct nothing behind the cursor is read again: the
// line count has reached it and every text taken is a copy. Whole pages are
// handed back once a megabyte has passed (the bytes read as zeros
// afterwards, which nothing does).
void Parser::releaseConsumed()
{
    constexpr std::uintptr_t page = 4096;
    constexpr std::ptrdiff_t batch = 1 << 20;
    const char *consumed = std::min(counted, s.cursor);
    if (!released)
        released = consumed;
    if (consumed - released < batch)
        return;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(released) + page - 1) & ~(page - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(consumed) & ~(page - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
    released = consumed;
}

std::unique_ptr<XMLNode> Parser::run()
{
    if (atEnd())
        return nullptr;
    skipWhite();
    if (peek() != '<')
        return nullptr;
    for (;;) {
        const int nodeLine = line();
        if (s.releaseConsumed)
            releaseConsumed();
        step(); // the '<'
        closedElement = false;
        const char c = peek();
        bool goOn = true;
        if (c == '!') {
            if (end - s.cursor >= 3 && s.cursor[1] == '-' && s.cursor[2] == '-')
                comment(nodeLine);
            else
                bang(nodeLine);
        } else if (c == '/') {
            goOn = endTag();
        } else if (c == '?') {
            if (!processingInstruction())
                return nullptr;
        } else {
            goOn = startTag(nodeLine);
        }
        if (!goOn)
            break;
        text();
        if (atEnd())
            break;
    }
    line();
    if (!open.empty() && s.error == XMLParserState::NoError) {
        s.unclosedName = open.back()->nameBytes();
        s.unclosedLine = open.back()->line();
    }
    return std::move(result);
}

} // namespace

std::unique_ptr<XMLNode> parseXML(XMLParserState &state, XMLDocument &document, const char *begin, const char *end)
{
    // A NUL byte ends the input, as it would end a C string.
    if (const void *nul = std::memchr(begin, '\0', size_t(end - begin)))
        end = static_cast<const char *>(nul);
    return Parser(state, document, begin, end).run();
}

int decodeXMLReference(const char *token, qsizetype length, qsizetype &index, char out[4])
{
    static const struct
    {
        const char *text;
        char byte;
    } named[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};

    const qsizetype rest = length - index;
    const char *at = token + index;
    for (const auto &n : named) {
        const qsizetype size = qsizetype(std::strlen(n.text));
        if (rest >= size && std::memcmp(at, n.text, size_t(size)) == 0) {
            index += size - 1;
            out[0] = n.byte;
            return 1;
        }
    }
    out[0] = '&';
    if (rest < 2 || at[1] != '#')
        return 1;
    qsizetype j = index + 2;
    unsigned base = 10;
    if (j < length && token[j] == 'x') {
        base = 16;
        ++j;
    }
    // Every byte up to the ';' counts as a digit (unknown bytes as 0), as
    // the files this reads have always been decoded.
    char32_t value = 0;
    bool tooLarge = false;
    for (; j < length && token[j] != ';'; ++j) {
        const char c = token[j];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'z')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        if (!tooLarge)
            value = value * base + digit;
        tooLarge = tooLarge || value > 0x10FFFF;
    }
    if (j >= length || tooLarge || (value >= 0xD800 && value <= 0xDFFF))
        return 1; // not a character: left as text
    index = j;
    if (value <= 0xFF) {
        out[0] = char(value);
        return 1;
    }
    if (value <= 0x7FF) {
        out[0] = char(0xC0 | (value >> 6));
        out[1] = char(0x80 | (value & 0x3F));
        return 2;
    }
    if (value <= 0xFFFF) {
        out[0] = char(0xE0 | (value >> 12));
        out[1] = char(0x80 | ((value >> 6) & 0x3F));
        out[2] = char(0x80 | (value & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (value >> 18));
    out[1] = char(0x80 | ((value >> 12) & 0x3F));
    out[2] = char(0x80 | ((value >> 6) & 0x3F));
    out[3] = char(0x80 | (value & 0x3F));
    return 4;
}
