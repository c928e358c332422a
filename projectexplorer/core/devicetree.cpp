/*
 * Reads device-tree text at two levels and edits the overlay in place. A flat token list serves
 * the compiled tree and the normalising of values, while a position-based scanner finds the
 * overlay's property groups together with their exact spans in the text. The overlay's text is the
 * master copy: its statements and entries are derived from it, so each edit changes the text and
 * then parses again. The compiled tree is built against an overlay that has already been read,
 * because the marks on its properties are set during the build and do not follow later edits.
 */
#include "projectexplorer/core/devicetree.h"

#include "support/texthelpers.h"

#include <utility>

namespace {

// ':', '@', '&', '/' and the brackets are left out on purpose, so they come out as tokens of their
// own. The tree reader relies on this to spot a label's colon, and it glues a name such as
// serial@1000 together again from "serial", "@" and "1000".
bool isDeviceTreeTokenCharacter(QChar c)
{
    static const QString others = QStringLiteral(",._+-#");
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || others.contains(c);
}

} // namespace

void DeviceTreeTokens::tokenize(const QString &text)
{
    m_tokens.clear();
    m_position = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            // An opening quote without a partner ends the list here; the tokens found before it
            // remain and can still be read.
            if (close < 0)
                return;
            m_tokens.append(text.mid(i, close + 1 - i));
            i = close + 1;
        } else if (c.isSpace()) {
            ++i;
        } else if (isDeviceTreeTokenCharacter(c)) {
            qsizetype end = i + 1;
            while (end < text.size() && isDeviceTreeTokenCharacter(text.at(end)))
                ++end;
            m_tokens.append(text.mid(i, end - i));
            i = end;
        } else {
            m_tokens.append(QString(c));
            ++i;
        }
    }
}

// An empty token means the end of the text, so the loop also stops when no ";" follows. An empty
// string in the source cannot be mistaken for that end, since its token still holds the two
// quotes. For example, <&gpio 1> followed by ";" gives "< &gpio 1 >".
QString DeviceTreeTokens::readValue()
{
    QString value;
    for (QString token = next(); !token.isEmpty() && token != QLatin1String(";"); token = next()) {
        if (!value.isEmpty() && !value.endsWith(QLatin1Char('&')))
            value += QLatin1Char(' ');
        value += token;
    }
    return value;
}

QString deviceTreeOverlayMarker()
{
    return QStringLiteral("// Varnel Orvane auto generated");
}

// Latin-1 maps each byte to one character, so positions in the resulting string are also byte
// positions.
QString deviceTreeText(const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

QString overlayBody(const QString &fileText)
{
    const QString marker = deviceTreeOverlayMarker();
    if (!fileText.startsWith(marker))
        return fileText;
    // The extra 1 drops the line break that fileText() puts after the marker. A file holding
    // nothing but the marker gives an empty text.
    return fileText.mid(marker.size() + 1);
}

namespace {

// Wider than the token characters by '*', '?' and '@'. A ':' is not accepted, so in "label: node"
// the name stops before the colon and the parser sees that this is no plain property.
bool isPropertyCharacter(QChar c)
{
    static const QString others = QStringLiteral(",._+*#?@-");
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || others.contains(c);
}

// A reference such as &a-b stops at the '-', so no '{' follows the label and the parser passes
// over the whole statement as something other than a property group.
bool isLabelCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

// Reads device-tree source text: blanks and comments skipped, strings and
// characters whole; `unclosedAt` is where a string, character or comment that
// does not close starts (the scan then stops at the end).
class OverlayScanner
{
public:
    explicit OverlayScanner(const QString &text) : m_text(text) {}

    qsizetype position = 0;
    qsizetype unclosedAt = -1;

    bool atEnd() const { return position >= m_text.size(); }
    QChar current() const { return atEnd() ? QChar() : m_text.at(position); }
    // Past the end this gives a null character, which matches none of the characters it is
    // compared with, so callers can look ahead without a bounds check.
    QChar at(qsizetype offset) const
    {
        return position + offset < m_text.size() ? m_text.at(position + offset) : QChar();
    }

    // Blanks and comments; a '#' line (a preprocessor directive) only where
    // asked, since inside a group '#' starts property names.
    void skipTrivia(bool directives = false)
    {
        while (!atEnd()) {
            const QChar c = current();
            if (c.isSpace()) {
                ++position;
            } else if (c == u'/' && at(1) == u'/') {
                skipToLineEnd();
            } else if (c == u'/' && at(1) == u'*') {
                const qsizetype close = m_text.indexOf(QStringLiteral("*/"), position + 2);
                if (close < 0) {
                    // Moving to the end as well as noting the start makes every scanning loop
                    // stop, whichever of the two conditions it tests.
                    unclosedAt = position;
                    position = m_text.size();
                } else {
                    position = close + 2;
                }
            } else if (directives && c == u'#' && isLineStart()) {
                skipToLineEnd();
            } else {
                return;
            }
        }
    }

    // A string or a character literal at the position, on one line.
    void skipQuoted()
    {
        const QChar quote = current();
        const qsizetype start = position;
        for (++position; position < m_text.size(); ++position) {
            // The character after a backslash is passed over unseen, so an escaped quote does not
            // close the string and an escaped line break does not end it.
            if (m_text.at(position) == u'\\')
                ++position;
            else if (m_text.at(position) == quote) {
                ++position;
                return;
            } else if (m_text.at(position) == u'\n') {
                // A string that runs past its line is taken for a stray
                // quote: it would join the lines after it.
                break;
            }
        }
        unclosedAt = start;
        // The loop can leave the position one past the end when the text finishes with a
        // backslash; this brings it back to the end.
        position = m_text.size();
    }

    // Up to and past the ';' ending the statement at the position, nested
    // braces, strings and comments included; false at the end first.
    bool skipStatement()
    {
        // Counts open braces, so the semicolons inside a node do not end the statement. In "a { b;
        // };" the ';' after b is met at depth 1 and passed, and the one after '}' at depth 0 ends
        // it.
        int depth = 0;
        while (!atEnd() && unclosedAt < 0) {
            skipTrivia();
            if (atEnd())
                break;
            const QChar c = current();
            if (c == u'"' || c == u'\'') {
                skipQuoted();
                continue;
            }
            ++position;
            if (c == u'{')
                ++depth;
            else if (c == u'}')
                depth = qMax(0, depth - 1);
            else if (c == u';' && depth == 0)
                return true;
        }
        return false;
    }

    QString readWhile(bool (*accept)(QChar))
    {
        const qsizetype start = position;
        while (!atEnd() && accept(current()))
            ++position;
        return m_text.mid(start, position - start);
    }

    // The value after '=': its text up to the ';' (consumed), strings and
    // comments passed over; false when the text ends first.
    bool readValue(QString &value)
    {
        const qsizetype start = position;
        while (!atEnd() && unclosedAt < 0) {
            const QChar c = current();
            if (c == u'"' || c == u'\'') {
                skipQuoted();
            } else if ((c == u'/' && (at(1) == u'/' || at(1) == u'*')) || c.isSpace()) {
                skipTrivia();
            } else if (c == u';') {
                value = m_text.mid(start, position - start);
                ++position;
                return true;
            } else if (c == u'{' || c == u'}') {
                // A brace cannot belong to a value, so the ';' is missing. The position stays on
                // the brace, which lets the caller find the end of its group.
                return false;
            } else {
                ++position;
            }
        }
        return false;
    }

private:
    // Whether nothing but blanks lies between the position and the previous line break or the
    // start of the text.
    bool isLineStart() const
    {
        for (qsizetype i = position - 1; i >= 0; --i) {
            if (m_text.at(i) == u'\n')
                return true;
            if (!m_text.at(i).isSpace())
                return false;
        }
        return true;
    }
    void skipToLineEnd()
    {
        const qsizetype end = m_text.indexOf(u'\n', position);
        position = end < 0 ? m_text.size() : end + 1;
    }

    // Held by reference: the text must outlive the scanner and stay unchanged while it runs, as
    // all positions are offsets into it.
    const QString &m_text;
};

// The value as the entries keep it: its tokens joined by blanks.
QString normalisedValue(const QString &text)
{
    // The added ";" is the end that readValue() looks for. Both <1   2> and < 1 2 > come out as "<
    // 1 2 >", so differences in spacing vanish from the entry, while the text itself keeps its own
    // spelling.
    DeviceTreeTokens tokens(text + QStringLiteral(";"));
    return tokens.readValue();
}

} // namespace

bool deviceTreeTextIsClosed(const QString &text, int *line)
{
    OverlayScanner scanner(text);
    while (!scanner.atEnd() && scanner.unclosedAt < 0) {
        scanner.skipTrivia();
        if (scanner.current() == u'"' || scanner.current() == u'\'')
            scanner.skipQuoted();
        else if (!scanner.atEnd())
            ++scanner.position;
    }
    if (scanner.unclosedAt >= 0 && line)
        *line = int(QStringView(text).left(scanner.unclosedAt).count(u'\n')) + 1;
    return scanner.unclosedAt < 0;
}

void DeviceTreeOverlay::read(const QString &text)
{
    m_text = text;
    parse();
}

// Rebuilds statements and entries from m_text in two passes: first the spans of all property
// groups, then the entries that result from applying those statements in order. It must follow
// every change of the text, because the stored offsets are valid for exactly the text they were
// read from.
void DeviceTreeOverlay::parse()
{
    m_statements.clear();
    m_entries.clear();
    OverlayScanner scanner(m_text);
    while (!scanner.atEnd() && scanner.unclosedAt < 0) {
        // Directives may be skipped here because no group is open; inside a group a '#' starts
        // names such as #size-cells.
        scanner.skipTrivia(true);
        if (scanner.atEnd())
            break;
        const qsizetype groupBegin = scanner.position;
        QString label;
        if (scanner.current() == u'&' && scanner.at(1) == u'{') {
            const qsizetype close = m_text.indexOf(u'}', scanner.position);
            if (close < 0) {
                scanner.skipStatement();
                continue;
            }
            // The braces stay part of the label: "&{/soc}" gives "{/soc}", the same form that
            // addChild() builds as a node's reference, so the two can be compared directly.
            label = m_text.mid(scanner.position + 1, close - scanner.position);
            scanner.position = close + 1;
        } else if (scanner.current() == u'&') {
            ++scanner.position;
            label = scanner.readWhile(isLabelCharacter);
        } else if (scanner.current() == u'/' && !scanner.at(1).isLetter()) {
            ++scanner.position;
            label = QStringLiteral("/");
        }
        scanner.skipTrivia();
        if (label.isEmpty() || scanner.current() != u'{') {
            // Not a group of properties: kept as written, read past.
            scanner.position = groupBegin;
            if (!scanner.skipStatement())
                break;
            continue;
        }
        ++scanner.position;
        // Statements are collected apart and join m_statements once the closing "};" has been
        // read. A group that turns out not to be simple, or that never closes, thus leaves nothing
        // behind.
        QList<Statement> group;
        bool simple = true;
        for (;;) {
            scanner.skipTrivia();
            if (scanner.atEnd() || scanner.current() == u'}')
                break;
            Statement statement;
            statement.label = label;
            statement.begin = scanner.position;
            statement.property = scanner.readWhile(isPropertyCharacter);
            scanner.skipTrivia();
            if (!statement.property.isEmpty() && scanner.current() == u';') {
                ++scanner.position;
            } else if (!statement.property.isEmpty() && scanner.current() == u'=') {
                ++scanner.position;
                QString value;
                if (!scanner.readValue(value)) {
                    simple = false;
                    break;
                }
                statement.value = normalisedValue(value);
            } else {
                // A node, a label or a directive: the group is not the
                // dialog's; it is passed over whole.
                simple = false;
                // Goes back to the start of the item so that skipStatement() sees its opening
                // brace and counts the nesting from there.
                scanner.position = statement.begin;
                if (!scanner.skipStatement())
                    break;
                continue;
            }
            statement.end = scanner.position;
            group.append(statement);
        }
        if (scanner.atEnd() || scanner.unclosedAt >= 0)
            break;
        ++scanner.position; // '}'
        scanner.skipTrivia();
        // A group without the ';' after its brace gives no entries; scanning goes on from the
        // character behind the brace.
        if (scanner.current() != u';')
            continue;
        ++scanner.position;
        if (!simple)
            continue;
        for (Statement &statement : group) {
            // groupBegin also serves as the group's identity, since no two groups can start at the
            // same offset; removeStatements() uses it to find a statement's neighbours.
            statement.groupBegin = groupBegin;
            statement.groupEnd = scanner.position;
            m_statements.append(statement);
        }
    }
    m_unclosedAt = scanner.unclosedAt;
    // Replays the statements in text order. After a = <1>; and a = <2>; the entry holds "< 2 >",
    // and a following a; takes it away again. A property without a value that has no entry yet is
    // added with an empty one.
    for (const Statement &statement : std::as_const(m_statements)) {
        const qsizetype at = indexOf(statement.label, statement.property);
        if (at < 0)
            m_entries.append({statement.label, statement.property, statement.value});
        else if (statement.value.isEmpty())
            m_entries.removeAt(at);
        else
            m_entries[at].value = statement.value;
    }
}

bool DeviceTreeOverlay::isClosed(int *line) const
{
    return deviceTreeTextIsClosed(m_text, line);
}

// The linear search gives the one entry of a label and property, as parse() updates an existing
// entry instead of adding a second. -1 means there is none.
qsizetype DeviceTreeOverlay::indexOf(const QString &label, const QString &property) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).label == label && m_entries.at(i).property == property)
            return i;
    }
    return -1;
}

// Removes every statement of the entry, last first so that the earlier
// spans stay where they are; a group left without statements goes whole.
void DeviceTreeOverlay::removeStatements(const QString &label, const QString &property)
{
    for (qsizetype i = m_statements.size() - 1; i >= 0; --i) {
        // This refers into m_statements, which parse() rebuilds below, so it must not be used
        // after that call.
        const Statement &statement = m_statements.at(i);
        if (statement.label != label || statement.property != property)
            continue;
        bool alone = true;
        for (const Statement &other : std::as_const(m_statements)) {
            if (other.groupBegin == statement.groupBegin && &other != &statement)
                alone = false;
        }
        const QString body = m_text.mid(statement.groupBegin, statement.groupEnd - statement.groupBegin);
        // A group holding a comment keeps its braces and the comment; just the statement is taken
        // out, so nothing the user wrote is lost with it.
        const bool plain = !body.contains(QStringLiteral("//")) && !body.contains(QStringLiteral("/*"));
        const auto span = alone && plain ? lineRemovalSpan(m_text, statement.groupBegin, statement.groupEnd)
                                         : lineRemovalSpan(m_text, statement.begin, statement.end);
        m_text.remove(span.first, span.second - span.first);
        // The removal shifts every later offset, so all spans are read afresh before the next
        // round. If a group sets the same property twice, the first round finds a neighbour and
        // removes one statement, and the next round finds the other alone and can take the whole
        // group.
        parse();
        // Keeps the index within the new list even if the fresh parse finds fewer statements; the
        // loop's decrement then lands on a valid element or ends the loop.
        i = qMin(i, m_statements.size());
    }
}

// Three cases: an existing entry with an empty value is removed, an existing entry with a new
// value is rewritten where it stands, and a missing entry is appended as a new group. All three
// end in a parse, so entries() matches the text on return.
void DeviceTreeOverlay::setOverlayEntry(const QString &label, const QString &property, const QString &value)
{
    const qsizetype at = indexOf(label, property);
    if (at >= 0 && value.isEmpty()) {
        removeStatements(label, property);
        return;
    }
    if (at >= 0) {
        // The statement that gave the value (the last) takes the new one.
        for (qsizetype i = m_statements.size() - 1; i >= 0; --i) {
            const Statement &statement = m_statements.at(i);
            if (statement.label == label && statement.property == property) {
                m_text.replace(statement.begin, statement.end - statement.begin,
                               property + QStringLiteral(" = ") + value + QLatin1Char(';'));
                break;
            }
        }
        parse();
        return;
    }
    const QString reference = label == QLatin1String("/") ? label : QLatin1Char('&') + label;
    // Without the line break the new group could end up behind a "//" comment on the last line and
    // be read as part of it.
    if (!m_text.isEmpty() && !m_text.endsWith(QLatin1Char('\n')))
        m_text += QLatin1Char('\n');
    // For label uart0, property status and value "okay" this writes &uart0 { status = "okay"; };
    // on a line of its own. A label in braces gives &{/path}, and the root is written without '&'.
    m_text += reference + QStringLiteral(" { ") + property
              + (value.isEmpty() ? QString() : QStringLiteral(" = ") + value) + QStringLiteral("; };\n");
    parse();
}

bool DeviceTreeOverlay::isOverlayed(const QString &label, const QString &property) const
{
    return indexOf(label, property) >= 0;
}

bool DeviceTreeOverlay::removeOverlayEntry(const QString &label, const QString &property)
{
    if (indexOf(label, property) < 0)
        return false;
    removeStatements(label, property);
    return true;
}

// The new node belongs to this one. The returned pointer stays valid when more children are added,
// because the vector moves the owning pointers and not the nodes.
DeviceTreeNode *DeviceTreeNode::addChild(bool property, const QString &firstText, const QString &secondText)
{
    auto child = std::make_unique<DeviceTreeNode>();
    child->isProperty = property;
    child->first = firstText;
    child->second = secondText;
    child->parent = this;
    if (!property) {
        // A labelled node is named by its label; another by its path.
        QString path = QLatin1Char('/') + (secondText.isEmpty() ? firstText : secondText);
        // Climbs to the root, which has no parent and adds nothing to the path. Each step takes
        // the node's name, which sits in second when the node has a label and in first otherwise:
        // serial@1000 below soc gives {/soc/serial@1000}, whether or not soc is labelled.
        for (const DeviceTreeNode *node = this; node && node->parent; node = node->parent)
            path.prepend(QLatin1Char('/') + (node->second.isEmpty() ? node->first : node->second));
        child->reference = secondText.isEmpty() ? QLatin1Char('{') + path + QLatin1Char('}') : firstText;
    }
    children.push_back(std::move(child));
    return children.back().get();
}

// Walks the tokens once with three pieces of state: current is the open node (null outside any),
// depth counts the open nodes, and skipped counts the open braces of a part being passed over. A
// text that ends early gives the tree as far as it was read.
std::unique_ptr<DeviceTreeNode> readCompiledDeviceTree(const QString &text, const DeviceTreeOverlay &overlay)
{
    // Deeper nodes are skipped with their contents: rows nested without
    // bound would exhaust the stack when the tree is taken down.
    constexpr int depthLimit = 256;
    DeviceTreeTokens tokens(text);
    std::unique_ptr<DeviceTreeNode> root;
    DeviceTreeNode *current = nullptr;
    int depth = 0;
    int skipped = 0;
    // Entries outside the root node have no row: they are read and dropped.
    auto outside = std::make_unique<DeviceTreeNode>();
    while (!tokens.atEnd()) {
        const QString token = tokens.next();
        if (token == QLatin1String("/")) {
            const QString after = tokens.next();
            if (after == QLatin1String("dts-v1")) {
                // The "/" and ";" that complete /dts-v1/; are dropped here, so that the slash is
                // not taken for the start of a root node.
                tokens.next();
                tokens.next();
            } else if (after == QLatin1String("{") && skipped > 0) {
                ++skipped;
            } else if (after == QLatin1String("{")) {
                // A second root block (as a source may hold) adds to the first.
                if (!root) {
                    root = std::make_unique<DeviceTreeNode>();
                    root->first = QStringLiteral("/");
                    root->reference = QStringLiteral("/");
                }
                current = root.get();
                depth = 1;
            }
            continue;
        }
        if (token == QLatin1String("}")) {
            // While a part is being skipped, its closing braces lower this count and leave current
            // alone; the tree resumes at the node where the skipping began.
            if (skipped > 0) {
                --skipped;
            } else if (current) {
                // The holder for outside entries must not become current, so closing one of its
                // direct children counts as being outside again. The root has no parent and gives
                // null by itself.
                current = current->parent == outside.get() ? nullptr : current->parent;
                --depth;
            }
            // Drops the ';' after the brace.
            tokens.next();
            continue;
        }
        QString label;
        QString name = token;
        if (tokens.peek() == QLatin1String(":")) {
            tokens.next();
            label = name;
            name.clear();
        }
        QString stop = tokens.next();
        // Joins the tokens of the name without blanks until something tells what the item is: '{'
        // a node, '=' a property with a value, ';' one without. An empty token ends the loop at
        // the end of the text.
        while (!stop.isEmpty() && stop != QLatin1String("{") && stop != QLatin1String("=")
               && stop != QLatin1String(";")) {
            name += stop;
            stop = tokens.next();
        }
        // The root has depth 1, so a node that would open at depth 257 starts the skipping.
        if (skipped > 0 || (stop == QLatin1String("{") && depth >= depthLimit)) {
            if (stop == QLatin1String("{"))
                ++skipped;
            else if (stop == QLatin1String("="))
                tokens.readValue();
            continue;
        }
        DeviceTreeNode *parent = current ? current : outside.get();
        if (!current) {
            // Nothing outside the root is kept.
            outside->children.clear();
            depth = 0;
        }
        if (stop == QLatin1String("{")) {
            current = label.isEmpty() ? parent->addChild(false, name, QString())
                                      : parent->addChild(false, label, name);
            ++depth;
        } else if (!stop.isEmpty()) {
            const QString value = stop == QLatin1String("=") ? tokens.readValue() : QString();
            const QString propertyName = label.isEmpty() ? name : label + QLatin1Char(':') + name;
            DeviceTreeNode *property = parent->addChild(true, propertyName, value);
            // The mark needs the parent's reference to equal the overlay's label exactly: the
            // node's label if it has one, else its path in braces, or "/" for the root.
            property->overlayed = current && root && overlay.isOverlayed(parent->reference, propertyName);
        }
    }
    return root;
}

QString editedDeviceTreeValue(const QString &before, const QString &typed)
{
    QString value = typed.simplified();
    // One bracket on either side of the old value is enough to ask for both. With "< 1 >" before,
    // typing 2   3 gives <2 3>, and an empty input gives <>.
    if (before.startsWith(QLatin1Char('<')) || before.endsWith(QLatin1Char('>'))) {
        if (!value.startsWith(QLatin1Char('<')))
            value.prepend(QLatin1Char('<'));
        if (!value.endsWith(QLatin1Char('>')))
            value.append(QLatin1Char('>'));
    } else if (before.startsWith(QLatin1Char('"')) || before.endsWith(QLatin1Char('"'))) {
        if (!value.startsWith(QLatin1Char('"')))
            value.prepend(QLatin1Char('"'));
        // A single quote character both starts and ends with a quote, so the length is checked
        // too; an empty input thus becomes a pair of quotes and not a lone one.
        if (!value.endsWith(QLatin1Char('"')) || value.size() == 1)
            value.append(QLatin1Char('"'));
    }
    return value;
}
