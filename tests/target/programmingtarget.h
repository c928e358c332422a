#pragma once

// A target with two named memory regions ("Flash" and "Data") for the
// programming command and the memory commands: each region is a FakeFlash
// with its own capability table, and the target, both regions and the
// caller's own hooks write one shared call log. Region calls are logged by
// kind, repeats of the same kind once ("erase", "program", "compare",
// "read", "lock", "unlock", "eraseAll", "lockAll", "unlockAll"); the
// target logs "select NAME", "begin access", "end access", "reset 1 1",
// the whole-memory and range operations with their region and numbers, and
// "programmingFinished".

#include "faketarget.h"

#include "support/memoryrange.h"

#include <QStringList>

class LoggingFlash : public FakeFlash
{
public:
    LoggingFlash(QStringList *log, const QString &name) : m_log(log), m_name(name) {}

    bool eraseAllOffered = true;
    bool eraseRangeOffered = true;
    bool lockAllOffered = true;
    bool lockRangeOffered = true;
    bool unlockAllOffered = true;
    bool unlockRangeOffered = true;
    int bytesPerAddress = 4;

    QString name() const { return m_name; }
    // Sets the six capabilities from six letters "EeLlUu" (upper: all,
    // lower: range); a '-' in a place switches it off.
    void offer(const QString &letters)
    {
        bool *flags[] = {&eraseAllOffered, &eraseRangeOffered, &lockAllOffered,
                         &lockRangeOffered, &unlockAllOffered, &unlockRangeOffered};
        for (int i = 0; i < 6; ++i)
            *flags[i] = i < letters.size() && letters.at(i) != QLatin1Char('-');
    }

    bool canEraseAll() const override { return eraseAllOffered; }
    bool canEraseRange() const override { return eraseRangeOffered; }
    bool canLockAll() const override { return lockAllOffered; }
    bool canLockRange() const override { return lockRangeOffered; }
    bool canUnlockAll() const override { return unlockAllOffered; }
    bool canUnlockRange() const override { return unlockRangeOffered; }
    int addressSize() const override { return bytesPerAddress; }

    void eraseRange(uint64_t address, uint32_t length, uint64_t *erasedAddress, uint32_t *erasedLength) override
    {
        log("erase");
        FakeFlash::eraseRange(address, length, erasedAddress, erasedLength);
    }
    void programChunk(uint64_t address, uint32_t length, const unsigned char *data, bool isLast) override
    {
        log("program");
        FakeFlash::programChunk(address, length, data, isLast);
    }
    bool compareBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        log("compare");
        return FakeFlash::compareBlock(address, length, data);
    }
    bool readChunk(uint64_t address, uint32_t length, unsigned char *buffer) override
    {
        log("read");
        return FakeFlash::readChunk(address, length, buffer);
    }
    void lockRange(uint64_t address, uint32_t length) override
    {
        log("lock");
        FakeFlash::lockRange(address, length);
    }
    void unlockRange(uint64_t address, uint32_t length) override
    {
        log("unlock");
        FakeFlash::unlockRange(address, length);
    }
    void eraseAll() override
    {
        log("eraseAll");
        FakeFlash::eraseAll();
    }
    void lockAll() override
    {
        log("lockAll");
        FakeFlash::lockAll();
    }
    void unlockAll() override
    {
        log("unlockAll");
        FakeFlash::unlockAll();
    }

private:
    void log(const char *kind)
    {
        const QString line = QLatin1String(kind);
        if (m_log->isEmpty() || m_log->last() != line)
            m_log->append(line);
    }

    QStringList *m_log;
    QString m_name;
};

class ProgrammingTarget : public FakeTarget
{
public:
    explicit ProgrammingTarget(TargetInterfaceHelperFunctions *host, const char *name = "Board")
        : FakeTarget(host), flashRegion(&log, QStringLiteral("Flash")), dataRegion(&log, QStringLiteral("Data"))
    {
        setName(QString::fromLatin1(name));
        // Reset, erase range and all, lock and unlock, blank check.
        setCapability(0x10 | 0x100 | 0x800 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x80000, true);
    }

    QStringList log;
    LoggingFlash flashRegion;
    LoggingFlash dataRegion;
    bool blank = true;
    QString selectedName;

    QStringList memoryNames() override { return {QStringLiteral("Flash"), QStringLiteral("Data")}; }
    void selectMemory(const QString &name) override
    {
        log << QStringLiteral("select ") + name;
        selectedName = name;
        m_selected = name == QLatin1String("Flash") ? &flashRegion
                     : name == QLatin1String("Data") ? &dataRegion
                                                     : nullptr;
    }
    // Without a selection the flash, as the base answers.
    TargetMemoryInterface *selectedMemory() override { return m_selected ? m_selected : flashMemory(); }
    TargetMemoryInterface *flashMemory() override { return &flashRegion; }
    TargetMemoryInterface *memory() override { return &flashRegion; }
    void reset(bool first, bool second) override { log << QStringLiteral("reset %1 %2").arg(first).arg(second); }
    void beginAccessHook() override { log << QStringLiteral("begin access"); }
    void endAccessHook() override { log << QStringLiteral("end access"); }
    void programmingFinished() override { log << QStringLiteral("programmingFinished"); }
    bool blankCheck() override
    {
        log << QStringLiteral("blankCheck");
        return blank;
    }
    void eraseAll() override
    {
        log << QStringLiteral("eraseAll target");
        FakeTarget::eraseAll();
    }
    void lockAll() override
    {
        log << QStringLiteral("lockAll target");
        FakeTarget::lockAll();
    }
    void unlockAll() override
    {
        log << QStringLiteral("unlockAll target");
        FakeTarget::unlockAll();
    }
    void eraseWholeMemory(TargetMemoryInterface *memory, const QString &name) override
    {
        log << QStringLiteral("eraseWhole %1 %2").arg(regionName(memory), name);
        FakeTarget::eraseWholeMemory(memory, name);
    }
    void lockWholeMemory(TargetMemoryInterface *memory, const QString &name) override
    {
        log << QStringLiteral("lockWhole %1 %2").arg(regionName(memory), name);
        FakeTarget::lockWholeMemory(memory, name);
    }
    void unlockWholeMemory(TargetMemoryInterface *memory, const QString &name) override
    {
        log << QStringLiteral("unlockWhole %1 %2").arg(regionName(memory), name);
        FakeTarget::unlockWholeMemory(memory, name);
    }
    void eraseRange(TargetMemoryInterface *memory, MemoryRangeList &erased, uint64_t address,
                    uint32_t length) override
    {
        log << QStringLiteral("eraseRange %1 0x%2 %3").arg(regionName(memory)).arg(address, 0, 16).arg(length);
        FakeTarget::eraseRange(memory, erased, address, length);
    }
    void lockRange(TargetMemoryInterface *memory, uint64_t address, uint32_t length) override
    {
        log << QStringLiteral("lockRange %1 0x%2 %3").arg(regionName(memory)).arg(address, 0, 16).arg(length);
        FakeTarget::lockRange(memory, address, length);
    }
    void unlockRange(TargetMemoryInterface *memory, uint64_t address, uint32_t length) override
    {
        log << QStringLiteral("unlockRange %1 0x%2 %3").arg(regionName(memory)).arg(address, 0, 16).arg(length);
        FakeTarget::unlockRange(memory, address, length);
    }

    QString regionName(TargetMemoryInterface *memory) const
    {
        return memory == &flashRegion ? QStringLiteral("Flash")
               : memory == &dataRegion ? QStringLiteral("Data")
                                       : QStringLiteral("(none)");
    }

private:
    LoggingFlash *m_selected = nullptr;
};

#include "target/targetinterfacefactory.h"

#include <memory>

// The kind "Board" of targets of type Kind (made with the factory's helper
// functions), disconnected until connected; the targets made, in order.
template <typename Kind>
class ProgrammingTargetFactory : public TargetInterfaceFactory
{
public:
    explicit ProgrammingTargetFactory(TargetInterfaceHelperFunctions *host) : TargetInterfaceFactory(host)
    {
        addEntry("Board", "board");
    }
    QList<Kind *> made;
    std::unique_ptr<TargetInterface> create() override
    {
        auto target = std::make_unique<Kind>(helperFunctions());
        target->connected = false;
        made << target.get();
        return target;
    }
};
