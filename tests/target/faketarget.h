#pragma once

// A target kind for the operation, script-object and event-script tests:
// a FakeFlash as its flash memory, an optional EEPROM, a general memory
// that can be taken away, and run control recorded in `events`.

#include "fakeflash.h"

#include "target/targetinterface.h"

class FakeTarget : public TargetInterface
{
public:
    explicit FakeTarget(TargetInterfaceHelperFunctions *host, int byteOrder = 0, int wordSize = 4)
        : TargetInterface(0, "Fake", host), flash(true, byteOrder, wordSize)
    {
    }

    FakeFlash flash;
    FakeFlash *eeprom = nullptr;
    bool hasMemory = true;
    bool connected = true;
    bool stopped = true;
    bool offersConnection = true;
    QStringList events;

    void connect(const QString &, bool) override { connected = true; }
    using TargetInterface::connect;
    void disconnect(bool) override { connected = false; }
    bool isConnected() override { return connected; }
    bool isStopped() override { return stopped; }
    TargetMemoryInterface *flashMemory() override { return &flash; }
    TargetMemoryInterface *memory() override { return hasMemory ? &flash : nullptr; }
    TargetMemoryInterface *eepromMemory() override { return eeprom; }
    void reset(bool first, bool second) override { events << QStringLiteral("reset %1 %2").arg(first).arg(second); }
    void go() override { events << QStringLiteral("go"); }
    void runControl1() override {}
    void runControl2() override {}
    void stop() override { events << QStringLiteral("stop"); }
    void runControl3(bool) override {}
    bool eraseAllBeforeDownload() override { return false; }
    bool hasConnectionProperty() override { return offersConnection; }
    // Sections of these names are excluded besides what the project says.
    QStringList excludedNames;
    bool isSectionExcluded(const QString &name, uint64_t address, uint32_t length) override
    {
        return excludedNames.contains(name) || TargetInterface::isSectionExcluded(name, address, length);
    }
};

#include "target/loadfile.h"

#include <QStringList>

#include <cstring>

// A load file made in the test: sections are added with their bytes (or
// none) and are the file's sections without any reading.
class FakeLoadFile : public StandardLoadFile
{
public:
    // Bytes i & 0xFF + seed for each offset i, or no bytes at all.
    void add(const QByteArray &name, uint64_t address, uint32_t size, bool withData = true, int seed = 0)
    {
        std::unique_ptr<uint8_t[]> buffer;
        if (withData) {
            buffer = std::make_unique<uint8_t[]>(size);
            for (uint32_t i = 0; i < size; ++i)
                buffer[i] = uint8_t(i + uint32_t(seed));
        }
        if (withData)
            sectionList().add(std::make_unique<UploadLoadFileSection>(name, address, size, std::move(buffer)));
        else
            sectionList().add(std::make_unique<StandardLoadFileSection>(name, address, size, nullptr));
    }
    // Sections described as "name@address+size" separated by ',': an empty
    // name for none, a trailing '~' for a section without bytes.
    void describe(const QString &text)
    {
        for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const bool withData = !part.endsWith(QLatin1Char('~'));
            const QString body = withData ? part : part.chopped(1);
            const qsizetype at = body.indexOf(QLatin1Char('@'));
            const qsizetype plus = body.indexOf(QLatin1Char('+'));
            add(body.left(at).toUtf8(), body.mid(at + 1, plus - at - 1).toULongLong(nullptr, 0),
                body.mid(plus + 1).toUInt(nullptr, 0), withData);
        }
    }
    bool hasAddresses() const override { return true; }
    void setLoadAddress(uint64_t) override {}

protected:
    bool readSections() override { return true; }
};

// The bytes FakeLoadFile::add gives a section.
inline QByteArray sectionBytes(uint32_t size, int seed = 0)
{
    QByteArray bytes;
    for (uint32_t i = 0; i < size; ++i)
        bytes.append(char(uint8_t(i + uint32_t(seed))));
    return bytes;
}
