#include "target/programmingengine.h"

#include "support/hexception.h"
#include "support/memoryrange.h"
#include "target/loadfile.h"
#include "target/memorychunks.h"
#include "target/studiocancelexception.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetmemoryinterface.h"
#include "target/targetpropertydefinitions.h"
#include "project/propertyclass.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The texts of one step.
struct EngineStepTexts
{
    const char *label;
    const char *named;    // size, name, first and last address
    const char *unnamed;  // size, first and last address
    const char *skippedNamed;
    const char *skippedUnnamed;
};

const EngineStepTexts engineUnlockTexts = {"Unlocking", "Unlocking %1 of %2 addresses %3 - %4",
                                           "Unlocking %1 of addresses %2 - %3", nullptr, nullptr};
const EngineStepTexts engineEraseTexts = {"Erasing", "Erasing %1 of %2 addresses %3 - %4",
                                          "Erasing %1 of addresses %2 - %3", "Not erasing section %1",
                                          "Not erasing addresses %1 - %2"};
const EngineStepTexts engineProgramTexts = {"Programming", "Programming %1 of %2 addresses %3 - %4",
                                            "Programming %1 of addresses %2 - %3", "Not loading section %1",
                                            "Not loading addresses %1 - %2"};
const EngineStepTexts engineVerifyTexts = {"Verifying", "Verifying %1 of %2 addresses %3 - %4",
                                           "Verifying %1 of addresses %2 - %3", "Not verifying section %1",
                                           "Not verifying addresses %1 - %2"};
const EngineStepTexts engineLockTexts = {"Locking", "Locking %1 of %2 addresses %3 - %4",
                                         "Locking %1 of addresses %2 - %3", nullptr, nullptr};

// One step's view of the target: the progress, messages and cancellation.
class EngineStep
{
public:
    EngineStep(TargetInterface *target, const EngineStepTexts &texts, uint32_t totalBytes)
        : m_target(target), m_host(target->helperFunctions()), m_texts(texts), m_total(totalBytes)
    {
    }

    void start()
    {
        if (m_total != 0)
            m_host->progress(0, m_total, QString::fromLatin1(m_texts.label), QStringLiteral("bytes"), true);
    }
    void sectionMessage(const LoadFileSectionInterface &section)
    {
        const QString name = QString::fromUtf8(section.name());
        const QString size = m_host->formatSize(section.size());
        const QString first = m_target->addressText(section.address());
        const QString last = m_target->addressText(section.address() + section.size() - 1);
        const QString text = name.isEmpty() ? QString::fromLatin1(m_texts.unnamed).arg(size, first, last)
                                            : QString::fromLatin1(m_texts.named).arg(size, name, first, last);
        m_host->message(text, 0);
    }
    void skippedMessage(const LoadFileSectionInterface &section)
    {
        const QString name = QString::fromUtf8(section.name());
        const QString text =
            name.isEmpty() ? QString::fromLatin1(m_texts.skippedUnnamed)
                                 .arg(m_target->addressText(section.address()),
                                      m_target->addressText(section.address() + section.size() - 1))
                           : QString::fromLatin1(m_texts.skippedNamed).arg(name);
        m_host->message(text, 0);
    }
    void advance(uint32_t bytes)
    {
        m_done += bytes;
        m_host->progress(m_done, -1, QString(), QString(), true);
    }
    void count(uint32_t bytes) { m_done += bytes; }
    void checkCancelled()
    {
        if (m_host->isCancelled())
            throw StudioCancelException();
    }
    void finish()
    {
        if (m_done != m_total)
            m_host->progress(m_total, -1, QString(), QString(), true);
    }
    void reachTotal() { m_host->progress(m_total, -1, QString(), QString(), true); }
    bool excluded(const LoadFileSectionInterface &section)
    {
        return m_target->isSectionExcluded(QString::fromUtf8(section.name()), section.address(), section.size());
    }
    bool differential(TargetMemoryInterface *memory, bool wanted)
    {
        return wanted && m_host->differentialDownloadEnabled() && memory->supportsDifferentialDownload();
    }
    uint32_t done() const { return m_done; }
    uint32_t total() const { return m_total; }

private:
    TargetInterface *m_target;
    TargetInterfaceHelperFunctions *m_host;
    const EngineStepTexts &m_texts;
    uint32_t m_total;
    uint32_t m_done = 0;
};

// Compares target bytes with the section's bytes, or with zeros for a
// section without bytes.
bool engineCompare(TargetMemoryInterface *memory, uint64_t address, uint32_t length, const uint8_t *data)
{
    if (data)
        return memory->compareBlock(address, length, data);
    static const std::vector<unsigned char> zeros(TargetMemoryInterface::ComparePieceSize, 0);
    while (length > 0) {
        const uint32_t n = std::min(length, TargetMemoryInterface::ComparePieceSize);
        if (!memory->compareBlock(address, n, zeros.data()))
            return false;
        address += n;
        length -= n;
    }
    return true;
}

// Calls `part` (first address, length, the bytes there or null) for each
// part of the section inside a range of `erasedRanges`, in list order.
template <typename Part>
void engineForErasedParts(const MemoryRangeList &erasedRanges, const LoadFileSectionInterface &section,
                          const uint8_t *data, Part part)
{
    if (section.size() == 0)
        return;
    const uint64_t last = chunkLastAddress(section.address(), section.size());
    for (const MemoryRange &range : erasedRanges) {
        const uint64_t low = std::max(range.low(), section.address());
        const uint64_t high = std::min(range.high(), last);
        // Within one section, so the length stays below 2^32.
        if (low <= high)
            part(low, uint32_t(high - low + 1), data ? data + (low - section.address()) : nullptr);
    }
}

// An excluded section gets its skipped-section message and counts as done
// (true); any other its message.
bool engineSkipExcluded(EngineStep &step, const LoadFileSectionInterface &section)
{
    if (step.excluded(section)) {
        step.skippedMessage(section);
        step.advance(section.size());
        return true;
    }
    step.sectionMessage(section);
    return false;
}

// Writes [address, address + length) of a section: its bytes from `data`
// (the section's bytes at `address`) or zeros. `isLast` answers whether a
// written chunk is the last.
template <typename IsLast>
void engineWrite(EngineStep &step, TargetMemoryInterface *memory, uint64_t address, uint32_t length,
                 const uint8_t *data, bool checkCancel, IsLast isLast)
{
    while (length > 0) {
        if (checkCancel)
            step.checkCancelled();
        uint32_t chunk;
        if (!data) {
            chunk = chunkLength(length, memory->maxFillChunk());
            memory->fillBlock(address, chunk, 0);
            step.count(chunk);
        } else {
            chunk = chunkLength(length, memory->maxWriteChunk());
            step.count(chunk);
            memory->programChunk(address, chunk, data, isLast());
            data += chunk;
        }
        address += chunk;
        length -= chunk;
        step.advance(0);
    }
}

// Compares [address, address + length) chunk by chunk; false at the first
// chunk that differs.
bool engineVerifyRun(EngineStep &step, TargetMemoryInterface *memory, uint64_t address, uint32_t length,
                     const uint8_t *data)
{
    while (length > 0) {
        const uint32_t chunk = chunkLength(length, memory->maxCompareChunk());
        if (!engineCompare(memory, address, chunk, data))
            return false;
        step.checkCancelled();
        step.advance(chunk);
        address += chunk;
        length -= chunk;
        if (data)
            data += chunk;
    }
    return true;
}

enum class LockKind { Unlock, Lock };

void engineLockSections(TargetInterface *target, TargetMemoryInterface *memory, LoadFileSections &sections,
                        uint32_t totalBytes, LockKind kind)
{
    if (!memory)
        return;
    EngineStep step(target, kind == LockKind::Lock ? engineLockTexts : engineUnlockTexts, totalBytes);
    step.start();
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        step.sectionMessage(section);
        uint64_t address = section.address();
        uint32_t remaining = section.size();
        while (remaining > 0) {
            const uint32_t chunk = chunkLength(
                remaining, kind == LockKind::Lock ? memory->maxLockChunk() : memory->maxUnlockChunk());
            if (kind == LockKind::Lock)
                memory->lockRange(address, chunk);
            else
                memory->unlockRange(address, chunk);
            step.checkCancelled();
            step.advance(chunk);
            address += chunk;
            remaining -= chunk;
        }
    }
    step.finish();
}

} // namespace

void checkLoadSectionsFit(TargetInterface *target, TargetMemoryInterface *memory, LoadFileSections &sections)
{
    if (!memory)
        return;
    const MemoryRangeList &description = memory->memoryRanges();
    if (description.count() == 0)
        return;
    const PropertyClass *check = targetPropertyDefinition(QStringLiteral("target_check_load_sections_fit"));
    QString value = target->projectPropertyValue(check, false, QString());
    // A target bound to no project checks, as the property's default says.
    if (value.isEmpty() && check)
        value = check->defaultValue();
    if (value != QLatin1String("Yes"))
        return;
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        // An empty section needs no memory.
        if (section.size() == 0
            || target->isSectionExcluded(QString::fromUtf8(section.name()), section.address(), section.size()))
            continue;
        const uint64_t last = chunkLastAddress(section.address(), section.size());
        if (!description.covers(section.address(), last))
            throw HException(QString::asprintf("The 0x%08llX - 0x%08llX load section does not fit the target "
                                               "description.",
                                               static_cast<unsigned long long>(section.address()),
                                               static_cast<unsigned long long>(last)));
    }
}

void unlockSections(TargetInterface *target, TargetMemoryInterface *memory, LoadFileSections &sections,
                    uint32_t totalBytes)
{
    engineLockSections(target, memory, sections, totalBytes, LockKind::Unlock);
}

void lockSections(TargetInterface *target, TargetMemoryInterface *memory, LoadFileSections &sections,
                  uint32_t totalBytes)
{
    engineLockSections(target, memory, sections, totalBytes, LockKind::Lock);
}

void eraseSections(TargetInterface *target, TargetMemoryInterface *memory, MemoryRangeList &erasedRanges,
                   LoadFileSections &sections, uint32_t totalBytes, bool preferCopy, bool differential,
                   bool eraseOnDemand)
{
    if (!memory || !memory->isErasable() || totalBytes == 0)
        return;
    EngineStep step(target, engineEraseTexts, totalBytes);
    const bool compareFirst = step.differential(memory, differential);
    step.start();
    memory->beginErase();
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        if (engineSkipExcluded(step, section))
            continue;
        const uint8_t *data = section.data(preferCopy);
        uint64_t address = section.address();
        uint32_t remaining = section.size();
        while (remaining > 0) {
            step.checkCancelled();
            uint32_t chunk;
            if (const MemoryRange *erased = erasedRanges.findAddress(address)) {
                chunk = chunkRestOfRange(*erased, address, remaining);
            } else {
                bool unchanged = false;
                if (compareFirst) {
                    chunk = chunkLength(remaining, memory->maxCompareChunk());
                    unchanged = engineCompare(memory, address, chunk, data);
                }
                if (!unchanged) {
                    chunk = chunkLength(remaining, memory->maxEraseChunk());
                    uint64_t erasedAddress = address;
                    uint32_t erasedLength = chunk;
                    if (!eraseOnDemand || memory->needsErase())
                        memory->eraseRange(address, chunk, &erasedAddress, &erasedLength);
                    if (erasedLength != 0)
                        erasedRanges.add(erasedAddress, chunkLastAddress(erasedAddress, erasedLength), true);
                }
            }
            address += chunk;
            remaining -= chunk;
            if (data)
                data += chunk;
            step.advance(chunk);
        }
    }
    memory->endErase();
}

void programSections(TargetInterface *target, TargetMemoryInterface *memory, MemoryRangeList &erasedRanges,
                     LoadFileSections &sections, uint32_t totalBytes, bool preferCopy, bool differential)
{
    if (!memory)
        return;
    EngineStep step(target, engineProgramTexts, totalBytes);
    const bool onlyErased = step.differential(memory, differential);
    step.start();
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        if (engineSkipExcluded(step, section))
            continue;
        const uint8_t *data = section.data(preferCopy);
        if (!onlyErased) {
            engineWrite(step, memory, section.address(), section.size(), data, true,
                        [&] { return step.done() == step.total(); });
            continue;
        }
        engineForErasedParts(erasedRanges, section, data, [&](uint64_t first, uint32_t length, const uint8_t *part) {
            engineWrite(step, memory, first, length, part, false, [] { return true; });
        });
    }
    step.finish();
}

bool verifySections(TargetInterface *target, TargetMemoryInterface *memory, MemoryRangeList &erasedRanges,
                    LoadFileSections &sections, uint32_t totalBytes, bool preferCopy, bool differential)
{
    if (!memory)
        return true;
    EngineStep step(target, engineVerifyTexts, totalBytes);
    const bool onlyErased = step.differential(memory, differential);
    step.start();
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        if (engineSkipExcluded(step, section))
            continue;
        const uint8_t *data = section.data(preferCopy);
        if (!onlyErased) {
            if (!engineVerifyRun(step, memory, section.address(), section.size(), data)) {
                step.reachTotal();
                return false;
            }
            continue;
        }
        bool matched = true;
        engineForErasedParts(erasedRanges, section, data, [&](uint64_t first, uint32_t length, const uint8_t *part) {
            if (!engineVerifyRun(step, memory, first, length, part)) {
                step.reachTotal();
                matched = false;
            }
        });
        if (!matched)
            return false;
    }
    step.finish();
    return true;
}

void uploadSections(TargetInterface *target, TargetMemoryInterface *memory, LoadFileSections &sections,
                    uint32_t totalBytes, LoadFileSections &uploaded)
{
    if (!memory)
        return;
    static const EngineStepTexts uploadTexts = {"Uploading", nullptr, nullptr, nullptr, nullptr};
    EngineStep step(target, uploadTexts, totalBytes);
    step.start();
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        if (step.excluded(section))
            continue;
        const QByteArray name(section.name());
        target->helperFunctions()->message(QStringLiteral("uploading section %1: size 0x%2, addr 0x%3")
                                               .arg(QString::fromUtf8(name), QString::number(section.size(), 16),
                                                    QString::number(section.address(), 16)),
                                           0);
        const uint32_t size = section.size();
        auto buffer = std::make_unique<uint8_t[]>(size);
        uint64_t address = section.address();
        uint32_t position = 0;
        while (position < size) {
            const uint32_t chunk = chunkLength(size - position, memory->maxReadChunk());
            if (!memory->readChunk(address, chunk, buffer.get() + position))
                throw MemoryAccessException(
                    QStringLiteral("Cannot read target memory at %1").arg(target->addressText(address)));
            address += chunk;
            position += chunk;
            step.advance(chunk);
        }
        uploaded.add(std::make_unique<UploadLoadFileSection>(name, uint32_t(section.address()), size,
                                                             std::move(buffer)));
    }
}

namespace {

// Adds one differing byte to the runs, joining it to the last run it follows.
void addDifference(std::vector<SectionDifference> &runs, uint64_t address, char fileByte, char targetByte)
{
    if (!runs.empty()) {
        SectionDifference &last = runs.back();
        if (last.address + uint64_t(last.fileBytes.size()) == address) {
            last.fileBytes.append(fileByte);
            last.targetBytes.append(targetByte);
            return;
        }
    }
    runs.push_back({address, QByteArray(1, fileByte), QByteArray(1, targetByte)});
}

} // namespace

std::vector<SectionDifference> compareSections(TargetInterface *target, TargetMemoryInterface *memory,
                                               LoadFileSections &sections)
{
    std::vector<SectionDifference> found;
    if (!memory)
        return found;
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        if (section.size() == 0
            || target->isSectionExcluded(QString::fromUtf8(section.name()), section.address(), section.size()))
            continue;
        std::vector<SectionDifference> runs;
        const uint8_t *data = section.data(false);
        std::vector<uint8_t> buffer;
        uint64_t address = section.address();
        uint32_t offset = 0;
        while (offset < section.size()) {
            const uint32_t chunk = chunkLength(section.size() - offset, memory->maxReadChunk());
            buffer.resize(chunk);
            if (!memory->readChunk(address, chunk, buffer.data()))
                throw MemoryAccessException(
                    QStringLiteral("Cannot read target memory at %1").arg(target->addressText(address)));
            for (uint32_t k = 0; k < chunk; ++k) {
                const uint8_t expected = data ? data[offset + k] : 0;
                if (buffer[k] != expected)
                    addDifference(runs, address + k, char(expected), char(buffer[k]));
            }
            address += chunk;
            offset += chunk;
        }
        found.insert(found.end(), runs.begin(), runs.end());
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const SectionDifference &a, const SectionDifference &b) { return a.address < b.address; });
    // Sections that meet may leave runs that meet; join them.
    std::vector<SectionDifference> joined;
    for (const SectionDifference &run : found)
        for (qsizetype k = 0; k < run.fileBytes.size(); ++k)
            addDifference(joined, run.address + uint64_t(k), run.fileBytes.at(k), run.targetBytes.at(k));
    return joined;
}
