#pragma once

#include "project/memorymap.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A memory-map document read from a CMSIS-SVD device file: a "Processor"
// root holding one RegisterGroup per peripheral, Registers in the groups,
// BitFields in the registers and Enums in the fields. Inheritance
// (derivedFrom, sizes and access from the peripheral and device) is resolved
// and dim arrays are expanded, so every register stands in the map on its
// own. Register starts are "+0x..." offsets until resolveAddresses() runs.
//
// Texts of the SVD file are taken as UTF-8 (as Latin-1 when its declaration
// says so) and written to the map as UTF-8.
//
// The file decides how much is made, so the reading is bounded:
// - every dim count and every dimIndex list is cut at maximumListEntries;
// - one load creates at most maximumElements elements (each cluster copy
//   counts as one too, so that empty nests end); copies beyond a bound are
//   left out and the rest of the file is still read (interrupts and the cpu
//   among it); a document may set a lower bound (setElementLimit);
// - clusters nest at most maximumClusterDepth levels; deeper ones are left out;
// - a derivedFrom chain ends at the first element it has already visited; its
//   source is then the last new element found (none when there is none).
class SVDFile : public MemoryMap
{
public:
    enum LoadFlag {
        SizesInBits = 1,      // register sizes as the file gives them (bits), not in bytes
        NoDescriptions = 2,   // no "description" attribute anywhere
        NoCpu = 4,            // the "cpu" element is not handed to readCpu()
        NoInterrupts = 8,     // the peripherals' "interrupt" elements are not read
    };

    static constexpr qsizetype maximumListEntries = 65536;
    static constexpr qsizetype maximumElements = 2000000;
    static constexpr int maximumClusterDepth = 64;
    // Device files of large parts run to tens of megabytes: the file is
    // read up to this size (support/inputfile.h).
    static constexpr qint64 maximumFileSize = qint64(256) * 1024 * 1024;

    // The table must outlive the document. No root until a load.
    explicit SVDFile(MacroTable &macros);
    ~SVDFile() override;

    // Makes a new "Processor" root (replacing any root) and reads the file
    // into it. False when the file cannot be read, is not well-formed or has
    // no "device" element; the empty root stays then, and the error text
    // says why the file could not be read or parsed. Fields whose name
    // begins with `fieldPrefix` (compared in upper case) are left out.
    // Hides XMLDocument::loadFile(path) on purpose: an SVD file is never
    // loaded as a plain memory-map file.
    bool loadFile(const QString &path, int flags, const char *fieldPrefix = nullptr);
    // The same for an already parsed SVD document.
    bool loadDocument(XMLDocument &source, int flags, const char *fieldPrefix = nullptr);
    // Reads the file without making a root: the device's name and description
    // go to `nameTarget` (when given), its register groups under `parent`.
    bool loadFileInto(const QString &path, XMLElement *nameTarget, MemoryMapElement *parent, int flags,
                      const char *fieldPrefix = nullptr);
    // False only when the source has no "device" document element.
    bool readDevice(XMLDocument &source, XMLElement *nameTarget, MemoryMapElement *parent, int flags,
                    const char *fieldPrefix = nullptr);

    // The bound of the elements one load creates (maximumElements unless set).
    qsizetype elementLimit() const { return m_elementLimit; }
    void setElementLimit(qsizetype limit) { m_elementLimit = qBound<qsizetype>(0, limit, maximumElements); }

    // Deletes the root's children whose "name" is in the list (exact match).
    void removePeripherals(const QStringList &names);

    // Turns the written line break (backslash, "n") into "<br/>".
    virtual void formatDescription(QString &text);
    // Hooks for documents that keep the processor's facts; the plain
    // document ignores the cpu and records no interrupts (capacity 0).
    virtual void readCpu(XMLElement *cpu);
    virtual int interruptNameCapacity() const;
    virtual void setInterruptName(int number, const QString &name);

    // The text of the element's first child of that name (empty when there
    // is none or the element is null); with `normalizeHex` a leading "0X"
    // becomes "0x".
    static QString childText(const XMLElement *element, const char *name, bool normalizeHex = false);
    // The element's own child text, else the source's (when given).
    static QString inheritedChildText(const XMLElement *element, const XMLElement *source, const char *name);
    // The first element of that name among the node and its following
    // siblings, with its text; null, and `text` untouched, when none.
    static XMLElement *findElementText(XMLNode *node, const char *name, QString &text);
    // A dimIndex text: "first-last" as the decimal numbers of that range
    // (empty when first > last), otherwise the comma-separated items; at
    // most maximumListEntries entries.
    static QStringList parseDimIndex(const QString &text);

private:
    void makeRoot();
    // readDevice for a source read here: its peripherals are freed as they
    // are read.
    bool readLoadedSource(XMLDocument &source, XMLElement *nameTarget, MemoryMapElement *parent, int flags,
                          const char *fieldPrefix);

    qsizetype m_elementLimit = maximumElements;
};
