#include "converter/foreignxml.h"
#include "converter/foreignxmltree.h"
#include "support/hexception.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// A strict single-pass reader for the form nearly every workspace file has.
// It refuses (answers null) at the first thing it is not sure to read as Qt's
// DOM does: the DOM then reads the file, so a refusal costs time, never a
// different result. Nothing here reports errors to the user.

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Text the DOM drops: it trims with Unicode's notion of white space, so a
// no-break space or a next-line character (also written as a reference) is
// blank there. Only called for text whose ASCII characters are all blanks.
bool isUnicodeBlank(const char *start, qsizetype size)
{
    return QString::fromUtf8(start, size).trimmed().isEmpty();
}

// What the hot loops need to know of a byte, looked up instead of tested
// by a chain of comparisons.
enum ByteClass : quint8 {
    PlainByte,     // printable ASCII with no meaning in character data
    BlankByte,     // ' ', '\t', '\n'
    SpecialByte,   // '<', '&', '>', '\r', control characters, bytes past ASCII
};
enum NameByte : quint8 { NoNameByte, NameStartByte, NameByte };

struct ByteTables
{
    std::array<quint8, 256> text{};
    std::array<quint8, 256> name{};

    constexpr ByteTables()
    {
        for (int c = 0; c < 256; ++c) {
            const bool blank = c == ' ' || c == '\t' || c == '\n';
            const bool special = c < 0x20 || c >= 0x7F || c == '<' || c == '&' || c == '>';
            text[c] = blank ? BlankByte : (special ? SpecialByte : PlainByte);
            const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            const bool inside = (c >= '0' && c <= '9') || c == '-' || c == '.';
            name[c] = start ? NameStartByte : (inside ? NameByte : NoNameByte);
        }
        // DEL is an allowed character like any other printable one.
        text[0x7F] = PlainByte;
    }
};

constexpr ByteTables byteTables;

quint8 textClass(char c)
{
    return byteTables.text[static_cast<unsigned char>(c)];
}

bool isNameStart(char c)
{
    return byteTables.name[static_cast<unsigned char>(c)] == NameStartByte;
}

bool isNameChar(char c)
{
    return byteTables.name[static_cast<unsigned char>(c)] != NoNameByte;
}

// The number of bytes `a` and of bytes `b` in [p, end): one pass that sizes
// the tree's arrays, sixteen bytes a step where the processor allows.
std::pair<size_t, size_t> countTwoBytes(const char *p, const char *end, char a, char b)
{
    size_t countA = 0;
    size_t countB = 0;
#ifdef __SSE2__
    const __m128i wantA = _mm_set1_epi8(a);
    const __m128i wantB = _mm_set1_epi8(b);
    const __m128i zero = _mm_setzero_si128();
    // Byte counters of one lane overflow past 255 steps: summed before.
    while (end - p >= 16) {
        const qsizetype steps = std::min<qsizetype>((end - p) / 16, 255);
        __m128i sumA = zero;
        __m128i sumB = zero;
        for (qsizetype i = 0; i < steps; ++i, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            sumA = _mm_sub_epi8(sumA, _mm_cmpeq_epi8(bytes, wantA));
            sumB = _mm_sub_epi8(sumB, _mm_cmpeq_epi8(bytes, wantB));
        }
        const __m128i totalA = _mm_sad_epu8(sumA, zero);
        const __m128i totalB = _mm_sad_epu8(sumB, zero);
        countA += size_t(_mm_cvtsi128_si32(totalA)) + size_t(_mm_cvtsi128_si32(_mm_srli_si128(totalA, 8)));
        countB += size_t(_mm_cvtsi128_si32(totalB)) + size_t(_mm_cvtsi128_si32(_mm_srli_si128(totalB, 8)));
    }
#endif
    for (; p < end; ++p) {
        countA += *p == a;
        countB += *p == b;
    }
    return {countA, countB};
}

// Characters XML allows.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the well-formed UTF-8 sequence of an allowed character at
// `p` (a byte of 0x80 or above); 0 when there is none.
int utf8SequenceLength(const char *p, const char *end)
{
    const auto byte = [p](int i) { return static_cast<unsigned char>(p[i]); };
    const unsigned char lead = byte(0);
    int length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || !isXmlChar(c))
        return 0;
    return length;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// The fast reader gives up; the caller then reads the file the general way.
class Refused : public HException
{
public:
    Refused() : HException("not in the everyday form") {}
};

class EverydayReader
{
public:
    EverydayReader(const QByteArray &bytes, ForeignXmlTree &tree, const ForeignXmlTreeCollapse *collapse)
        : m_begin(bytes.constData())
        , m_p(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
        , m_tree(tree)
        , m_collapse(collapse)
    {
    }

    void read();

private:
    [[noreturn]] static void refuse() { throw Refused(); }

    // Literals: their length is known where they are written, so the
    // comparison is a few instructions there, not two library calls.
    template<size_t N>
    bool startsWith(const char (&text)[N]) const
    {
        return size_t(m_end - m_p) >= N - 1 && std::memcmp(m_p, text, N - 1) == 0;
    }
    template<size_t N>
    void expect(const char (&text)[N])
    {
        if (!startsWith(text))
            refuse();
        m_p += N - 1;
    }
    bool startsWithText(const char *text) const
    {
        const size_t length = std::strlen(text);
        return size_t(m_end - m_p) >= length && std::memcmp(m_p, text, length) == 0;
    }
    bool skipSpace()
    {
        const char *start = m_p;
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        return m_p != start;
    }
    // Past one allowed character of text; refuses control characters and
    // malformed UTF-8.
    void passCharacter()
    {
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c >= 0x80) {
            const int length = m_asciiOnly ? 0 : utf8SequenceLength(m_p, m_end);
            if (!length)
                refuse();
            m_p += length;
        } else {
            if (c < 0x20 && !isSpace(char(c)))
                refuse();
            ++m_p;
        }
    }

    QByteArrayView readName();
    QByteArrayView readQualifiedName();
    void readDeclaration();
    void readMiscellaneous(quint32 parent);
    void readComment(quint32 parent);
    void readProcessingInstruction(quint32 parent);
    void readCData(quint32 parent);
    void readElement(quint32 parent);
    void readText(quint32 parent);
    void readAttribute(quint32 element);
    char32_t readReference();
    enum class Decoding { Text, AttributeValue, CData };
    bool decode(const char *start, const char *stop, Decoding decoding);
    ForeignXmlTree::Span readAttributeValue();

    quint32 addNode(ForeignXmlTree::Kind kind, quint32 parent);
    void collapse(quint32 element);
    void countNodes(qint64 count)
    {
        m_nodeCount += count;
        if (m_nodeCount > maximumForeignXmlNodes)
            refuse();
    }

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    ForeignXmlTree &m_tree;
    const ForeignXmlTreeCollapse *m_collapse;
    static constexpr quint32 notCollapsing = 0;
    quint32 m_collapsing = notCollapsing; // the element being read to be collapsed
    qint64 m_nodeCount = 0;
    // Under a Latin-1 declaration only ASCII text reads the same as UTF-8.
    bool m_asciiOnly = false;
    QByteArray m_scratch;
};

quint32 EverydayReader::addNode(ForeignXmlTree::Kind kind, quint32 parent)
{
    std::vector<ForeignXmlTree::Node> &nodes = m_tree.nodes;
    const auto index = quint32(nodes.size());
    // Grown by hand: the library's append is a call of its own per node.
    if (nodes.size() == nodes.capacity())
        nodes.reserve(std::max<size_t>(256, 2 * nodes.capacity()));
    ForeignXmlTree::Node &node = nodes.emplace_back();
    node.kind = kind;
    node.parent = parent;
    node.end = index + 1;
    return index;
}

// The element's content was read and checked as any other: it is summarised
// and dropped, the element and its attributes kept.
void EverydayReader::collapse(quint32 element)
{
    QByteArray summary = m_collapse->summarise(m_tree, element);
    // A null summary would read as no collapse at all.
    if (summary.isNull())
        summary = QByteArray("");
    ForeignXmlTree::Node &node = m_tree.nodes[element];
    m_tree.attributes.resize(node.first + node.count);
    node.end = element + 1;
    m_tree.nodes.resize(element + 1);
    m_tree.collapsed.push_back({element, std::move(summary)});
    m_collapsing = notCollapsing;
}

QByteArrayView EverydayReader::readName()
{
    const char *start = m_p;
    if (m_p >= m_end || !isNameStart(*m_p))
        refuse();
    ++m_p;
    while (m_p < m_end && isNameChar(*m_p))
        ++m_p;
    return QByteArrayView(start, m_p - start);
}

// A name with at most one ':' inside it, as namespace-unaware readers still
// want it.
QByteArrayView EverydayReader::readQualifiedName()
{
    const char *start = m_p;
    readName();
    if (m_p < m_end && *m_p == ':') {
        ++m_p;
        readName();
        if (m_p < m_end && *m_p == ':')
            refuse();
    }
    return QByteArrayView(start, m_p - start);
}

// <?xml version="1.0" [encoding="UTF-8"] [standalone="yes|no"]?>
void EverydayReader::readDeclaration()
{
    expect("<?xml");
    const auto pseudoAttribute = [this](const char *name) -> QByteArrayView {
        const char *start = m_p;
        if (!skipSpace() || !startsWithText(name)) {
            m_p = start;
            return {};
        }
        m_p += std::strlen(name);
        skipSpace();
        expect("=");
        skipSpace();
        if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
            refuse();
        const char quote = *m_p++;
        const char *value = m_p;
        while (m_p < m_end && *m_p != quote) {
            if (!isNameChar(*m_p))
                refuse();
            ++m_p;
        }
        if (m_p >= m_end)
            refuse();
        return QByteArrayView(value, m_p++ - value);
    };
    if (pseudoAttribute("version") != "1.0")
        refuse();
    const QByteArrayView encoding = pseudoAttribute("encoding");
    if (encoding.compare("ISO-8859-1", Qt::CaseInsensitive) == 0)
        m_asciiOnly = true;
    else if (!encoding.isNull() && encoding.compare("UTF-8", Qt::CaseInsensitive) != 0)
        refuse();
    const QByteArrayView standalone = pseudoAttribute("standalone");
    if (!standalone.isNull() && standalone != "yes" && standalone != "no")
        refuse();
    skipSpace();
    expect("?>");
    // The DOM keeps the declaration as a processing instruction.
    addNode(ForeignXmlTree::Other, 0);
}

void EverydayReader::readComment(quint32 parent)
{
    m_p += 4; // "<!--"
    for (;;) {
        if (m_p >= m_end)
            refuse();
        if (*m_p == '-' && m_p + 1 < m_end && m_p[1] == '-') {
            if (m_p + 2 < m_end && m_p[2] == '>')
                break;
            refuse(); // "--" inside a comment
        }
        passCharacter();
    }
    m_p += 3;
    addNode(ForeignXmlTree::Other, parent);
}

void EverydayReader::readProcessingInstruction(quint32 parent)
{
    m_p += 2; // "<?"
    const QByteArrayView target = readName();
    if (target.compare("xml", Qt::CaseInsensitive) == 0)
        refuse();
    if (!startsWith("?>")) {
        if (!skipSpace())
            refuse();
        while (!startsWith("?>")) {
            if (m_p >= m_end)
                refuse();
            passCharacter();
        }
    }
    m_p += 2;
    addNode(ForeignXmlTree::Other, parent);
}

void EverydayReader::readCData(quint32 parent)
{
    m_p += 9; // "<![CDATA["
    const char *start = m_p;
    bool carriageReturn = false;
    while (!startsWith("]]>")) {
        if (m_p >= m_end)
            refuse();
        carriageReturn |= *m_p == '\r';
        passCharacter();
    }
    const QByteArrayView content(start, m_p - start);
    m_p += 3;
    // Empty sections are left to the DOM.
    if (content.isEmpty())
        refuse();
    const quint32 node = addNode(ForeignXmlTree::CData, parent);
    if (!carriageReturn) {
        m_tree.nodes[node].setText({quint32(start - m_begin), quint32(content.size()), false});
        return;
    }
    const char *after = m_p;
    decode(content.data(), content.data() + content.size(), Decoding::CData);
    m_p = after;
    m_tree.nodes[node].setText(m_tree.pooled(m_scratch));
}

// After the '&': the character of a predefined entity or a character
// reference, the cursor past the ';'.
char32_t EverydayReader::readReference()
{
    static const struct
    {
        const char *name;
        char32_t character;
    } entities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto &entity : entities) {
        if (startsWithText(entity.name)) {
            m_p += std::strlen(entity.name);
            return entity.character;
        }
    }
    expect("#");
    const bool hex = m_p < m_end && *m_p == 'x';
    if (hex)
        ++m_p;
    char32_t value = 0;
    int digits = 0;
    for (; m_p < m_end && *m_p != ';'; ++m_p, ++digits) {
        const char c = *m_p;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digits >= 7)
            refuse();
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    if (!digits || m_p >= m_end || !isXmlChar(value))
        refuse();
    ++m_p;
    return value;
}

// Decodes [start, stop) into the scratch buffer as XML says: a CR LF pair
// or a lone CR is one line end; in attribute values a line end or tab
// written as such is a blank; references (not in CDATA) are replaced.
// Answers whether the result is only white space. Leaves the cursor at
// `stop`.
bool EverydayReader::decode(const char *start, const char *stop, Decoding decoding)
{
    const bool value = decoding == Decoding::AttributeValue;
    const char lineEnd = value ? ' ' : '\n';
    bool blank = true;
    bool wide = false; // a character beyond ASCII, blank or not
    m_scratch.clear();
    for (m_p = start; m_p < stop;) {
        const char c = *m_p;
        if (c == '&' && decoding != Decoding::CData) {
            ++m_p;
            const char32_t character = readReference();
            if (m_p > stop)
                refuse();
            if (character < 0x80)
                blank = blank && isSpace(char(character));
            else
                wide = true;
            appendUtf8(m_scratch, character);
        } else if (c == '\r') {
            m_scratch.append(lineEnd);
            ++m_p;
            if (m_p < stop && *m_p == '\n')
                ++m_p;
        } else {
            if (static_cast<unsigned char>(c) < 0x80)
                blank = blank && isSpace(c);
            else
                wide = true;
            m_scratch.append(value && (c == '\t' || c == '\n') ? ' ' : c);
            ++m_p;
        }
    }
    return blank && (!wide || isUnicodeBlank(m_scratch.data(), m_scratch.size()));
}

// Attribute values are normalised as XML says: a line end or tab written
// as such becomes a blank (a CR LF pair one blank), references are replaced.
ForeignXmlTree::Span EverydayReader::readAttributeValue()
{
    if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
        refuse();
    const char quote = *m_p++;
    const char *start = m_p;
    bool plain = true;
    while (m_p < m_end && *m_p != quote) {
        const char c = *m_p;
        if (c == '<')
            refuse();
        if (c == '&' || c == '\t' || c == '\n' || c == '\r') {
            plain = false;
            ++m_p;
            continue;
        }
        passCharacter();
    }
    if (m_p >= m_end)
        refuse();
    const char *stop = m_p++;
    if (plain)
        return {quint32(start - m_begin), quint32(stop - start), false};
    const char *after = m_p;
    decode(start, stop, Decoding::AttributeValue);
    m_p = after;
    return m_tree.pooled(m_scratch);
}

void EverydayReader::readAttribute(quint32 element)
{
    const quint32 name = m_tree.intern(readQualifiedName());
    skipSpace();
    expect("=");
    skipSpace();
    ForeignXmlTree::Attribute attribute;
    attribute.name = name;
    attribute.value = readAttributeValue();
    ForeignXmlTree::Node &node = m_tree.nodes[element];
    for (quint32 i = 0; i < node.count; ++i) {
        if (m_tree.attributes[node.first + i].name == name)
            refuse(); // defined twice
    }
    if (++node.count > quint32(maximumForeignXmlAttributes))
        refuse();
    countNodes(1);
    m_tree.attributes.push_back(attribute);
}

// Character data up to the next '<'. The DOM drops data that is only white
// space (after references are replaced).
void EverydayReader::readText(quint32 parent)
{
    const char *start = m_p;
    bool plain = true;
    bool blank = true;
    bool wide = false; // a character beyond ASCII, blank or not
    while (m_p < m_end && *m_p != '<') {
        const char c = *m_p;
        // Most bytes of a workspace's texts are plain ASCII: those in a
        // tight loop, the rest one at a time below.
        if (const quint8 kind = textClass(c); kind != SpecialByte) {
            blank = blank && kind == BlankByte;
            ++m_p;
            continue;
        }
        if (c == '&' || c == '\r') {
            plain = false;
            ++m_p;
            continue;
        }
        if (c == '>' && m_p - start >= 2 && m_p[-1] == ']' && m_p[-2] == ']')
            refuse(); // "]]>" is not allowed in content
        if (static_cast<unsigned char>(c) < 0x80)
            blank = blank && isSpace(c);
        else
            wide = true;
        passCharacter();
    }
    const char *stop = m_p;
    if (plain) {
        blank = blank && (!wide || isUnicodeBlank(start, stop - start));
        if (!blank) {
            const quint32 node = addNode(ForeignXmlTree::Text, parent);
            m_tree.nodes[node].setText({quint32(start - m_begin), quint32(stop - start), false});
        }
        return;
    }
    blank = decode(start, stop, Decoding::Text);
    if (!blank) {
        const quint32 node = addNode(ForeignXmlTree::Text, parent);
        m_tree.nodes[node].setText(m_tree.pooled(m_scratch));
    }
}

// The root element and everything in it, without recursion.
void EverydayReader::readElement(quint32 parent)
{
    std::vector<quint32> open;
    for (;;) {
        // At a '<' that starts a tag.
        ++m_p;
        // An empty element is a level too.
        if (open.size() >= size_t(maximumForeignXmlDepth))
            refuse();
        const quint32 element = addNode(ForeignXmlTree::Element, parent);
        const QByteArrayView name = readQualifiedName();
        m_tree.nodes[element].name = m_tree.intern(name);
        m_tree.nodes[element].first = quint32(m_tree.attributes.size());
        countNodes(1);
        bool empty = false;
        for (;;) {
            const bool spaced = skipSpace();
            if (startsWith("/>")) {
                m_p += 2;
                empty = true;
                break;
            }
            if (startsWith(">")) {
                ++m_p;
                break;
            }
            if (!spaced)
                refuse();
            readAttribute(element);
        }
        if (!empty) {
            open.push_back(element);
            parent = element;
            if (m_collapse && m_collapsing == notCollapsing && name == m_collapse->name)
                m_collapsing = element;
        }
        // Content up to the next start tag, or to the end of the root.
        for (;;) {
            if (open.empty())
                return;
            if (m_p >= m_end)
                refuse();
            if (*m_p != '<') {
                readText(parent);
            } else if (startsWith("</")) {
                m_p += 2;
                const ForeignXmlTree::Node &node = m_tree.nodes[open.back()];
                if (!ForeignXmlTree::sameBytes(readQualifiedName(), m_tree.name(node.name)))
                    refuse();
                skipSpace();
                expect(">");
                const quint32 closed = open.back();
                m_tree.nodes[closed].end = quint32(m_tree.nodes.size());
                open.pop_back();
                if (closed == m_collapsing)
                    collapse(closed);
                parent = open.empty() ? 0 : open.back();
            } else if (startsWith("<!--")) {
                readComment(parent);
            } else if (startsWith("<![CDATA[")) {
                readCData(parent);
            } else if (startsWith("<?")) {
                readProcessingInstruction(parent);
            } else if (startsWith("<!")) {
                refuse();
            } else {
                break; // a child element
            }
        }
    }
}

// Comments, processing instructions and white space outside the root.
void EverydayReader::readMiscellaneous(quint32 parent)
{
    for (;;) {
        skipSpace();
        if (startsWith("<!--"))
            readComment(parent);
        else if (startsWith("<?"))
            readProcessingInstruction(parent);
        else
            return;
    }
}

void EverydayReader::read()
{
    // Every element, comment or instruction starts at a '<' and there is
    // rarely more than one text node per tag, nor an '=' that is no
    // attribute's: one count sizes both arrays.
    // Collapsed contents take no room in the tree: the arrays grow as they go.
    if (!m_collapse) {
        const auto [tags, equalSigns] = countTwoBytes(m_begin, m_end, '<', '=');
        m_tree.nodes.reserve(tags + 2);
        m_tree.attributes.reserve(equalSigns);
    }
    addNode(ForeignXmlTree::Document, 0);
    if (startsWith("<?xml") && m_end - m_p > 5 && isSpace(m_p[5]))
        readDeclaration();
    readMiscellaneous(0);
    if (m_p >= m_end || *m_p != '<' || startsWith("<!"))
        refuse();
    readElement(0);
    readMiscellaneous(0);
    if (m_p != m_end)
        refuse();
    m_tree.nodes[0].end = quint32(m_tree.nodes.size());
}

} // namespace

std::unique_ptr<ForeignXmlTree> parseEverydayXml(const QByteArray &bytes, const ForeignXmlTreeCollapse *collapse)
{
    if (bytes.size() > maximumForeignXmlSize)
        return nullptr;
    auto tree = std::make_unique<ForeignXmlTree>();
    tree->source = bytes;
    tree->nodes = ForeignXmlSpareBuffers::takeNodes();
    tree->attributes = ForeignXmlSpareBuffers::takeAttributes();
    try {
        EverydayReader(tree->source, *tree, collapse).read();
    } catch (const Refused &) {
        return nullptr;
    }
    return tree;
}
