/*
 * Keeps XML trees in memory, reads them from text, streams and files, and writes them back. A
 * parent owns its children as a singly linked chain or borrows the chain of a counted holder; the
 * methods that change the chain first make it the node's own. Loading ends in parseBuffer, which
 * hands the bytes to parseXML and turns the parser state into an error text and line; writing goes
 * through one sink-based write. Attribute arrays and texts live in pool blocks whose byte count is
 * worked out again on release.
 */
#include "support/xmldocument.h"

#include "support/atomicfile.h"
#include "support/inputfile.h"
#include "support/xmlreader.h"
#include "support/xmlwriter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// The chain was appended to the holder, so its nodes' parent is the holder and the cast holds.
// Valid only for the first node of a chain taken by shareChildren().
XMLSharedChildren *holderOf(const XMLNode *sharedFirst)
{
    return static_cast<XMLSharedChildren *>(sharedFirst->parent());
}

// A copy of the node and everything below it.
std::unique_ptr<XMLNode> deepCopy(const XMLNode *node)
{
    // cloneNode() leaves the children out, so they are copied here one by one. The recursion goes
    // as deep as the tree, and the copy owns its children even where the source borrowed them.
    std::unique_ptr<XMLNode> copy = node->cloneNode();
    for (const XMLNode *child = node->firstChild(); child; child = child->nextSibling())
        copy->appendChild(deepCopy(child));
    return copy;
}

} // namespace

XMLNode::~XMLNode()
{
    // A borrowed chain belongs to the holder, so only this node's claim is given back. Going on to
    // the loop would free nodes that other users still show.
    if (m_sharedChildren) {
        holderOf(m_first)->release();
        return;
    }
    // Siblings are freed in a loop, so a long child list costs no stack.
    XMLNode *child = m_first;
    while (child) {
        XMLNode *next = child->m_next;
        delete child;
        child = next;
    }
}

// The node must be in no chain, and this node's children must be its own or none: on a borrowed
// chain the new node would be hung behind the last shared one, for every user to see.
void XMLNode::link(XMLNode *n)
{
    n->m_parent = this;
    n->m_next = nullptr;
    if (m_last)
        m_last->m_next = n;
    else
        m_first = n;
    m_last = n;
}

void XMLNode::shareChildren(XMLSharedChildren &shared)
{
    if (m_first || !shared.m_first)
        return;
    shared.acquire();
    m_first = shared.m_first;
    m_last = shared.m_last;
    m_sharedChildren = true;
}

XMLSharedChildren *XMLNode::sharedChildren() const
{
    return m_sharedChildren ? holderOf(m_first) : nullptr;
}

void XMLNode::ownChildren()
{
    ownChildrenTracking(nullptr);
}

// Gives the node a chain of its own and tells where `child` went. While others hold claims, every
// shared node is deep-copied: if `child` was the second node, the second copy comes back. A node
// that borrows nothing returns `child` unchecked, so callers still compare its parent.
XMLNode *XMLNode::ownChildrenTracking(XMLNode *child)
{
    if (!m_sharedChildren)
        return child;
    XMLNode *shared = m_first;
    XMLSharedChildren *holder = holderOf(shared);
    // Cleared before link() runs, which would otherwise append to the last shared node.
    m_first = m_last = nullptr;
    m_sharedChildren = false;
    // A live Handle counts as well: one user and the handle make 2, which leads to copies.
    if (holder->m_users == 1) {
        // The last user takes the nodes themselves: pointers to them stay good.
        for (std::unique_ptr<XMLNode> &taken : holder->takeChildren())
            link(taken.release());
        holder->release();
        // link() has set the parent of each node taken over, so this tells a real child from a
        // foreign node.
        return child && child->m_parent == this ? child : nullptr;
    }
    XMLNode *tracked = nullptr;
    for (; shared; shared = shared->m_next) {
        link(deepCopy(shared).release());
        if (shared == child)
            tracked = m_last;
    }
    holder->release();
    return tracked;
}

void XMLNode::appendChild(std::unique_ptr<XMLNode> node)
{
    if (!node)
        return;
    ownChildren();
    link(node.release());
}

void XMLNode::prependChild(std::unique_ptr<XMLNode> node)
{
    if (!node)
        return;
    ownChildren();
    XMLNode *n = node.release();
    n->m_parent = this;
    n->m_next = m_first;
    m_first = n;
    // Only a list that was empty gets a new last node here.
    if (!m_last)
        m_last = n;
}

// Clears the node's own links and nothing else: the caller has already taken it out of the chain
// and read its m_next.
XMLNode *XMLNode::releaseLinked(XMLNode *node)
{
    node->m_parent = nullptr;
    node->m_next = nullptr;
    return node;
}

std::unique_ptr<XMLNode> XMLNode::removeChild(XMLNode *node)
{
    // From here `node` is the copy when the children were borrowed, so the node handed back need
    // not be the one passed in.
    node = ownChildrenTracking(node);
    if (!node || node->m_parent != this)
        return {};
    XMLNode *previous = nullptr;
    // The chain has no backward links, so the predecessor is found by walking; it stays null for
    // the first child, and then m_first is changed instead.
    for (XMLNode *c = m_first; c && c != node; c = c->m_next)
        previous = c;
    (previous ? previous->m_next : m_first) = node->m_next;
    if (m_last == node)
        m_last = previous;
    return std::unique_ptr<XMLNode>(releaseLinked(node));
}

// When `old` is not a child, the new node is destroyed with the parameter. A null new node changes
// nothing, so this cannot be used to remove a child.
std::unique_ptr<XMLNode> XMLNode::replaceChild(XMLNode *old, std::unique_ptr<XMLNode> newNode)
{
    if (!newNode)
        return {};
    old = ownChildrenTracking(old);
    if (!old || old->m_parent != this)
        return {};
    XMLNode *n = newNode.release();
    XMLNode *previous = nullptr;
    for (XMLNode *c = m_first; c && c != old; c = c->m_next)
        previous = c;
    (previous ? previous->m_next : m_first) = n;
    n->m_parent = this;
    // Read before releaseLinked() clears it; the siblings behind `old` would be lost otherwise.
    n->m_next = old->m_next;
    if (m_last == old)
        m_last = n;
    return std::unique_ptr<XMLNode>(releaseLinked(old));
}

bool XMLNode::insertAfter(XMLNode *reference, std::unique_ptr<XMLNode> node)
{
    if (!node)
        return false;
    if (!reference) {
        prependChild(std::move(node));
        return true;
    }
    reference = ownChildrenTracking(reference);
    if (!reference || reference->m_parent != this)
        return false;
    XMLNode *n = node.release();
    n->m_parent = this;
    n->m_next = reference->m_next;
    reference->m_next = n;
    if (m_last == reference)
        m_last = n;
    return true;
}

std::vector<std::unique_ptr<XMLNode>> XMLNode::takeChildren()
{
    ownChildren();
    std::vector<std::unique_ptr<XMLNode>> children;
    XMLNode *c = m_first;
    m_first = m_last = nullptr;
    while (c) {
        XMLNode *next = c->m_next;
        children.emplace_back(releaseLinked(c));
        c = next;
    }
    return children;
}

XMLElement::XMLElement(QByteArray name) : m_name(std::move(name)) {}

std::unique_ptr<XMLNode> XMLElement::cloneNode() const
{
    auto copy = std::make_unique<XMLElement>(m_name);
    copy->m_attributes = m_attributes;
    copy->setLine(line());
    return copy;
}

// The count starts at 1 for the handle, whose deleter gives that claim back. The builder can thus
// drop the handle while the users keep the chain alive.
XMLSharedChildren::Handle XMLSharedChildren::make()
{
    Handle shared(new XMLSharedChildren);
    shared->acquire();
    return shared;
}

// The last claim deletes the holder and with it the chain it owns, so a caller must not touch the
// holder after giving up its claim.
void XMLSharedChildren::release()
{
    if (--m_users == 0)
        delete this;
}

void XMLElement::setName(QByteArray name)
{
    m_name = std::move(name);
}

// QByteArray's order (bytes, then length), inline: a million elements
// compare their names on every attribute set.
static int compareNames(QByteArrayView a, QByteArrayView b)
{
    // memcmp is left out when there is nothing in common, as an empty view may hold a null
    // pointer. "ab" and "abc" agree over 2 bytes, so the length decides and "ab" comes first.
    const qsizetype common = std::min(a.size(), b.size());
    if (const int order = common ? std::memcmp(a.data(), b.data(), size_t(common)) : 0)
        return order;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// A header followed directly by room for `capacity` entries, of which the first `size` are
// constructed and the rest is raw memory. Whoever adds or destroys an entry must keep `size` in
// step, since clear() destroys exactly that many.
struct XMLAttributes::Block
{
    quint32 size;
    quint32 capacity;

    static constexpr std::size_t bytesFor(std::size_t capacity) { return sizeof(Block) + capacity * sizeof(value_type); }
    value_type *entries() { return reinterpret_cast<value_type *>(this + 1); }

    static Block *make(std::size_t capacity)
    {
        // The counts are 32 bits wide; a larger capacity would be cut off and no longer fit the
        // allocation.
        if (capacity > 0xFFFFFFFFu)
            throw std::length_error("XMLAttributes");
        auto *block = static_cast<Block *>(NodePool::allocate(bytesFor(capacity)));
        block->size = 0;
        block->capacity = quint32(capacity);
        return block;
    }
};
static_assert(sizeof(XMLAttributes::value_type) % alignof(XMLAttributes::value_type) == 0);

// The copy gets room for just the entries there are, so its next new name makes it grow: 3 entries
// give a capacity of 3, then 6. An empty source costs no block, even if it has one itself.
XMLAttributes::XMLAttributes(const XMLAttributes &other)
{
    if (other.empty())
        return;
    m_block = Block::make(other.size());
    for (const value_type &entry : other) {
        new (m_block->entries() + m_block->size) value_type(entry);
        ++m_block->size;
    }
}

XMLAttributes &XMLAttributes::operator=(const XMLAttributes &other)
{
    if (this != &other)
        *this = XMLAttributes(other);
    return *this;
}

// The own entries go first, then the other's block is taken over and the other is left empty.
// Without the self test, clear() would destroy the very entries to be kept.
XMLAttributes &XMLAttributes::operator=(XMLAttributes &&other) noexcept
{
    if (this != &other) {
        clear();
        m_block = std::exchange(other.m_block, nullptr);
    }
    return *this;
}

XMLAttributes::~XMLAttributes()
{
    clear();
}

void XMLAttributes::clear() noexcept
{
    if (!m_block)
        return;
    std::destroy_n(m_block->entries(), m_block->size);
    // The pool must get back the byte count it gave out, which follows from the capacity, not from
    // the number of entries.
    NodePool::release(m_block, Block::bytesFor(m_block->capacity));
    m_block = nullptr;
}

size_t XMLAttributes::size() const
{
    return m_block ? m_block->size : 0;
}

XMLAttributes::value_type *XMLAttributes::entries() const
{
    return m_block ? m_block->entries() : nullptr;
}

bool XMLAttributes::operator==(const XMLAttributes &other) const
{
    // Both arrays are sorted and hold each name once, so comparing place by place is enough,
    // whatever order the names were set in.
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

// Grows but never shrinks. The entries move to a new block, so iterators and entry pointers taken
// earlier are no longer valid; clear() then destroys the moved-from entries and frees the old
// block.
void XMLAttributes::reserve(size_t count)
{
    if (count <= (m_block ? m_block->capacity : 0))
        return;
    Block *grown = Block::make(count);
    if (m_block) {
        std::uninitialized_move_n(m_block->entries(), m_block->size, grown->entries());
        grown->size = m_block->size;
        clear();
    }
    m_block = grown;
}

XMLAttributes::value_type *XMLAttributes::lowerBound(QByteArrayView name) const
{
    // Relies on the sorted order that set() and remove() keep. Without a block the range is empty
    // and the result equals end().
    return std::lower_bound(entries(), entries() + size(), name,
                            [](const value_type &entry, QByteArrayView key) { return compareNames(entry.first, key) < 0; });
}

XMLAttributes::const_iterator XMLAttributes::find(QByteArrayView name) const
{
    const value_type *it = lowerBound(name);
    // The bound may be a larger name: a search for "b" among "a" and "c" lands on "c", so equality
    // is tested too.
    return it != end() && it->first.compare(name) == 0 ? it : end();
}

const QByteArray &XMLAttributes::at(QByteArrayView name) const
{
    const auto it = find(name);
    if (it == end())
        throw std::out_of_range("XMLAttributes::at");
    return it->second;
}

// A null value differs from every text and equals only null.
static bool sameValue(const QByteArray &a, const QByteArray &b)
{
    // QByteArray's == takes null and empty for equal, so nullness is compared separately.
    return a.isNull() == b.isNull() && a == b;
}

void XMLAttributes::set(QByteArray name, QByteArray value)
{
    value_type *it = lowerBound(name);
    if (it != end() && it->first == name) {
        // An equal value is left alone, so a pointer that attribute() gave out for it stays good.
        if (!sameValue(it->second, value))
            it->second = std::move(value);
        return;
    }
    // Kept as an index because reserve() may move the entries and leave `it` dangling. Starting
    // from nothing, the capacity grows 1, 2, 4, 8.
    const std::size_t at = std::size_t(it - entries());
    if (size() == (m_block ? m_block->capacity : 0))
        reserve(std::max<std::size_t>(2 * size(), 1));
    // Parsers and readers mostly add names in order: then nothing moves.
    value_type *first = m_block->entries();
    new (first + m_block->size) value_type(std::move(name), std::move(value));
    ++m_block->size;
    // The new entry was built at the end and is now turned into its place: with "a" and "c"
    // stored, "b" gets index 1, and a, c, b becomes a, b, c.
    std::rotate(first + at, first + m_block->size - 1, first + m_block->size);
}

void XMLAttributes::remove(QByteArrayView name)
{
    value_type *it = lowerBound(name);
    if (it == end() || it->first.compare(name) != 0)
        return;
    value_type *last = m_block->entries() + m_block->size - 1;
    // Closes the gap by moving the later entries down one: removing "b" from a, b, c puts "c" at
    // index 1, and the moved-from third entry is destroyed. The capacity stays as it was.
    std::move(it + 1, last + 1, it);
    std::destroy_at(last);
    --m_block->size;
}

XMLTextNode::~XMLTextNode()
{
    discard(m_bytes);
}

// Lays out a 32-bit length, the bytes and a NUL: "abc" takes 4 + 3 + 1 = 8 bytes. An empty text
// gets no block, and the null pointer stands for it in the other text methods.
char *XMLTextNode::store(QByteArrayView text)
{
    if (text.isEmpty())
        return nullptr;
    if (quint64(text.size()) > 0xFFFFFFFFu)
        throw std::length_error("XMLTextNode");
    const auto length = quint32(text.size());
    auto *block = static_cast<char *>(NodePool::allocate(sizeof length + length + 1));
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, text.data(), length);
    block[sizeof length + length] = '\0';
    return block;
}

void XMLTextNode::discard(char *bytes) noexcept
{
    if (!bytes)
        return;
    quint32 length;
    // Copied out rather than read through a cast, as the block is plain bytes. The sum below must
    // stay the one store() allocated.
    std::memcpy(&length, bytes, sizeof length);
    NodePool::release(bytes, sizeof length + length + 1);
}

void XMLTextNode::setText(QByteArrayView text)
{
    char *replaced = store(text); // before the old one goes: `text` may be it
    discard(std::exchange(m_bytes, replaced));
}

const char *XMLTextNode::text() const
{
    // A text with a NUL byte inside ends early for readers of this pointer; textBytes() gives its
    // full length.
    return m_bytes ? m_bytes + sizeof(quint32) : "";
}

QByteArrayView XMLTextNode::textBytes() const
{
    if (!m_bytes)
        return QByteArrayView("", 0);
    quint32 length;
    std::memcpy(&length, m_bytes, sizeof length);
    return QByteArrayView(m_bytes + sizeof length, length);
}

void XMLElement::setAttribute(QByteArray name, QByteArray value)
{
    m_attributes.set(std::move(name), std::move(value));
}

void XMLElement::removeAttribute(const char *name)
{
    m_attributes.remove(name);
}

bool XMLElement::hasAttribute(const char *name) const
{
    return m_attributes.contains(name);
}

const char *XMLElement::attribute(const char *name) const
{
    const auto it = m_attributes.find(name);
    if (it == m_attributes.end() || it->second.isNull())
        return nullptr;
    return it->second.constData();
}

bool XMLElement::findAttribute(const char *name, const char *&value) const
{
    const auto it = m_attributes.find(name);
    if (it == m_attributes.end())
        return false;
    value = it->second.isNull() ? nullptr : it->second.constData();
    return true;
}

XMLDocument::XMLDocument(bool keepText) : m_keepText(keepText) {}

XMLDocument::~XMLDocument() = default;

std::unique_ptr<XMLElement> XMLDocument::createElement(QByteArray name)
{
    return std::make_unique<XMLElement>(std::move(name));
}

XMLElement *XMLDocument::rootElement() const
{
    // setRoot() takes any kind of node, so the type is checked before the cast.
    return m_root && m_root->isElement() ? static_cast<XMLElement *>(m_root.get()) : nullptr;
}

// What tells a whole document from what the reader takes as far as it
// goes, looked at before the parse (which may hand the pages it has passed
// back to the system).
struct XMLDocument::Shape
{
    bool empty = false;
    bool markupFirst = false;
    int firstLine = 0; // of the first byte that is no white space
    bool endsWithNewline = false;

    Shape(const char *begin, const char *end)
    {
        const auto isWhite = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        const char *first = std::find_if_not(begin, end, isWhite);
        empty = first == end;
        markupFirst = !empty && *first == '<';
        // The reader counts no newline at the byte where it starts.
        firstLine = first > begin ? int(std::count(begin + 1, first, '\n')) : 0;
        endsWithNewline = end > begin && end[-1] == '\n';
    }
};

bool XMLDocument::failUnlessWhole(const Shape &shape, const XMLParserState &state)
{
    // The last line is the one the final newline ends, not the empty one
    // after it.
    const int lastLine = shape.endsWithNewline && state.line > 0 ? state.line - 1 : state.line;
    // Several of these can hold at once, and the order picks the message: a text of blanks has no
    // root either, but is told as empty.
    if (shape.empty) {
        m_errorText = QStringLiteral("empty document");
        m_errorLine = 0;
    } else if (!shape.markupFirst) {
        m_errorText = QStringLiteral("not an XML document");
        m_errorLine = shape.firstLine;
    } else if (state.unclosedLine >= 0) {
        m_errorText = QStringLiteral("the document ends inside <%1>").arg(QString::fromUtf8(state.unclosedName));
        if (state.unclosedLine != lastLine)
            m_errorText += QStringLiteral(", opened on line %1").arg(state.unclosedLine + 1);
        m_errorLine = lastLine;
    } else if (state.extraRootLine >= 0) {
        // Two documents one after the other (the reader keeps the later).
        m_errorText = QStringLiteral("a second top-level element <%1>").arg(QString::fromUtf8(state.extraRootName));
        m_errorLine = state.extraRootLine;
    } else if (!m_root) {
        m_errorText = QStringLiteral("no root element");
        m_errorLine = lastLine;
    } else {
        m_errorText.clear();
        m_errorLine = 0;
        return true;
    }
    return false;
}

bool XMLDocument::parseBuffer(const char *begin, const char *end, bool releaseConsumed)
{
    // A UTF-8 byte order mark is skipped, or the first byte would not be '<' and the text would
    // count as no XML document.
    if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
        begin += 3;
    const Shape shape(begin, end);
    XMLParserState state;
    state.keepText = m_keepText;
    state.keepLayoutText = m_keepLayoutText;
    state.releaseConsumed = releaseConsumed;
    // The previous tree is destroyed by this assignment, after parseXML() has returned, so both
    // can be in memory at once. The result is kept even when state.error is set.
    m_root = parseXML(state, *this, begin, end);
    switch (state.error) {
    case XMLParserState::NoError:
        // The wholeness checks run only on a parse without an error; a parser error is reported as
        // such.
        if (m_requireWholeDocument)
            return failUnlessWhole(shape, state);
        m_errorText.clear();
        m_errorLine = 0;
        return true;
    case XMLParserState::BadName:
        m_errorText = QStringLiteral("bad tagName");
        break;
    case XMLParserState::TagMismatch:
        m_errorText = QStringLiteral("tagName mismatch");
        break;
    default:
        m_errorText = QStringLiteral("elements nested too deeply");
        break;
    }
    m_errorLine = state.line;
    return false;
}

bool XMLDocument::parse(const QByteArray &text)
{
    // Cleared here because a text involves no file, so a reason left by an earlier load must not
    // linger.
    m_readFailure.clear();
    return parseBuffer(text.constData(), text.constData() + text.size());
}

// Sets the error fields and leaves m_root alone, so a tree from an earlier load is still there
// after a failed read.
bool XMLDocument::failRead(const QString &what, const QString &reason)
{
    m_errorText = QStringLiteral("couldn't read %1").arg(what);
    // A file that is not there is told by its name alone; a file that is
    // there but refused (a pipe, a device, too large) also says why.
    if (m_requireWholeDocument || (!reason.isEmpty() && QFileInfo::exists(what)))
        m_errorText += QStringLiteral(": ") + reason;
    m_errorLine = 0;
    m_readFailure = reason;
    return false;
}

bool XMLDocument::load(FILE *stream)
{
    QByteArray data;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        data.append(chunk, qsizetype(got));
    // fread() gives 0 both at the end and on a failure, and only this tells them apart. What was
    // read before a failure is dropped, not parsed.
    if (std::ferror(stream))
        return failRead(QStringLiteral("stream"), QString::fromLocal8Bit(std::strerror(errno)));
    return parse(data);
}

bool XMLDocument::load(const char *path)
{
    return loadFile(QFile::decodeName(path));
}

void XMLDocument::takeErrorOf(const XMLDocument &other)
{
    m_errorText = other.m_errorText;
    m_errorLine = other.m_errorLine;
    m_readFailure = other.m_readFailure;
}

bool XMLDocument::loadFile(const QString &path, qint64 limit)
{
    // Every file is outside input: a pipe or a device must not hang the
    // load or fill the memory.
    QByteArray data;
    // An empty reason means that the file was read.
    const QString reason = readRegularFile(path, data, limit);
    if (!reason.isEmpty())
        return failRead(path, reason);
    m_readFailure.clear();
    // The bytes are this function's alone and freed after the parse.
    data.detach();
    // The last argument lets the parser give up bytes it has passed, which needs a buffer nobody
    // else reads. parse() leaves it off, as its bytes belong to the caller.
    return parseBuffer(data.constData(), data.constData() + data.size(), true);
}

bool XMLDocument::write(const std::function<bool(const char *, qsizetype)> &sink, int indent, int wrapWidth)
{
    // Remembered before anything is written, so indent() and wrapWidth() tell the last values
    // asked for even if the write fails.
    m_wrapWidth = wrapWidth;
    m_indent = indent;
    XMLWriter writer(sink, indent, wrapWidth);
    writer.writeHead(*this);
    writer.writeNode(m_root.get(), 0);
    return writer.finish();
}

bool XMLDocument::write(FILE *stream, int indent, int wrapWidth)
{
    const bool written = write(
        [stream](const char *data, qsizetype size) { return std::fwrite(data, 1, size_t(size), stream) == size_t(size); },
        indent, wrapWidth);
    // The flush stands first so that it runs even after a failed write. Bytes may still sit in the
    // stream's buffer, and an error in passing them on must count as well.
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

bool XMLDocument::write(QIODevice &device, int indent, int wrapWidth)
{
    // A device that takes fewer bytes than offered counts as failed; the rest is not tried again.
    return write([&device](const char *data, qsizetype size) { return device.write(data, size) == size; }, indent,
                 wrapWidth);
}

bool XMLDocument::save(const char *path, int indent, int wrapWidth)
{
    return saveFile(QFile::decodeName(path), indent, wrapWidth);
}

bool XMLDocument::saveFile(const QString &path, int indent, int wrapWidth)
{
    AtomicFile file(path);
    // Each step runs only if the one before succeeded, so commit() is not reached with a partly
    // written file.
    const bool ok = file.open()
                    && write([&file](const char *data, qsizetype size) { return file.write(data, size); }, indent,
                             wrapWidth)
                    && file.commit();
    if (!ok)
        m_errorText = QStringLiteral("couldn't write %1").arg(path);
    return ok;
}

// Differs from deepCopy() in that this document's createElement() decides the element type and the
// attributes pass through setAttribute(), so overrides of both take effect. Shared children are
// walked like any others and come out as separate nodes.
std::unique_ptr<XMLNode> XMLDocument::importNode(const XMLNode *node)
{
    if (!node)
        return {};
    std::unique_ptr<XMLNode> copy;
    switch (node->type()) {
    case XMLNode::Element: {
        const auto *source = static_cast<const XMLElement *>(node);
        std::unique_ptr<XMLElement> element = createElement(source->nameBytes());
        for (const auto &[name, value] : source->attributes())
            element->setAttribute(name, value);
        copy = std::move(element);
        break;
    }
    case XMLNode::Data:
        copy = std::make_unique<XMLData>(static_cast<const XMLTextNode *>(node)->textBytes());
        break;
    case XMLNode::Comment:
        copy = std::make_unique<XMLComment>(static_cast<const XMLTextNode *>(node)->textBytes());
        break;
    case XMLNode::CDATASection:
        copy = std::make_unique<XMLCDATASection>(static_cast<const XMLTextNode *>(node)->textBytes());
        break;
    }
    for (const XMLNode *child = node->firstChild(); child; child = child->nextSibling())
        copy->appendChild(importNode(child));
    return copy;
}

// Only the first bytes of a regular file: a look at what a file holds
// must not block on a pipe or read a device.
static QByteArray readHead(const QString &path, qint64 limit, bool &ok)
{
    QFile file(path);
    // The size bound is lifted because at most `limit` bytes are read, however large the file is.
    // If it cannot be opened the result is empty, and the callers then find no '<' in it.
    ok = openRegularFile(file, unboundedInputFileSize).isEmpty();
    return ok ? file.read(limit) : QByteArray();
}

static bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

static bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The run of word bytes at `at`; null when the bytes end inside it.
static QByteArray wordAt(const QByteArray &head, qsizetype at)
{
    qsizetype end = at;
    while (end < head.size() && isWordByte(head[end]))
        ++end;
    // A word that reaches the end of the bytes may have been cut off by the limit, so it is not
    // given out: "<roo" yields null, "<root>" yields "root".
    if (end >= head.size())
        return {};
    return QByteArray(head.constData() + at, end - at);
}

QByteArray xmlFileDoctype(const QString &path)
{
    bool ok;
    const QByteArray head = readHead(path, 1024, ok);
    qsizetype at = 0;
    for (;;) {
        // A '<' that begins "<?" is passed over. The first other one decides: unless the DOCTYPE
        // starts there, the result is null.
        at = head.indexOf('<', at);
        if (at < 0)
            return {};
        if (at + 1 < head.size() && head[at + 1] == '?') {
            ++at;
            continue;
        }
        break;
    }
    static const char doctype[] = "!DOCTYPE ";
    if (!QByteArrayView(head).sliced(at + 1).startsWith(QByteArrayView(doctype)))
        return {};
    // The size counts the literal's closing NUL, which makes up for the '<' in front: for
    // "<!DOCTYPE abc>" it is 10, the index of the 'a'.
    at += sizeof doctype;
    while (at < head.size() && isBlank(head[at]))
        ++at;
    return wordAt(head, at);
}

QByteArray xmlFileRootName(const QString &path)
{
    bool ok;
    const QByteArray head = readHead(path, 32768, ok);
    const QByteArrayView view(head);
    qsizetype at = 0;
    // Each round either skips one piece of markup ahead of the root or returns the name. The
    // skipping branches leave `at` on a byte of that piece, or at -1 when its end is not within
    // the bytes read.
    for (;;) {
        at = head.indexOf('<', at);
        if (at < 0)
            return {};
        const QByteArrayView rest = view.sliced(at);
        if (rest.startsWith("<?")) {
            at = head.indexOf('?', at + 2);
        } else if (rest.startsWith("<!--")) {
            // A '<' inside a comment must not be taken for an element, so the search goes on
            // behind the "-->"; adding 2 puts `at` on its '>'.
            at = head.indexOf("-->", at + 3);
            if (at >= 0)
                at += 2;
        } else if (rest.startsWith("<!DOCTYPE ")) {
            at = head.indexOf('>', at + 10);
        } else {
            ++at;
            while (at < head.size() && isBlank(head[at]))
                ++at;
            if (at >= head.size())
                return {};
            return wordAt(head, at);
        }
        if (at < 0)
            return {};
        // Steps off the byte where the skipped piece was left. This may reach the end of the
        // bytes, where the next search finds nothing.
        ++at;
    }
}
