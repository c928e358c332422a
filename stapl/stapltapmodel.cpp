#include "stapl/stapltapmodel.h"

STAPLTapModel::State STAPLTapModel::nextState(State state, bool tms)
{
    switch (state) {
    case TestLogicReset: return tms ? TestLogicReset : RunTestIdle;
    case RunTestIdle: return tms ? SelectDRScan : RunTestIdle;
    case SelectDRScan: return tms ? SelectIRScan : CaptureDR;
    case CaptureDR: return tms ? Exit1DR : ShiftDR;
    case ShiftDR: return tms ? Exit1DR : ShiftDR;
    case Exit1DR: return tms ? UpdateDR : PauseDR;
    case PauseDR: return tms ? Exit2DR : PauseDR;
    case Exit2DR: return tms ? UpdateDR : ShiftDR;
    case UpdateDR: return tms ? SelectDRScan : RunTestIdle;
    case SelectIRScan: return tms ? TestLogicReset : CaptureIR;
    case CaptureIR: return tms ? Exit1IR : ShiftIR;
    case ShiftIR: return tms ? Exit1IR : ShiftIR;
    case Exit1IR: return tms ? UpdateIR : PauseIR;
    case PauseIR: return tms ? Exit2IR : PauseIR;
    case Exit2IR: return tms ? UpdateIR : ShiftIR;
    case UpdateIR: return tms ? SelectDRScan : RunTestIdle;
    }
    return TestLogicReset;
}

void STAPLTapModel::packScanChain(quint32 data, int lsb, int msb)
{
    if (lsb < 0 || msb < lsb || msb >= bufferLimit)
        return;
    if (m_buffer.size() <= msb)
        m_buffer.resize(msb + 1);
    for (int i = lsb; i <= msb && i - lsb < 32; ++i)
        m_buffer[i] = (data >> (i - lsb)) & 1;
}

quint32 STAPLTapModel::unpackScanChain(int lsb, int msb)
{
    quint32 value = 0;
    for (int i = lsb; i <= msb && i - lsb < 32; ++i)
        value |= quint32(bit(i)) << (i - lsb);
    return value;
}

bool STAPLTapModel::bit(int index) const
{
    return index >= 0 && index < m_buffer.size() && m_buffer.at(index);
}

void STAPLTapModel::scanIR(int length, int count)
{
    scan(true, length, count);
}

void STAPLTapModel::scanDR(int length, int count)
{
    scan(false, length, count);
}

void STAPLTapModel::setTMS(bool level)
{
    m_tms = level;
}

void STAPLTapModel::clockTCK()
{
    clock(m_tms, false);
}

// One rising edge: the register of a Capture or Shift state acts, then the
// controller moves; entering an Update state or Test-Logic-Reset latches.
void STAPLTapModel::clock(bool tms, bool tdi)
{
    m_trace.append({tms, tdi});
    switch (m_state) {
    case CaptureIR:
        m_shift = 0x1; // the two lowest bits capture 01
        m_shiftLength = instructionLength;
        break;
    case CaptureDR:
        m_shift = m_instruction == idcodeInstruction ? idcode : 0;
        m_shiftLength = m_instruction == idcodeInstruction ? 32 : 1;
        break;
    case ShiftIR:
    case ShiftDR:
        m_tdo = m_shift & 1;
        m_shift = (m_shift >> 1) | (quint64(tdi) << (m_shiftLength - 1));
        break;
    default:
        break;
    }
    m_state = nextState(m_state, tms);
    if (m_state == UpdateIR)
        m_instruction = quint32(m_shift) & ((1u << instructionLength) - 1);
    else if (m_state == TestLogicReset)
        m_instruction = idcodeInstruction;
}

void STAPLTapModel::scan(bool instructionRegister, int length, int count)
{
    if (m_state != RunTestIdle || length < 0) {
        ++m_misplacedScans;
        return;
    }
    for (int pass = 0; pass < count; ++pass) {
        if (pass > 0)
            clock(false, false); // from Update back to Run-Test/Idle
        clock(true, false);
        if (instructionRegister)
            clock(true, false);
        clock(false, false); // to Capture
        if (length == 0) {
            clock(true, false); // Capture to Exit1
        } else {
            clock(false, false); // Capture to Shift
            for (int i = 0; i < length; ++i) {
                clock(i == length - 1, bit(i));
                packScanChain(m_tdo ? 1 : 0, i, i);
            }
        }
        clock(true, false); // Exit1 to Update
    }
}
