#pragma once

// The JTAG access the player drives: a scan buffer packed and unpacked bit
// by bit, scans through the instruction or data register that start in
// Run-Test/Idle and end in Update-IR or Update-DR, and direct TMS and TCK.

#include <QtGlobal>

class STAPLJTAGPort
{
public:
    virtual ~STAPLJTAGPort() = default;

    // Puts data into bits lsb to msb of the scan buffer.
    virtual void packScanChain(quint32 data, int lsb, int msb) = 0;
    // Bits lsb to msb of the scan buffer.
    virtual quint32 unpackScanChain(int lsb, int msb) = 0;
    virtual void scanIR(int length, int count) = 0;
    virtual void scanDR(int length, int count) = 0;
    virtual void setTMS(bool level) = 0;
    // One TCK cycle with the current TMS level.
    virtual void clockTCK() = 0;
};

// What a run is bound to: asked once at the start of every run.
class STAPLJTAGProvider
{
public:
    enum class Status { NotConnected, NoJTAG, Available };
    struct Answer
    {
        Status status = Status::NotConnected;
        STAPLJTAGPort *port = nullptr;
    };

    virtual ~STAPLJTAGProvider() = default;
    virtual Answer jtagPort() = 0;
};
