#pragma once

// A software IEEE 1149.1 test access port with one device: a 4-bit
// instruction register, BYPASS and a 32-bit IDCODE register. Scans start in
// Run-Test/Idle and end in Update-IR or Update-DR; every clock is recorded
// with its TMS and TDI levels. The controller's state table is written from
// the standard's state diagram. Used by the tests, the fuzz target and the
// benchmark as the port a script runs against.

#include "stapl/stapljtagport.h"

#include <QList>

class STAPLTapModel : public STAPLJTAGPort
{
public:
    enum State {
        TestLogicReset, RunTestIdle, SelectDRScan, CaptureDR, ShiftDR, Exit1DR, PauseDR, Exit2DR, UpdateDR,
        SelectIRScan, CaptureIR, ShiftIR, Exit1IR, PauseIR, Exit2IR, UpdateIR,
    };
    static constexpr int stateCount = 16;
    static constexpr int instructionLength = 4;
    static constexpr quint32 idcodeInstruction = 0x2;
    static constexpr quint32 bypassInstruction = 0xF;
    static constexpr quint32 idcode = 0x3BA0C0DD;
    // The largest scan buffer the model keeps.
    static constexpr int bufferLimit = 4096;

    struct Clock
    {
        bool tms;
        bool tdi;
        friend bool operator==(const Clock &, const Clock &) = default;
    };

    static State nextState(State state, bool tms);

    void packScanChain(quint32 data, int lsb, int msb) override;
    quint32 unpackScanChain(int lsb, int msb) override;
    void scanIR(int length, int count) override;
    void scanDR(int length, int count) override;
    void setTMS(bool level) override;
    void clockTCK() override;

    State state() const { return m_state; }
    quint32 instruction() const { return m_instruction; }
    const QList<Clock> &trace() const { return m_trace; }
    void clearTrace() { m_trace.clear(); }
    // Scans asked for while the controller was not in Run-Test/Idle.
    int misplacedScans() const { return m_misplacedScans; }

private:
    void clock(bool tms, bool tdi);
    void scan(bool instructionRegister, int length, int count);
    bool bit(int index) const;

    State m_state = TestLogicReset;
    bool m_tms = true;
    quint32 m_instruction = idcodeInstruction;
    quint64 m_shift = 0;
    int m_shiftLength = 0;
    bool m_tdo = false;
    QList<bool> m_buffer;
    QList<Clock> m_trace;
    int m_misplacedScans = 0;
};

// A provider with a fixed answer.
class STAPLFixedProvider : public STAPLJTAGProvider
{
public:
    STAPLFixedProvider(Status status, STAPLJTAGPort *port) : m_answer{status, port} {}
    Answer jtagPort() override { return m_answer; }

private:
    Answer m_answer;
};
