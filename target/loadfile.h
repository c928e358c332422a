#pragma once

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class MemoryRangeList;

// Bytes that load-file sections announced when they were made. Programming
// commands set it to 0 before they open load files and read it afterwards as
// the byte total of their progress display.
extern std::atomic<std::int64_t> loadFileSectionBytes;

// One run of bytes at a target address.
class LoadFileSectionInterface
{
public:
    virtual ~LoadFileSectionInterface() = default;

    // Never null; may be empty.
    virtual const char *name() const = 0;
    virtual std::uint64_t address() const = 0;
    virtual std::uint32_t size() const = 0;
    // The section's bytes; with preferCopy the private copy when one exists.
    virtual const std::uint8_t *data(bool preferCopy) const = 0;
    // A private, modifiable copy of the bytes, made on the first call.
    virtual std::uint8_t *copy() = 0;
    // Forgets the private copy; the next copy() makes a fresh one.
    virtual void releaseCopy() = 0;
};

// A section over bytes that someone else owns (a load file's image, a
// reader's buffer): the section never frees them.
class StandardLoadFileSection : public LoadFileSectionInterface
{
public:
    StandardLoadFileSection(const QByteArray &name, std::uint64_t address, std::uint32_t size,
                            const std::uint8_t *data);

    const char *name() const override { return m_name.constData(); }
    std::uint64_t address() const override { return m_address; }
    std::uint32_t size() const override { return m_size; }
    const std::uint8_t *data(bool preferCopy) const override;
    std::uint8_t *copy() override;
    void releaseCopy() override { m_copy.reset(); }

protected:
    // For sections whose bytes move or grow; does not count them.
    struct Uncounted {};
    StandardLoadFileSection(Uncounted, const QByteArray &name, std::uint64_t address);
    void setBytes(const std::uint8_t *data, std::uint32_t size);

private:
    QByteArray m_name;
    std::uint64_t m_address;
    std::uint32_t m_size;
    const std::uint8_t *m_data;
    std::unique_ptr<std::uint8_t[]> m_copy;
};

// A section that owns a growing buffer; the text readers fill these.
class ExpandingLoadFileSection : public StandardLoadFileSection
{
public:
    ExpandingLoadFileSection(const QByteArray &name, std::uint64_t address);

    // Adds n bytes at the end and answers the first of them. Earlier data
    // pointers become invalid.
    std::uint8_t *grow(std::uint32_t n);

private:
    std::vector<std::uint8_t> m_buffer;
};

// A section that owns the buffer it was given.
class UploadLoadFileSection : public StandardLoadFileSection
{
public:
    UploadLoadFileSection(const QByteArray &name, std::uint64_t address, std::uint32_t size,
                          std::unique_ptr<std::uint8_t[]> buffer);

private:
    std::unique_ptr<std::uint8_t[]> m_buffer;
};

bool sectionLessByAddress(const LoadFileSectionInterface &a, const LoadFileSectionInterface &b);
// Same address, same size, and equal bytes or no bytes on either side.
bool sectionsEqual(const LoadFileSectionInterface &a, const LoadFileSectionInterface &b);

// The sections of a load file, in insertion order until sorted; owns them.
class LoadFileSections
{
public:
    using Section = std::unique_ptr<LoadFileSectionInterface>;

    void add(Section section);
    void clear() { m_sections.clear(); }
    int count() const { return static_cast<int>(m_sections.size()); }
    bool isEmpty() const { return m_sections.empty(); }
    LoadFileSectionInterface &at(int i) const { return *m_sections[static_cast<std::size_t>(i)]; }

    // The sum of the sizes in 32 bits (it wraps).
    std::uint32_t totalSize() const;
    void sort();
    // The first section's address, 0 for an empty list.
    std::uint64_t firstAddress() const;
    // The lowest start and the highest end of the sections, in 64 bits (an
    // end at or past 4 GiB does not wrap); false for an empty list and when
    // a section runs to the end of the 64-bit address space or past it
    // (sectionPastAddressSpace).
    bool addressBounds(std::uint64_t &low, std::uint64_t &high) const;
    // The first section whose end is at or past 2^64, null when none is.
    const LoadFileSectionInterface *sectionPastAddressSpace() const;
    // The first section that holds [address, address + length); null for length 0.
    LoadFileSectionInterface *findSection(std::uint64_t address, std::uint64_t length) const;
    // Each non-empty section as an inclusive range, unmerged (ending at the
    // last address when it runs past 2^64).
    void addRangesTo(MemoryRangeList &ranges) const;

private:
    std::vector<Section> m_sections;
};

// A program image: sections read on demand, and an optional entry point.
class LoadFileInterface
{
public:
    LoadFileInterface() = default;
    virtual ~LoadFileInterface() = default;
    LoadFileInterface(const LoadFileInterface &) = delete;
    LoadFileInterface &operator=(const LoadFileInterface &) = delete;

    virtual bool hasEntryPoint() const = 0;
    virtual void setEntryPoint(std::uint64_t address) = 0;
    virtual std::uint64_t entryPoint() const = 0;
    // False: the sections are placed by setLoadAddress.
    virtual bool hasAddresses() const = 0;
    virtual void setLoadAddress(std::uint64_t address) = 0;
    // Replaces the sections by one "Contiguous section" from the lowest
    // address to the highest end, gaps set to the fill byte. Throws
    // HException when the span is larger than maxContiguousSpan or a section
    // runs to or past the end of the 64-bit address space.
    virtual void makeContiguous(std::uint8_t fill);
    virtual void sortSections();
    virtual bool hasLoadOffset() const { return false; }
    virtual std::uint32_t loadOffset() const { return 0; }

    // Reads the sections when they have not been read (throws HException
    // "cannot read sections from load file" when the file cannot).
    LoadFileSections &sections();
    void discardSections();
    void releaseSectionCopies();

    bool isLoadable() const { return m_loadable; }
    void setLoadable(bool loadable) { m_loadable = loadable; }

    // The largest image makeContiguous builds: 1 GiB.
    static constexpr std::uint64_t maxContiguousSpan = 0x40000000;

protected:
    // Fills sectionList(); false when the sections cannot be read.
    virtual bool readSections() = 0;
    // The list itself, without reading.
    LoadFileSections &sectionList() { return m_sections; }
    void setSectionsRead(bool read) { m_sectionsRead = read; }

private:
    LoadFileSections m_sections;
    bool m_sectionsRead = false;
    bool m_loadable = true;
};

// The in-memory base of the text and binary load files: keeps the entry point.
class StandardLoadFile : public LoadFileInterface
{
public:
    bool hasEntryPoint() const override { return m_entryPointSet; }
    void setEntryPoint(std::uint64_t address) override;
    std::uint64_t entryPoint() const override { return m_entryPoint; }

private:
    bool m_entryPointSet = false;
    std::uint64_t m_entryPoint = 0;
};

// One opened load file in a list that a caller owns.
struct LoadFileListEntry
{
    LoadFileInterface *file = nullptr;
    QByteArray name;
    bool flag = false;
    // Set when the list owns the file (it was opened for the list).
    std::unique_ptr<LoadFileInterface> owner;
};
using LoadFileList = std::vector<LoadFileListEntry>;

// Appends a file that someone else owns.
void appendLoadFile(LoadFileList &list, LoadFileInterface *file, const QByteArray &name, bool flag);
// Appends a file that the list then owns.
void appendLoadFile(LoadFileList &list, std::unique_ptr<LoadFileInterface> file, const QByteArray &name, bool flag);
// Sorts each file's sections, then the entries by their first section's
// address taken as 32 bits (a file without sections counts as 0).
void sortLoadFiles(LoadFileList &list);
// True when some file shares an address with an earlier one.
bool loadFilesOverlap(const LoadFileList &list);
