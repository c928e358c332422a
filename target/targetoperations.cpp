// The long operations of a target interface that change or compare target
// memory: each runs in one target access and one build-log group.

#include "target/targetinterface.h"

#include "support/hexception.h"
#include "target/loadfile.h"
#include "target/memorychunks.h"
#include "target/programmingengine.h"
#include "target/studiocancelexception.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetinterfacepropertyvalue.h"
#include "target/targetmemoryinterface.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <functional>

namespace {

// The texts with which one operation ends; no cancel text makes a
// cancellation a failure.
struct OperationEndTexts
{
    const char *success;
    const char *cancel;
    const char *failure;
};

const OperationEndTexts eraseEndTexts = {"Erase successful", "Erase cancelled", "Erase failed"};
const OperationEndTexts lockEndTexts = {"Lock successful", "Lock cancelled", "Lock failed"};
const OperationEndTexts unlockEndTexts = {"Unlock successful", "Unlock cancelled", "Unlock failed"};

// Ends an access on the way out of a failed operation: the operation's own
// failure is the one to pass on, not a later one of the load end script.
void endAccessAfterFailure(TargetInterface *target)
{
    try {
        target->endTargetAccess();
    } catch (...) {
    }
}

// The frame of every operation: the access, the group, and the reports of
// success, cancellation and failure. `work` answers the group's end text
// (null: the success text). The group is closed before the access ends,
// whose load end script reports in a group of its own.
void runTargetOperation(TargetInterface *target, const QString &title, const OperationEndTexts &texts,
                        const std::function<const char *()> &work,
                        const std::function<void()> &beforeGroup = nullptr)
{
    TargetInterfaceHelperFunctions *host = target->helperFunctions();
    target->beginTargetAccess(0);
    // Whichever way the operation fails, the group reports and ends with the
    // failure text (a cancellation's own, when it has one), then the access ends.
    const char *failureText = texts.failure;
    bool cancelled = false;
    auto closeFailed = qScopeGuard([&] {
        host->reportStatus(QString::fromLatin1(failureText), 1, true);
        host->endUnfinishedGroup(cancelled, QString::fromLatin1(failureText));
        endAccessAfterFailure(target);
    });
    try {
        if (beforeGroup)
            beforeGroup();
        host->beginGroup(title, 1, true, true);
        const char *endText = work();
        host->endGroup(QString::fromLatin1(endText ? endText : texts.success));
    } catch (const StudioCancelException &) {
        cancelled = true;
        if (!texts.cancel)
            throw;
        failureText = texts.cancel;
        // Still the user's stop, now saying what stopped.
        throw StudioCancelException(QString::fromLatin1(texts.cancel));
    }
    closeFailed.dismiss();
    target->endTargetAccess();
}

void wholeMemoryStep(TargetInterfaceHelperFunctions *host, const QString &label,
                     const std::function<void()> &action)
{
    host->progress(0, 10, label, QString(), true);
    action();
    host->progress(10, -1, QString(), QString(), true);
}

// One memory entirely: "<verb> entire <name> memory" in the progress line.
void runWholeMemoryOperation(TargetInterface *target, const char *title, const OperationEndTexts &texts,
                             const char *verb, TargetMemoryInterface *memory, const QString &memoryName,
                             void (TargetMemoryInterface::*action)())
{
    runTargetOperation(target, QString::fromLatin1(title), texts, [&]() -> const char * {
        TargetMemoryInterface &mem = requireTargetMemory(memory);
        wholeMemoryStep(target->helperFunctions(),
                        QStringLiteral("%1 entire %2 memory").arg(QLatin1String(verb), memoryName),
                        [&] { (mem.*action)(); });
        return nullptr;
    });
}

QString rangeMessage(TargetInterface *target, const char *format, uint64_t address, uint32_t length)
{
    return QString::fromLatin1(format)
        .arg(target->helperFunctions()->formatSize(length))
        .arg(target->addressText(address))
        .arg(target->addressText(address + length - 1));
}

enum class LockOperation { Lock, Unlock };

void lockOrUnlockRange(TargetInterface *target, TargetMemoryInterface *memory, uint64_t address, uint32_t length,
                       LockOperation operation)
{
    const bool lock = operation == LockOperation::Lock;
    TargetInterfaceHelperFunctions *host = target->helperFunctions();
    TargetMemoryInterface &mem = requireTargetMemory(memory);
    host->message(rangeMessage(target, lock ? "Locking %1 of addresses %2 - %3" : "Unlocking %1 of addresses %2 - %3",
                               address, length),
                  0);
    host->progress(0, length, QString::fromLatin1(lock ? "Locking" : "Unlocking"), QStringLiteral("bytes"), true);
    uint32_t done = 0;
    while (length > 0) {
        if (host->isCancelled())
            throw StudioCancelException();
        const uint32_t chunk = chunkLength(length, lock ? mem.maxLockChunk() : mem.maxUnlockChunk());
        if (lock)
            mem.lockRange(address, chunk);
        else
            mem.unlockRange(address, chunk);
        done += chunk;
        host->progress(done, -1, QString(), QString(), true);
        address += chunk;
        length -= chunk;
    }
}

QString loadFileTitle(const char *format, const char *fileName, TargetInterfacePropertyValue *device)
{
    return QString::fromLatin1(format).arg(QFileInfo(QString::fromUtf8(fileName ? fileName : "")).fileName(),
                                           device->stringValue());
}

bool canErase(TargetMemoryInterface *memory)
{
    return memory && memory->isErasable();
}

} // namespace

void TargetInterface::eraseAll()
{
    TargetInterfaceHelperFunctions *host = helperFunctions();
    runTargetOperation(
        this, QStringLiteral("Erasing all memory"), eraseEndTexts,
        [&]() -> const char * {
            if (TargetMemoryInterface *flash = flashMemory(); canErase(flash))
                wholeMemoryStep(host, QStringLiteral("Erasing entire Flash memory"), [&] { flash->eraseAll(); });
            if (TargetMemoryInterface *eeprom = eepromMemory(); canErase(eeprom))
                wholeMemoryStep(host, QStringLiteral("Erasing entire EEPROM memory"), [&] { eeprom->eraseAll(); });
            return nullptr;
        },
        [&] {
            erasedRanges().add(0, 0xFFFFFFFFu, true);
            changedRanges().add(0, 0xFFFFFFFFu, true);
        });
}

void TargetInterface::lockAll()
{
    TargetInterfaceHelperFunctions *host = helperFunctions();
    runTargetOperation(this, QStringLiteral("Locking All Memory"), lockEndTexts, [&]() -> const char * {
        if (TargetMemoryInterface *flash = flashMemory())
            wholeMemoryStep(host, QStringLiteral("Locking entire FLASH memory"), [&] { flash->lockAll(); });
        if (TargetMemoryInterface *eeprom = eepromMemory())
            wholeMemoryStep(host, QStringLiteral("Locking entire EEPROM memory"), [&] { eeprom->lockAll(); });
        return nullptr;
    });
}

void TargetInterface::unlockAll()
{
    TargetInterfaceHelperFunctions *host = helperFunctions();
    runTargetOperation(this, QStringLiteral("Unlocking all memory"), unlockEndTexts, [&]() -> const char * {
        if (TargetMemoryInterface *flash = flashMemory())
            wholeMemoryStep(host, QStringLiteral("Unlocking entire FLASH memory"), [&] { flash->unlockAll(); });
        if (TargetMemoryInterface *eeprom = eepromMemory())
            wholeMemoryStep(host, QStringLiteral("Unlocking entire EEPROM memory"), [&] { eeprom->unlockAll(); });
        return nullptr;
    });
}

void TargetInterface::eraseWholeMemory(TargetMemoryInterface *memory, const QString &memoryName)
{
    runWholeMemoryOperation(this, "Erasing all memory", eraseEndTexts, "Erasing", memory, memoryName,
                            &TargetMemoryInterface::eraseAll);
}

void TargetInterface::lockWholeMemory(TargetMemoryInterface *memory, const QString &memoryName)
{
    // "succesful" is the text this operation has always ended with.
    static const OperationEndTexts texts = {"Lock succesful", "Lock cancelled", "Lock failed"};
    runWholeMemoryOperation(this, "Locking all memory", texts, "Locking", memory, memoryName,
                            &TargetMemoryInterface::lockAll);
}

void TargetInterface::unlockWholeMemory(TargetMemoryInterface *memory, const QString &memoryName)
{
    runWholeMemoryOperation(this, "Unlocking all memory", unlockEndTexts, "Unlocking", memory, memoryName,
                            &TargetMemoryInterface::unlockAll);
}

void TargetInterface::eraseRange(TargetMemoryInterface *memory, MemoryRangeList &erased, uint64_t address,
                                 uint32_t length)
{
    runTargetOperation(this, QStringLiteral("Erasing memory range"), eraseEndTexts, [&]() -> const char * {
        TargetInterfaceHelperFunctions *host = helperFunctions();
        TargetMemoryInterface &mem = requireTargetMemory(memory);
        host->message(rangeMessage(this, "Erasing %1 of addresses %2 - %3", address, length), 0);
        host->progress(0, length, QStringLiteral("Erasing"), QStringLiteral("bytes"), true);
        mem.beginErase();
        uint32_t done = 0;
        while (length > 0) {
            if (host->isCancelled())
                throw StudioCancelException();
            uint32_t step;
            if (const MemoryRange *range = erased.findAddress(address)) {
                step = chunkRestOfRange(*range, address, length);
            } else {
                step = chunkLength(length, mem.maxEraseChunk());
                uint64_t erasedAddress = address;
                uint32_t erasedLength = step;
                mem.eraseRange(address, step, &erasedAddress, &erasedLength);
                if (erasedLength != 0)
                    erased.add(erasedAddress, chunkLastAddress(erasedAddress, erasedLength), true);
            }
            done += step;
            host->progress(done, -1, QString(), QString(), true);
            address += step;
            length -= step;
        }
        mem.endErase();
        return nullptr;
    });
}

void TargetInterface::lockRange(TargetMemoryInterface *memory, uint64_t address, uint32_t length)
{
    runTargetOperation(this, QStringLiteral("Locking memory range"), lockEndTexts, [&]() -> const char * {
        lockOrUnlockRange(this, memory, address, length, LockOperation::Lock);
        return nullptr;
    });
}

void TargetInterface::unlockRange(TargetMemoryInterface *memory, uint64_t address, uint32_t length)
{
    runTargetOperation(this, QStringLiteral("Unlocking memory range"), unlockEndTexts, [&]() -> const char * {
        lockOrUnlockRange(this, memory, address, length, LockOperation::Unlock);
        return nullptr;
    });
}

void TargetInterface::eraseLoadFile(LoadFileInterface *file, const char *fileName, bool preferCopy, bool differential)
{
    if (!file->isLoadable() || (!canErase(flashMemory()) && !canErase(eepromMemory())))
        return;
    runTargetOperation(this, loadFileTitle("Erasing '%1' on %2", fileName, deviceTypeValue()), eraseEndTexts,
                       [&]() -> const char * {
                           LoadFileSections &sections = file->sections();
                           eraseSections(this, flashMemory(), erasedRanges(), sections, sections.totalSize(),
                                         preferCopy, differential, true);
                           return nullptr;
                       });
}

void TargetInterface::downloadLoadFile(LoadFileInterface *file, const char *fileName, bool preferCopy,
                                       bool differential)
{
    if (!file->isLoadable())
        return;
    static const OperationEndTexts texts = {"Download successful", "Download cancelled", "Download failed"};
    runTargetOperation(this, loadFileTitle("Downloading '%1' to %2", fileName, deviceTypeValue()), texts,
                       [&]() -> const char * {
                           LoadFileSections &sections = file->sections();
                           programSections(this, flashMemory(), erasedRanges(), sections, sections.totalSize(),
                                           preferCopy, differential);
                           return nullptr;
                       });
}

bool TargetInterface::verifyLoadFile(LoadFileInterface *file, const char *fileName, bool preferCopy,
                                     bool differential)
{
    if (!file->isLoadable())
        return true;
    static const OperationEndTexts texts = {"Verify successful", "Verify cancelled", "Verify failed"};
    bool matched = true;
    runTargetOperation(this, loadFileTitle("Verifying '%1' on %2", fileName, deviceTypeValue()), texts,
                       [&]() -> const char * {
                           LoadFileSections &sections = file->sections();
                           matched = verifySections(this, flashMemory(), erasedRanges(), sections,
                                                    sections.totalSize(), preferCopy, differential);
                           if (matched)
                               return nullptr;
                           helperFunctions()->reportStatus(QStringLiteral("Verify failed"), 1, true);
                           return texts.failure;
                       });
    return matched;
}

void TargetInterface::uploadLoadFile(LoadFileInterface *file, const char *fileName, LoadFileInterface *destination)
{
    if (!file->isLoadable())
        return;
    static const OperationEndTexts texts = {"Upload successful", nullptr, "Upload failed"};
    runTargetOperation(this, loadFileTitle("Uploading %1 from %2", fileName, deviceTypeValue()), texts,
                       [&]() -> const char * {
                           LoadFileSections &sections = file->sections();
                           uploadSections(this, flashMemory(), sections, sections.totalSize(),
                                          destination->sections());
                           helperFunctions()->reportStatus(QStringLiteral("Upload complete"), 0, true);
                           return nullptr;
                       });
}

void TargetInterface::checkLoadFileFits(LoadFileInterface *file)
{
    checkLoadSectionsFit(this, flashMemory(), file->sections());
}
