#include "target/loadfile.h"

#include "support/hexception.h"
#include "support/memoryrange.h"

#include <algorithm>
#include <cstring>
#include <new>

std::atomic<std::int64_t> loadFileSectionBytes{0};

StandardLoadFileSection::StandardLoadFileSection(const QByteArray &name, std::uint64_t address,
                                                 std::uint32_t size, const std::uint8_t *data)
    : m_name(name), m_address(address), m_size(size), m_data(data)
{
    loadFileSectionBytes += size;
}

StandardLoadFileSection::StandardLoadFileSection(Uncounted, const QByteArray &name, std::uint64_t address)
    : m_name(name), m_address(address), m_size(0), m_data(nullptr)
{
}

void StandardLoadFileSection::setBytes(const std::uint8_t *data, std::uint32_t size)
{
    m_data = data;
    m_size = size;
}

const std::uint8_t *StandardLoadFileSection::data(bool preferCopy) const
{
    return preferCopy && m_copy ? m_copy.get() : m_data;
}

std::uint8_t *StandardLoadFileSection::copy()
{
    if (!m_copy) {
        m_copy = std::make_unique_for_overwrite<std::uint8_t[]>(m_size);
        if (m_size)
            std::memcpy(m_copy.get(), m_data, m_size);
    }
    return m_copy.get();
}

ExpandingLoadFileSection::ExpandingLoadFileSection(const QByteArray &name, std::uint64_t address)
    : StandardLoadFileSection(Uncounted{}, name, address)
{
}

std::uint8_t *ExpandingLoadFileSection::grow(std::uint32_t n)
{
    const std::size_t old = m_buffer.size();
    m_buffer.resize(old + n);
    setBytes(m_buffer.data(), static_cast<std::uint32_t>(m_buffer.size()));
    return m_buffer.data() + old;
}

UploadLoadFileSection::UploadLoadFileSection(const QByteArray &name, std::uint64_t address, std::uint32_t size,
                                             std::unique_ptr<std::uint8_t[]> buffer)
    : StandardLoadFileSection(name, address, size, buffer.get()), m_buffer(std::move(buffer))
{
}

bool sectionLessByAddress(const LoadFileSectionInterface &a, const LoadFileSectionInterface &b)
{
    return a.address() < b.address();
}

bool sectionsEqual(const LoadFileSectionInterface &a, const LoadFileSectionInterface &b)
{
    if (a.address() != b.address() || a.size() != b.size())
        return false;
    const std::uint8_t *x = a.data(false);
    const std::uint8_t *y = b.data(false);
    if (!x || !y)
        return !x && !y;
    return a.size() == 0 || std::memcmp(x, y, a.size()) == 0;
}

void LoadFileSections::add(Section section)
{
    m_sections.push_back(std::move(section));
}

std::uint32_t LoadFileSections::totalSize() const
{
    std::uint32_t total = 0;
    for (const Section &section : m_sections)
        total += section->size();
    return total;
}

void LoadFileSections::sort()
{
    std::stable_sort(m_sections.begin(), m_sections.end(),
                     [](const Section &a, const Section &b) { return sectionLessByAddress(*a, *b); });
}

std::uint64_t LoadFileSections::firstAddress() const
{
    return m_sections.empty() ? 0 : m_sections.front()->address();
}

namespace {

// A 64-bit address with a size can end past the address space, where its
// end would wrap to a low address.
bool endsPastAddressSpace(const LoadFileSectionInterface &section)
{
    return section.address() > UINT64_MAX - section.size();
}

} // namespace

bool LoadFileSections::addressBounds(std::uint64_t &low, std::uint64_t &high) const
{
    low = UINT64_MAX;
    high = 0;
    for (const Section &section : m_sections) {
        if (endsPastAddressSpace(*section))
            return false;
        low = std::min(low, section->address());
        high = std::max(high, section->address() + section->size());
    }
    return !m_sections.empty();
}

const LoadFileSectionInterface *LoadFileSections::sectionPastAddressSpace() const
{
    for (const Section &section : m_sections) {
        if (endsPastAddressSpace(*section))
            return section.get();
    }
    return nullptr;
}

LoadFileSectionInterface *LoadFileSections::findSection(std::uint64_t address, std::uint64_t length) const
{
    if (length == 0)
        return nullptr;
    for (const Section &section : m_sections) {
        // Ends compared in 128-bit-free form: address - start fits when start <= address.
        if (section->address() <= address && address - section->address() <= section->size()
            && section->size() - (address - section->address()) >= length)
            return section.get();
    }
    return nullptr;
}

void LoadFileSections::addRangesTo(MemoryRangeList &ranges) const
{
    // An empty section covers no address (and [a, a - 1] would read as [a - 1, a]);
    // one that runs past 2^64 ends at the last address instead of wrapping.
    for (const Section &section : m_sections) {
        if (!section->size())
            continue;
        const std::uint64_t last = section->size() - 1;
        const std::uint64_t end = section->address() > UINT64_MAX - last ? UINT64_MAX : section->address() + last;
        ranges.add(section->address(), end, false);
    }
}

LoadFileSections &LoadFileInterface::sections()
{
    if (!m_sectionsRead && m_loadable) {
        if (!readSections())
            throw HException("cannot read sections from load file");
        m_sectionsRead = true;
    }
    return m_sections;
}

void LoadFileInterface::discardSections()
{
    m_sections.clear();
    m_sectionsRead = false;
}

void LoadFileInterface::releaseSectionCopies()
{
    for (int i = 0; i < m_sections.count(); ++i)
        m_sections.at(i).releaseCopy();
}

void LoadFileInterface::sortSections()
{
    sections().sort();
}

void LoadFileInterface::makeContiguous(std::uint8_t fill)
{
    LoadFileSections &list = sections();
    // 64-bit bounds: 32-bit ones wrap for sections that end at or past 4 GiB
    // and would ask for a buffer of the wrapped span.
    // A wrapped end would make the span too small for the bytes copied into it.
    if (const LoadFileSectionInterface *wrapping = list.sectionPastAddressSpace())
        throw HException(QStringLiteral("cannot make the load file contiguous: its section at 0x%1 of 0x%2 bytes "
                                        "runs to or past the end of the 64-bit address space")
                             .arg(wrapping->address(), 0, 16)
                             .arg(wrapping->size(), 0, 16));
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (!list.addressBounds(low, high) || high <= low)
        return;
    const std::uint64_t span = high - low;
    const auto tooLarge = [span]() {
        return HException(QStringLiteral("cannot make the load file contiguous: its sections span 0x%1 bytes, "
                                         "more than the largest image of 0x%2 bytes")
                              .arg(span, 0, 16)
                              .arg(maxContiguousSpan, 0, 16));
    };
    if (span > maxContiguousSpan)
        throw tooLarge();
    std::unique_ptr<std::uint8_t[]> image;
    try {
        image = std::make_unique_for_overwrite<std::uint8_t[]>(span);
    } catch (const std::bad_alloc &) {
        throw tooLarge();
    }
    std::memset(image.get(), fill, span);
    for (int i = 0; i < list.count(); ++i) {
        const LoadFileSectionInterface &section = list.at(i);
        if (section.size() && section.data(false))
            std::memcpy(image.get() + (section.address() - low), section.data(false), section.size());
    }
    list.clear();
    list.add(std::make_unique<UploadLoadFileSection>(QByteArrayLiteral("Contiguous section"), low,
                                                     static_cast<std::uint32_t>(span), std::move(image)));
}

void StandardLoadFile::setEntryPoint(std::uint64_t address)
{
    m_entryPoint = address;
    m_entryPointSet = true;
}

void appendLoadFile(LoadFileList &list, LoadFileInterface *file, const QByteArray &name, bool flag)
{
    list.push_back({file, name, flag, nullptr});
}

void appendLoadFile(LoadFileList &list, std::unique_ptr<LoadFileInterface> file, const QByteArray &name, bool flag)
{
    LoadFileInterface *pointer = file.get();
    list.push_back({pointer, name, flag, std::move(file)});
}

void sortLoadFiles(LoadFileList &list)
{
    for (LoadFileListEntry &entry : list)
        entry.file->sortSections();
    const auto firstAddress = [](const LoadFileListEntry &entry) {
        return static_cast<std::uint32_t>(entry.file->sections().firstAddress());
    };
    std::sort(list.begin(), list.end(), [&](const LoadFileListEntry &a, const LoadFileListEntry &b) {
        return firstAddress(a) < firstAddress(b);
    });
}

bool loadFilesOverlap(const LoadFileList &list)
{
    if (list.size() < 2)
        return false;
    MemoryRangeList seen;
    list.front().file->sections().addRangesTo(seen);
    for (std::size_t i = 1; i < list.size(); ++i) {
        MemoryRangeList ranges;
        list[i].file->sections().addRangesTo(ranges);
        if (seen.intersects(ranges))
            return true;
        list[i].file->sections().addRangesTo(seen);
    }
    return false;
}
