#pragma once

#include "settings/macros/xmlpp2.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>
#include <memory>

// One element of a memory map: a memory segment, a program section, a
// register group, a register, a bit field, an enumerated value, ... Its kind
// comes from the element name; start and size are the numbers resolved from
// the "start" and "size" texts when the map was loaded.
class MemoryMapElement : public XMLElement
{
public:
    // Stored nowhere, compared by users: do not renumber.
    enum Kind : int {
        MemorySegment = 0,
        Register = 1,
        ProgramSection = 2,
        Root = 3,
        RegisterGroup = 4,
        BitField = 5,
        Enum = 6,
        Processor = 7,
        Vector = 8,
        Other = 9, // every other name, "Import" among them
    };

    MemoryMapElement(QByteArray elementName, bool readOnly);
    // Name, kind, start, size and attributes; no children, no link, no time.
    explicit MemoryMapElement(const MemoryMapElement &other);

    static int kindOfName(const QByteArray &elementName);
    // The same element with its numbers and read-only mark, no children.
    std::unique_ptr<XMLNode> cloneNode() const override;

    int kind() const { return m_kind; }
    quint64 start() const { return m_start; }
    void setStart(quint64 start) { m_start = start; }
    quint64 size() const { return m_size; }
    void setSize(quint64 size) { m_size = size; }
    // On the root of an imported file, the Import element it replaced.
    MemoryMapElement *importLink() const { return m_fileFacts ? m_fileFacts->importLink : nullptr; }
    void setImportLink(MemoryMapElement *element);
    // Modification time of the file the element's tree came from (document
    // roots and imported roots only).
    QDateTime time() const { return m_fileFacts ? m_fileFacts->time : QDateTime(); }
    void setTime(const QDateTime &time);
    bool isReadOnly() const { return m_readOnly; }

    // Typed attribute access. Texts are null when the attribute is absent.
    QString nameText() const { return text("name"); }
    QString description() const { return text("description"); }
    bool hasStart() const { return isSet("start"); }
    QString startText() const { return text("start"); }
    bool hasSize() const { return isSet("size"); }
    QString sizeText() const { return text("size"); }
    bool hasAddressSymbol() const { return hasAttribute("address_symbol"); }
    QString addressSymbol() const { return text("address_symbol"); }
    bool hasEndSymbol() const { return hasAttribute("end_symbol"); }
    QString endSymbol() const { return text("end_symbol"); }
    bool hasSizeSymbol() const { return hasAttribute("size_symbol"); }
    QString sizeSymbol() const { return text("size_symbol"); }
    bool hasSizeAlignment() const { return isSet("size_alignment"); }
    quint64 sizeAlignment() const { return number("size_alignment"); }
    bool hasAlignment() const { return isSet("alignment"); }
    QString alignmentText() const { return text("alignment"); }
    quint64 alignment() const { return number("alignment"); }
    bool hasRunIn() const { return hasAttribute("runin"); }
    QString runIn() const { return text("runin"); }
    bool hasRunOffset() const { return hasAttribute("runoffset"); }
    QString runOffset() const { return text("runoffset"); }
    bool hasAccess() const { return hasAttribute("access"); }
    QString access() const { return text("access"); }
    bool isReadOnlyAccess() const { return access() == QLatin1String("ReadOnly"); }
    bool isWriteOnlyAccess() const { return access() == QLatin1String("WriteOnly"); }
    bool isNoAccess() const { return access() == QLatin1String("None"); }
    bool hasEndian() const { return hasAttribute("endian"); }
    QString endian() const { return text("endian"); }
    bool hasInputSections() const { return isSet("inputsections"); }
    QString inputSections() const { return text("inputsections"); }
    bool hasLoad() const { return isSet("load"); }
    QString loadText() const { return text("load"); }
    bool isLoad() const { return isYes("load"); }
    bool hasAddressSpace() const { return hasAttribute("addressSpace"); }
    QString addressSpace() const { return text("addressSpace"); }
    bool hasFill() const { return hasAttribute("fill"); }
    QString fill() const { return text("fill"); }
    bool hasKeep() const { return hasAttribute("keep"); }
    bool isKeep() const { return isYes("keep"); }
    bool hasMemoryMapped() const { return hasAttribute("memory_mapped"); }
    bool isMemoryMapped() const { return isYes("memory_mapped"); }

    // -1 when this element starts higher than the other, 0 when both start
    // at the same address, 1 when it starts lower.
    int compareStart(const MemoryMapElement &other) const;

    MemoryMapElement *parentElement() const;
    MemoryMapElement *firstChildElement() const;
    MemoryMapElement *nextSiblingElement() const;

private:
    QString text(const char *name) const;
    bool isSet(const char *name) const;
    bool isYes(const char *name) const;
    quint64 number(const char *name) const;

    // Only roots have them: kept apart, a map of a million registers and
    // fields spares 16 bytes an element.
    struct FileFacts
    {
        MemoryMapElement *importLink = nullptr;
        QDateTime time;
    };
    FileFacts &fileFacts();

    int m_kind;
    bool m_readOnly;
    quint64 m_start = 0;
    quint64 m_size = 0;
    std::unique_ptr<FileFacts> m_fileFacts;
};

// A number in C notation (decimal, 0x hexadecimal, leading-0 octal) read as
// far as it goes, as an unsigned 64-bit value; 0 when the text starts with
// no number. "4*8" gives 4.
quint64 parseCNumber(const QString &text);

// A whole text as a C-style unsigned number: decimal, "0x" hexadecimal or
// octal with a leading "0", nothing else (no sign, no blanks). Anything else,
// an overflow included, reads as 0 with `ok` false.
quint64 strictCNumber(const QString &text, bool *ok = nullptr);

// One entry "NAME ACCESS START SIZE" of a memory-segment list (the text of
// linker_section_placements_segments, entries separated by ';' with '\'
// escapes, words by blanks). `complete` says that it has exactly four
// words, `numbersRead` that both numbers read (one that does not is 0);
// `text` is the entry as written.
struct MemorySegmentEntry
{
    QString text;
    QString name;
    QString access;
    quint64 start = 0;
    quint64 size = 0;
    bool complete = false;
    bool numbersRead = false;

    // Access "R" or "RX".
    bool isReadOnly() const { return access == QLatin1String("R") || access == QLatin1String("RX"); }
};
QList<MemorySegmentEntry> readMemorySegmentEntries(const QString &text);

// A memory-map document: the address space of a target as segments,
// sections, register groups, registers and bit fields. Top-level "Import"
// elements name further memory-map files whose roots take their places
// after loading; writing puts the Import elements back, so imported files
// are never written. Start and size expressions are evaluated with the
// preprocessor's expression evaluator.
class MemoryMap : public XMLPP2
{
public:
    // The table expands file names; it must outlive the map.
    explicit MemoryMap(MacroTable &macros);
    ~MemoryMap() override;

    std::unique_ptr<XMLElement> createElement(QByteArray name) override;
    void warning(const QString &text) override;

    // Reads the file (through the preprocessor when asked, with the
    // ';'-list of name=value definitions), processes its imports and
    // resolves addresses. False, with the document unchanged, when the file
    // cannot be read or parsed.
    bool load(const QString &fileName, const QString &macros, bool preprocess);
    // The same for a text; no DOCTYPE or time is taken.
    bool parse(const QByteArray &text);
    // False only when there is no memory-map root or the file cannot be written.
    bool write(const QString &fileName);

    MemoryMapElement *rootElement() const;
    QString fileName() const { return m_fileName; }
    QString documentType() const { return m_documentType; }

    // The new element, appended to the parent with each given text (a null
    // text is not given) as its attribute; null without a parent.
    MemoryMapElement *addElement(MemoryMapElement *parent, const char *elementName, const QString &start,
                                 const QString &size, const QString &access, const QString &name,
                                 const QString &description);
    MemoryMapElement *addRegisterGroup(MemoryMapElement *parent, const QString &start, const QString &size,
                                       const QString &name, const QString &description);
    MemoryMapElement *addRegister(MemoryMapElement *parent, const QString &start, const QString &size,
                                  const QString &access, const QString &name, const QString &description);
    MemoryMapElement *addBitField(MemoryMapElement *parent, const QString &start, const QString &size,
                                  const QString &name, const QString &description);

    // The first element of the kind, depth first from the element, whose
    // attribute equals the text (no attribute name or no text: any element
    // of the kind).
    MemoryMapElement *findElement(MemoryMapElement *element, int kind, const char *attributeName,
                                  const QString &text, bool caseSensitive) const;
    MemoryMapElement *findElementByName(MemoryMapElement *element, const QString &name, int kind) const;
    MemoryMapElement *findMemorySegment(const QString &name) const;

    // Elements of the kind below and at the element; an element of the kind
    // is not searched into. With `prepend`, each goes to the front.
    void collectElements(MemoryMapElement *element, int kind, bool prepend, QList<MemoryMapElement *> &list) const;
    QList<MemoryMapElement *> memorySegments(bool prepend) const;
    QList<MemoryMapElement *> programSections(MemoryMapElement *element, bool inOrder) const;
    void collectAllElements(MemoryMapElement *element, QList<MemoryMapElement *> &list) const;
    QList<MemoryMapElement *> allElements() const;

    // A deep copy made of new elements, owned by the caller.
    std::unique_ptr<MemoryMapElement> copyElement(const MemoryMapElement *element);

    // Computes the numeric starts and sizes of the element and everything
    // below it from their texts. A start written "+..." is an offset: from
    // `base` for segments, sections, groups and registers (a block's start
    // is its children's base), from 0 for bit fields and enums. Documents
    // built in code have numbers only after this has run over them.
    void resolveAddresses(MemoryMapElement *element, quint64 base);

    bool isReadOnly() const;
    static bool isElementReadOnly(const MemoryMapElement *element) { return element && element->isReadOnly(); }
    // Whether the map's file and every imported file still have the times
    // they had when read or written.
    bool isUpToDate() const;

private:
    // Macros expanded; a relative name taken in the directory of the map's file.
    QString resolvedFileName(const QString &name) const;
    std::unique_ptr<MemoryMapElement> loadDocument(const QString &name);
    void processImports();
    void swapImports();

    MacroTable &m_macroTable;
    bool m_preprocess = false;
    bool m_loadingReadOnly = false;
    QString m_macroText;
    QString m_fileName;
    QString m_documentType;
    // The Import elements whose places imported roots took (and, while a
    // map is written, those roots), keyed by their own address.
    std::map<const XMLNode *, std::unique_ptr<XMLNode>> m_replacedImports;
};
