/*
 * Keeps a memory map as a tree of XML elements and turns its textual addresses into numbers.
 * Loading a file or parsing a text builds the tree, then puts the roots of imported files in place
 * of the root's Import children, and last resolves starts and sizes, so imported elements are
 * resolved too. The replaced Import elements stay owned by the map; links between the two let a
 * write put them back while saving and let the up-to-date check find the imported files. Tree
 * walks use explicit stacks instead of recursion.
 */
#include "project/memorymap.h"

#include "settings/macros/escapedlist.h"
#include "settings/macros/expressionevaluator.h"
#include "support/diagnosticlog.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// Null both for no node and for a node of another class, so one test by the caller covers both.
MemoryMapElement *asMemoryMapElement(XMLNode *node)
{
    return node ? dynamic_cast<MemoryMapElement *>(node) : nullptr;
}

// Import has no kind of its own: kindOfName answers Other for it, so it is told by its name.
bool isImport(const XMLElement *element)
{
    return qstrcmp(element->name(), "Import") == 0;
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // Larger than any radix in use, so a character that is no digit ends the number just as a
    // digit too big for the radix does.
    return 99;
}

// Depth-first walk in document order without recursion (trees grown by
// preprocessor includes may be deeper than the stack allows). The visitor
// answers whether to descend into the element.
template<typename Visit>
void walkElements(MemoryMapElement *start, Visit visit)
{
    if (!start)
        return;
    std::vector<MemoryMapElement *> pending{start};
    std::vector<MemoryMapElement *> children;
    while (!pending.empty()) {
        MemoryMapElement *element = pending.back();
        pending.pop_back();
        if (!visit(element))
            continue;
        // Read only after the visit and only when it asked to descend. The vector is reused from
        // one element to the next to save allocations.
        children.clear();
        for (MemoryMapElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
            children.push_back(child);
        // Pushed last child first, so that the first child is on top of the stack. For A with
        // children B and C the stack becomes C, B: B and its whole subtree are visited before C.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

} // namespace

// Reads as much of the text as forms a number and ignores the rest: "12abc" gives 12, "017" gives
// 15, "0x1G" gives 1, and a text without digits gives 0. It reports no error; strictCNumber is the
// one that does.
quint64 parseCNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int radix = 10;
    // The prefix counts only with a hexadecimal digit after it. "0x" alone or "0xZ" falls to the
    // octal branch, which reads the 0 and stops at the x, giving 0.
    if (i + 1 < n && text.at(i) == QLatin1Char('0') && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))
        && i + 2 < n && digitValue(text.at(i + 2)) < 16) {
        radix = 16;
        i += 2;
    } else if (i < n && text.at(i) == QLatin1Char('0')) {
        // The leading 0 is not skipped: it is read as an octal digit worth nothing, so a plain "0"
        // needs no case of its own.
        radix = 8;
    }
    quint64 value = 0;
    bool overflow = false;
    for (; i < n; ++i) {
        const int digit = digitValue(text.at(i));
        if (digit >= radix)
            break;
        // Tests before multiplying whether value * radix + digit would pass the maximum. In
        // decimal, 1844674407370955161 followed by 5 just fits, since (max - 5) / 10 is that same
        // value; followed by 6 the limit is one lower and the overflow is noted. The loop goes on
        // with a wrapped value, which is then not used.
        if (value > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(radix))
            overflow = true;
        value = value * quint64(radix) + quint64(digit);
    }
    // An overflow gives the maximum whatever the sign.
    if (overflow)
        return std::numeric_limits<quint64>::max();
    // Negation wraps modulo 2^64: "-1" gives the largest quint64.
    return negative ? quint64(0) - value : value;
}

// ---- elements

MemoryMapElement::MemoryMapElement(QByteArray elementName, bool readOnly)
    : XMLElement(elementName), m_kind(kindOfName(elementName)), m_readOnly(readOnly)
{
}

// Copies the name, kind, attributes and resolved numbers, but not the children, the file time or
// the import link. The copy is writable even when the source is read-only; cloneNode puts that
// mark back, copyElement does not.
MemoryMapElement::MemoryMapElement(const MemoryMapElement &other)
    : XMLElement(other.nameBytes()), m_kind(other.m_kind), m_readOnly(false), m_start(other.m_start),
      m_size(other.m_size)
{
    for (const auto &[name, value] : other.attributes())
        setAttribute(name, value);
}

std::unique_ptr<XMLNode> MemoryMapElement::cloneNode() const
{
    auto copy = std::make_unique<MemoryMapElement>(*this);
    copy->m_readOnly = m_readOnly;
    copy->setLine(line());
    return copy;
}

// Made on first use, since only elements that stand for a file or take part in an import need a
// time or a link. The others carry just the pointer.
MemoryMapElement::FileFacts &MemoryMapElement::fileFacts()
{
    if (!m_fileFacts)
        m_fileFacts = std::make_unique<FileFacts>();
    return *m_fileFacts;
}

void MemoryMapElement::setImportLink(MemoryMapElement *element)
{
    // Clearing a link that was never set must not allocate the facts just to store null in them.
    if (element || m_fileFacts)
        fileFacts().importLink = element;
}

void MemoryMapElement::setTime(const QDateTime &time)
{
    fileFacts().time = time;
}

int MemoryMapElement::kindOfName(const QByteArray &elementName)
{
    // By length first, then the bytes: a map reader makes a million
    // elements, and "Register" and "BitField" (like "Root" and "Enum")
    // share a length.
    static constexpr struct
    {
        QByteArrayView name;
        int kind;
    } names[] = {{"Root", Root},
                 {"Enum", Enum},
                 {"Vector", Vector},
                 {"Register", Register},
                 {"BitField", BitField},
                 {"Processor", Processor},
                 {"MemorySegment", MemorySegment},
                 {"RegisterGroup", RegisterGroup},
                 {"ProgramSection", ProgramSection}};
    const qsizetype size = elementName.size();
    for (const auto &entry : names) {
        // The sizes are compared first, so memcmp never reads past the end of either name. The
        // match is exact and case-sensitive: "register" is Other.
        if (entry.name.size() == size && std::memcmp(entry.name.data(), elementName.constData(), size_t(size)) == 0)
            return entry.kind;
    }
    return Other;
}

QString MemoryMapElement::text(const char *name) const
{
    const char *value = attribute(name);
    // An absent attribute gives a null string and an empty one an empty string that is not null,
    // so callers can still tell them apart.
    return value ? QString::fromUtf8(value) : QString();
}

bool MemoryMapElement::isSet(const char *name) const
{
    const char *value = attribute(name);
    // An attribute that is present but empty counts as not set.
    return value && *value;
}

bool MemoryMapElement::isYes(const char *name) const
{
    return text(name).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

// An absent attribute reads as 0, the same as one that holds no number.
quint64 MemoryMapElement::number(const char *name) const
{
    return parseCNumber(text(name));
}

// Takes the text only as a whole: "0x10" gives 16 and "010" gives 8, while "12k", "-1", "0x" and
// an empty text fail. A failure gives 0 and, when ok is given, false there, which tells it from a
// real 0.
quint64 strictCNumber(const QString &text, bool *ok)
{
    QString digits = text;
    int base = 10;
    if (digits.startsWith(QLatin1String("0x")) || digits.startsWith(QLatin1String("0X"))) {
        digits = digits.mid(2);
        // A lone "0" stays decimal: with its only digit stripped as an octal prefix, nothing would
        // be left to read.
        base = 16;
    } else if (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        digits = digits.mid(1);
        base = 8;
    }
    bool read = !digits.isEmpty();
    for (QChar c : digits) {
        // toULongLong would accept a sign or blanks; the entries do not.
        if (!c.isLetterOrNumber())
            read = false;
    }
    // toULongLong sets read to false for a digit outside the base or a number beyond 64 bits, so
    // "09" fails here although it passed the loop above.
    quint64 number = read ? digits.toULongLong(&read, base) : 0;
    if (!read)
        number = 0;
    if (ok)
        *ok = read;
    return number;
}

// Reads items of the form "name access start size", such as "RAM rw 0x20000000 0x1000". The result
// has one entry per item in the same order, malformed ones included, so an index in one list holds
// in the other.
QList<MemorySegmentEntry> readMemorySegmentEntries(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<MemorySegmentEntry> entries;
    for (const QString &item : splitEscapedList(text, false)) {
        MemorySegmentEntry entry;
        entry.text = item;
        const QStringList words = item.split(blanks, Qt::SkipEmptyParts);
        // An item with more or fewer words keeps only its text; the other fields stay at their
        // defaults.
        if (words.size() == 4) {
            bool startRead = false;
            bool sizeRead = false;
            entry.name = words.at(0);
            entry.access = words.at(1);
            entry.start = strictCNumber(words.at(2), &startRead);
            entry.size = strictCNumber(words.at(3), &sizeRead);
            // Says only that four words were there. Whether both numbers could be read is kept
            // apart, so "RAM rw x 0x1000" is complete with numbersRead false and a start of 0.
            entry.complete = true;
            entry.numbersRead = startRead && sizeRead;
        }
        entries.append(entry);
    }
    return entries;
}

// Ordered by falling start: the element with the higher start compares as -1 and so comes first.
// 0x2000 against 0x1000 gives -1.
int MemoryMapElement::compareStart(const MemoryMapElement &other) const
{
    if (m_start > other.m_start)
        return -1;
    return m_start == other.m_start ? 0 : 1;
}

MemoryMapElement *MemoryMapElement::parentElement() const
{
    return asMemoryMapElement(parent());
}

MemoryMapElement *MemoryMapElement::firstChildElement() const
{
    return asMemoryMapElement(firstChild());
}

MemoryMapElement *MemoryMapElement::nextSiblingElement() const
{
    return asMemoryMapElement(nextSibling());
}

// ---- the document

MemoryMap::MemoryMap(MacroTable &macros) : XMLPP2(macros), m_macroTable(macros) {}

MemoryMap::~MemoryMap() = default;

// Elements take their read-only mark from m_loadingReadOnly, which loadDocument sets for the file
// being read. addElement relies on the result being a MemoryMapElement.
std::unique_ptr<XMLElement> MemoryMap::createElement(QByteArray name)
{
    return std::make_unique<MemoryMapElement>(std::move(name), m_loadingReadOnly);
}

void MemoryMap::warning(const QString &text)
{
    if (logMask & LogWarnings)
        logMessage("warning", LogNewline, "%s", text.toUtf8().constData());
}

MemoryMapElement *MemoryMap::rootElement() const
{
    return asMemoryMapElement(root());
}

// Replaces the map only once the main file has been read. If that fails, the old tree and its head
// are kept and false is returned. An import that cannot be read does not make the load fail.
bool MemoryMap::load(const QString &fileName, const QString &macros, bool preprocess)
{
    m_preprocess = preprocess;
    m_macroText = macros;
    const QByteArray doctype = this->doctype();
    const QByteArray version = this->version();
    const QByteArray encoding = this->encoding();
    // Emptied first, so that a file without these parts does not take over those of the map held
    // before.
    setDoctype(QByteArray());
    setVersion(QByteArray());
    setEncoding(QByteArray());
    std::unique_ptr<MemoryMapElement> tree = loadDocument(fileName);
    if (!tree) {
        setDoctype(doctype);
        setVersion(version);
        setEncoding(encoding);
        return false;
    }
    // The old tree's import links point at elements owned here, so the two are dropped together.
    m_replacedImports.clear();
    setRoot(std::move(tree));
    m_documentType = QString::fromUtf8(this->doctype());
    // Must be set before processImports: relative import names are resolved against the folder of
    // this file.
    m_fileName = fileName;
    // Imported files bring their own heads; the map keeps its own.
    const QByteArray ownDoctype = this->doctype();
    const QByteArray ownVersion = this->version();
    const QByteArray ownEncoding = this->encoding();
    processImports();
    setDoctype(ownDoctype);
    setVersion(ownVersion);
    setEncoding(ownEncoding);
    resolveAddresses(rootElement(), 0);
    return true;
}

// Macros are expanded first, so a name that becomes absolute is returned as it is. A relative one
// is joined to the folder of the map's file: "io/uart.xml" for a map in /prj/maps gives
// /prj/maps/io/uart.xml. Without a map file the relative path is returned unchanged.
QString MemoryMap::resolvedFileName(const QString &name) const
{
    const QString path = m_macroTable.expandMacros(name);
    if (path.isEmpty() || !QFileInfo(path).isRelative() || m_fileName.isEmpty())
        return path;
    return QFileInfo(m_macroTable.expandMacros(m_fileName)).absolutePath() + QLatin1Char('/') + path;
}

// Reads one file into a tree of its own and leaves the map's current root in place, on success and
// on failure alike. It serves both the main file and the imports; the caller owns the tree.
std::unique_ptr<MemoryMapElement> MemoryMap::loadDocument(const QString &name)
{
    const QString path = resolvedFileName(name);
    if (path.isEmpty())
        return nullptr;

    // The reader leaves its result as the document's root, so the current root is set aside first
    // and put back once the new one has been taken out.
    std::unique_ptr<XMLNode> previousRoot = takeRoot();
    const bool previousReadOnly = m_loadingReadOnly;
    const QFileInfo info(path);
    // Must be set before reading starts, as createElement copies it into the elements while the
    // tree grows.
    m_loadingReadOnly = !info.isWritable();
    const bool loaded = m_preprocess ? loadPreprocessed(path, m_macroText, true) : loadFile(path);
    std::unique_ptr<XMLNode> tree = takeRoot();
    setRoot(std::move(previousRoot));
    m_loadingReadOnly = previousReadOnly;

    // Checks the type while tree still owns the node: a root of another class is then freed here,
    // and the static cast below is sure to hold.
    if (!loaded || !asMemoryMapElement(tree.get()))
        return nullptr;
    auto element = std::unique_ptr<MemoryMapElement>(static_cast<MemoryMapElement *>(tree.release()));
    element->setTime(info.lastModified());
    return element;
}

// Looks only at direct children of the root. An Import inside an imported file is not followed,
// because the step goes on from the sibling noted before the replacement. An Import whose file
// cannot be read stays in the tree as it is.
void MemoryMap::processImports()
{
    MemoryMapElement *root = rootElement();
    if (!root)
        return;
    for (MemoryMapElement *child = root->firstChildElement(); child;) {
        // Noted first, since a replaced child is no longer linked to its siblings.
        MemoryMapElement *next = child->nextSiblingElement();
        if (isImport(child)) {
            std::unique_ptr<MemoryMapElement> imported = loadDocument(QString::fromUtf8(child->attribute("filename")));
            if (imported) {
                imported->setImportLink(child);
                std::unique_ptr<XMLNode> import = root->replaceChild(child, std::move(imported));
                const XMLNode *key = import.get();
                // Stored under its own address, which is also what the imported root's link holds.
                // swapImports finds the element through that link, and owning it here keeps the
                // link valid.
                m_replacedImports[key] = std::move(import);
            }
        }
        child = next;
    }
}

void MemoryMap::resolveAddresses(MemoryMapElement *element, quint64 base)
{
    if (!element)
        return;
    const std::unique_ptr<ExpressionEvaluator> evaluator = createExpressionEvaluator();
    // A start beginning with "+" is relative: "+0x10" below a base of 0x4000 gives 0x4010. A text
    // that cannot be evaluated counts as 0, so with a leading "+" it gives the base itself. An
    // empty text gives 0.
    const auto resolveStart = [&](const MemoryMapElement *e, quint64 relativeTo) {
        const QString text = e->startText();
        quint64 start = 0;
        if (!text.isEmpty()) {
            bool ok = false;
            const quint64 value = evaluator->evaluateInteger(text, &ok);
            start = ok ? value : 0;
            if (text.startsWith(QLatin1Char('+')))
                start += relativeTo;
        }
        return start;
    };

    struct Pending
    {
        MemoryMapElement *element;
        quint64 base;
    };
    std::vector<Pending> pending{{element, base}};
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        MemoryMapElement *e = current.element;
        // An element that is no block, or a block without a start, hands its parent's base on to
        // its children unchanged.
        quint64 childBase = current.base;
        const int kind = e->kind();
        const bool isBlock = kind == MemoryMapElement::MemorySegment || kind == MemoryMapElement::ProgramSection
                             || kind == MemoryMapElement::RegisterGroup;
        const bool isField = kind == MemoryMapElement::BitField || kind == MemoryMapElement::Enum;
        if (e->hasAttribute("start")) {
            if (isBlock) {
                e->setStart(resolveStart(e, current.base));
                // Only the base for the children is cut to 32 bits; the element's own start keeps
                // its full value.
                childBase = e->start() & 0xFFFFFFFFu;
            } else if (kind == MemoryMapElement::Register) {
                e->setStart(resolveStart(e, current.base));
            } else if (isField) {
                // Bit fields and enums get no base, so a leading "+" adds nothing to them.
                e->setStart(resolveStart(e, 0));
            }
        }
        if (e->hasAttribute("size")) {
            if (isBlock) {
                bool ok = false;
                const quint64 value = evaluator->evaluateInteger(e->sizeText(), &ok);
                // A size that cannot be evaluated leaves the former one in place.
                if (ok)
                    e->setSize(value & 0xFFFFFFFFu);
            } else if (kind == MemoryMapElement::Register || isField) {
                // Read as a plain number, not as an expression: "4*2" gives 4 here, while for a
                // block it goes to the evaluator.
                e->setSize(parseCNumber(e->sizeText()));
            }
        }
        // Order does not matter here: each element needs only its base.
        for (MemoryMapElement *child = e->firstChildElement(); child; child = child->nextSiblingElement())
            pending.push_back({child, childBase});
    }
}

// A text that does not parse or gives no usable root puts the former tree back and returns false,
// with the file name and imports untouched.
bool MemoryMap::parse(const QByteArray &text)
{
    std::unique_ptr<XMLNode> previousRoot = takeRoot();
    if (!XMLDocument::parse(text) || !rootElement()) {
        setRoot(std::move(previousRoot));
        return false;
    }
    m_replacedImports.clear();
    // A parsed text has no file, so relative import names are no longer joined to the folder of an
    // earlier map.
    m_fileName.clear();
    processImports();
    resolveAddresses(rootElement(), 0);
    return true;
}

// Puts each replaced element back in the place of the root child that links
// to it; the element put back links to the one taken out. Used twice, so
// that a write finds the Import elements in place and the tree is restored
// afterwards.
void MemoryMap::swapImports()
{
    MemoryMapElement *root = rootElement();
    if (!root)
        return;
    for (MemoryMapElement *child = root->firstChildElement(); child;) {
        MemoryMapElement *next = child->nextSiblingElement();
        MemoryMapElement *link = child->importLink();
        const auto stored = link ? m_replacedImports.find(link) : m_replacedImports.end();
        if (stored != m_replacedImports.end()) {
            std::unique_ptr<XMLNode> replacement = std::move(stored->second);
            m_replacedImports.erase(stored);
            // The link is turned round: before, the imported root pointed at its Import; now the
            // Import points at the imported root, which is stored below under its own address. A
            // second call thus finds the pair the other way round and restores the first state.
            link->setImportLink(child);
            std::unique_ptr<XMLNode> taken = root->replaceChild(child, std::move(replacement));
            child->setImportLink(nullptr);
            const XMLNode *key = taken.get();
            m_replacedImports[key] = std::move(taken);
        }
        child = next;
    }
}

// Saves the Import elements, not the contents of the imported files. The map takes the new file
// name even when saving fails.
bool MemoryMap::write(const QString &fileName)
{
    MemoryMapElement *root = rootElement();
    if (!root)
        return false;
    m_fileName = fileName;
    swapImports();
    const QString path = m_macroTable.expandMacros(fileName);
    const bool written = saveFile(path, 2, 0);
    // Keeps the map up to date after its own write; otherwise isUpToDate would take the new file
    // time for a change from outside.
    if (written)
        root->setTime(QFileInfo(path).lastModified());
    // Runs after a failed save too, or the tree would be left with the Import elements instead of
    // their contents.
    swapImports();
    return written;
}

// Compares file times for equality, so a file replaced by an older one also counts as changed.
// Imports are checked through the links on the root's children; an Import that could not be read
// has none and is passed over.
bool MemoryMap::isUpToDate() const
{
    const MemoryMapElement *root = rootElement();
    if (!root || root->time() != QFileInfo(m_fileName).lastModified())
        return false;
    for (const MemoryMapElement *child = root->firstChildElement(); child; child = child->nextSiblingElement()) {
        const MemoryMapElement *import = child->importLink();
        if (!import)
            continue;
        // Named as when it was read: relative to the map's own file.
        const QString path = resolvedFileName(QString::fromUtf8(import->attribute("filename")));
        if (child->time() != QFileInfo(path).lastModified())
            return false;
    }
    return true;
}

// ---- building

MemoryMapElement *MemoryMap::addElement(MemoryMapElement *parent, const char *elementName, const QString &start,
                                        const QString &size, const QString &access, const QString &name,
                                        const QString &description)
{
    if (!parent)
        return nullptr;
    std::unique_ptr<XMLElement> created = createElement(QByteArray(elementName));
    // Taken before the ownership moves to the parent; the caller gets a pointer it must not
    // delete.
    auto *element = static_cast<MemoryMapElement *>(created.get());
    const std::pair<const char *, const QString *> texts[] = {
        {"name", &name}, {"start", &start}, {"size", &size}, {"access", &access}, {"description", &description}};
    for (const auto &[attribute, text] : texts) {
        // A null text leaves the attribute out, while an empty one writes it empty.
        // addRegisterGroup and addBitField pass a null access for that reason. Start and size are
        // stored only as text here; resolveAddresses is what makes numbers of them.
        if (!text->isNull())
            element->setAttribute(QByteArray(attribute), text->toUtf8());
    }
    parent->appendChild(std::move(created));
    return element;
}

MemoryMapElement *MemoryMap::addRegisterGroup(MemoryMapElement *parent, const QString &start, const QString &size,
                                              const QString &name, const QString &description)
{
    return addElement(parent, "RegisterGroup", start, size, QString(), name, description);
}

MemoryMapElement *MemoryMap::addRegister(MemoryMapElement *parent, const QString &start, const QString &size,
                                         const QString &access, const QString &name, const QString &description)
{
    return addElement(parent, "Register", start, size, access, name, description);
}

MemoryMapElement *MemoryMap::addBitField(MemoryMapElement *parent, const QString &start, const QString &size,
                                         const QString &name, const QString &description)
{
    return addElement(parent, "BitField", start, size, QString(), name, description);
}

// ---- finding and collecting

MemoryMapElement *MemoryMap::findElement(MemoryMapElement *element, int kind, const char *attributeName,
                                         const QString &text, bool caseSensitive) const
{
    MemoryMapElement *found = nullptr;
    const QByteArray wanted = text.toUtf8();
    walkElements(element, [&](MemoryMapElement *e) {
        // The walk cannot be stopped from here, so after a match the elements still waiting are
        // turned away without descending.
        if (found)
            return false;
        if (e->kind() == kind) {
            // Without an attribute name or with a null text, the first element of the kind
            // matches. An empty text that is not null is still compared.
            if (!attributeName || text.isNull()) {
                found = e;
                return false;
            }
            const char *value = e->attribute(attributeName);
            if (value) {
                const bool equal = caseSensitive ? wanted == value : qstricmp(wanted.constData(), value) == 0;
                if (equal) {
                    found = e;
                    return false;
                }
            }
        }
        return true;
    });
    return found;
}

MemoryMapElement *MemoryMap::findElementByName(MemoryMapElement *element, const QString &name, int kind) const
{
    return findElement(element, kind, "name", name, true);
}

MemoryMapElement *MemoryMap::findMemorySegment(const QString &name) const
{
    return findElementByName(rootElement(), name, MemoryMapElement::MemorySegment);
}

void MemoryMap::collectElements(MemoryMapElement *element, int kind, bool prepend,
                                QList<MemoryMapElement *> &list) const
{
    walkElements(element, [&](MemoryMapElement *e) {
        if (e->kind() != kind)
            return true;
        if (prepend)
            list.prepend(e);
        else
            list.append(e);
        // Nothing below a match is searched, so an element of the same kind nested in another is
        // not listed.
        return false;
    });
}

QList<MemoryMapElement *> MemoryMap::memorySegments(bool prepend) const
{
    QList<MemoryMapElement *> list;
    collectElements(rootElement(), MemoryMapElement::MemorySegment, prepend, list);
    return list;
}

QList<MemoryMapElement *> MemoryMap::programSections(MemoryMapElement *element, bool inOrder) const
{
    QList<MemoryMapElement *> list;
    // Out of order means reversed: each match is put at the front, so the last section in the
    // document comes first.
    collectElements(element, MemoryMapElement::ProgramSection, !inOrder, list);
    return list;
}

// Appends to what the list already holds, the starting element first and then its descendants in
// document order.
void MemoryMap::collectAllElements(MemoryMapElement *element, QList<MemoryMapElement *> &list) const
{
    walkElements(element, [&](MemoryMapElement *e) {
        list.append(e);
        return true;
    });
}

QList<MemoryMapElement *> MemoryMap::allElements() const
{
    QList<MemoryMapElement *> list;
    collectAllElements(rootElement(), list);
    return list;
}

// Copies an element with its whole subtree. The copy stands alone, without a parent, and its
// elements are writable, as the copy constructor makes them.
std::unique_ptr<MemoryMapElement> MemoryMap::copyElement(const MemoryMapElement *element)
{
    if (!element)
        return nullptr;
    auto copy = std::make_unique<MemoryMapElement>(*element);
    struct Pending
    {
        const MemoryMapElement *source;
        MemoryMapElement *copy;
    };
    std::vector<Pending> pending{{element, copy.get()}};
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        for (const MemoryMapElement *child = current.source->firstChildElement(); child;
             child = child->nextSiblingElement()) {
            auto childCopy = std::make_unique<MemoryMapElement>(*child);
            // The raw pointer stays valid after the move, since the parent copy then owns the same
            // object. Children are appended in source order, so the order in which the stack is
            // worked off does not show in the result.
            MemoryMapElement *raw = childCopy.get();
            current.copy->appendChild(std::move(childCopy));
            pending.push_back({child, raw});
        }
    }
    return copy;
}

// Only the root's mark counts: a read-only imported file does not make the map read-only. An empty
// map is not read-only.
bool MemoryMap::isReadOnly() const
{
    const MemoryMapElement *root = rootElement();
    return root && root->isReadOnly();
}
