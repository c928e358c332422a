#pragma once

// A probe in front of a simulated JTAG chain, for the tests of the JTAG
// side of a target interface and of the chain explorer.

#include "target/jtaginterface.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <vector>

// One device of the simulated chain: its instruction register and what it
// captures, and its IDCODE (0: none, the device shows only its bypass bit).
struct SimulatedDevice
{
    int irLength;
    uint32_t irCapture;
    uint32_t idcode;
};

// "4:1:3f0f0f0f 5:1:0": IR length, capture value and IDCODE in hex per device,
// the device nearest TDO first.
inline std::vector<SimulatedDevice> chainOf(const QString &text)
{
    std::vector<SimulatedDevice> devices;
    for (const QString &device : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = device.split(QLatin1Char(':'));
        devices.push_back({parts[0].toInt(), parts[1].toUInt(nullptr, 16), parts[2].toUInt(nullptr, 16)});
    }
    return devices;
}

// A probe in front of a simulated chain. Shift-IR loads every device's
// capture value; after an IR scan a device whose register holds only ones
// is in bypass. Shift-DR sees each device's IDCODE register, or its one
// bypass bit when it is in bypass or has no IDCODE. Five TCK cycles with TMS
// high reset every device (out of bypass). An open chain answers zeros.
class SimulatedProbe : public TargetJTAGInterface
{
public:
    SimulatedProbe(TargetInterface *target, std::vector<SimulatedDevice> chain, uint32_t bufferBits = 8192)
        : TargetJTAGInterface(target), devices(std::move(chain)), bypassed(devices.size(), false),
          buffer(bufferBits, false)
    {
    }

    std::vector<SimulatedDevice> devices;
    std::vector<bool> bypassed;
    std::vector<bool> buffer;
    bool open = false;
    bool recording = false;  // primitive calls into `calls`
    QStringList calls;
    int scans = 0;
    int resets = 0;

    uint32_t scanBufferBits() override { return uint32_t(buffer.size()); }
    void selectDevice(uint32_t irPre, uint32_t irPost, uint32_t drPre, uint32_t drPost) override
    {
        record(QStringLiteral("select %1 %2 %3 %4").arg(irPre).arg(irPost).arg(drPre).arg(drPost));
    }
    void packScanChain(uint32_t data, uint32_t lsb, uint32_t msb) override
    {
        record(QStringLiteral("pack 0x%1 %2 %3").arg(data, 0, 16).arg(lsb).arg(msb));
        for (uint32_t bit = lsb; bit <= msb; ++bit)
            buffer.at(bit) = bit - lsb < 32 && (data >> (bit - lsb) & 1);
    }
    uint32_t unpackScanChain(uint32_t lsb, uint32_t msb) override
    {
        record(QStringLiteral("unpack %1 %2").arg(lsb).arg(msb));
        uint32_t value = 0;
        for (uint32_t bit = lsb; bit <= msb && bit - lsb < 32; ++bit)
            value |= uint32_t(buffer.at(bit)) << (bit - lsb);
        return value;
    }
    void fillScanChain(bool value, uint32_t lsb, uint32_t msb) override
    {
        record(QStringLiteral("fill %1 %2 %3").arg(value).arg(lsb).arg(msb));
        for (uint32_t bit = lsb; bit <= msb; ++bit)
            buffer.at(bit) = value;
    }
    void scanIR(uint32_t length, uint32_t count) override
    {
        record(QStringLiteral("scanIR %1 %2").arg(length).arg(count));
        for (uint32_t round = 0; round < count; ++round) {
            std::vector<bool> chain;
            for (const SimulatedDevice &device : devices)
                for (int bit = 0; bit < device.irLength; ++bit)
                    chain.push_back(device.irCapture >> (bit % 32) & 1);
            shift(chain, length);
            size_t position = 0;
            for (size_t i = 0; i < devices.size(); ++i) {
                bool ones = true;
                for (int bit = 0; bit < devices[i].irLength; ++bit)
                    ones = ones && chain[position++];
                bypassed[i] = ones;
            }
        }
    }
    void scanDR(uint32_t length, uint32_t count) override
    {
        record(QStringLiteral("scanDR %1 %2").arg(length).arg(count));
        for (uint32_t round = 0; round < count; ++round) {
            std::vector<bool> chain;
            for (size_t i = 0; i < devices.size(); ++i) {
                if (bypassed[i] || devices[i].idcode == 0) {
                    chain.push_back(false);
                    continue;
                }
                for (int bit = 0; bit < 32; ++bit)
                    chain.push_back(devices[i].idcode >> bit & 1);
            }
            shift(chain, length);
        }
    }
    void setTMS(uint32_t value) override
    {
        record(QStringLiteral("tms %1").arg(value));
        m_tms = value != 0;
    }
    void setTDI(uint32_t value) override { record(QStringLiteral("tdi %1").arg(value)); }
    uint32_t getTDO() override
    {
        record(QStringLiteral("tdo"));
        return 1;
    }
    void clockTCK() override
    {
        record(QStringLiteral("clock"));
        m_tmsCycles = m_tms ? m_tmsCycles + 1 : 0;
        if (m_tmsCycles == 5) {
            ++resets;
            bypassed.assign(devices.size(), false);
        }
    }
    void setTCK(bool value) override { record(QStringLiteral("tck %1").arg(value)); }

private:
    void record(const QString &call)
    {
        if (recording)
            calls << call;
    }
    // Shifts the buffer's first `length` bits through the chain, bit 0
    // first; what leaves the chain at TDO replaces them.
    void shift(std::vector<bool> &chain, uint32_t length)
    {
        ++scans;
        QVERIFY(length <= buffer.size());
        for (uint32_t i = 0; i < length; ++i) {
            const bool in = buffer[i];
            bool out = in;
            if (!chain.empty()) {
                out = chain.front();
                chain.erase(chain.begin());
                chain.push_back(in);
            }
            buffer[i] = !open && out;
        }
    }

    bool m_tms = false;
    int m_tmsCycles = 0;
};
