// The JTAG half of STAPLParser: binding to the port, moving the TAP
// controller from state to state, and the scans.
#include "stapl/staplparser.h"

#include "settings/environment/runlimits.h"
#include "stapl/stapljtagport.h"
#include "stapl/stapltokens.h"

using namespace STAPLToken;

namespace {

// For each state (91 + n), the state after a clock with TMS 0 and with TMS 1.
const int nextStates[16][2] = {
    {Idle, Reset},          // RESET
    {Idle, DrSelect},       // IDLE
    {DrCapture, IrSelect},  // DRSELECT
    {DrShift, DrExit1},     // DRCAPTURE
    {DrShift, DrExit1},     // DRSHIFT
    {DrPause, DrUpdate},    // DREXIT1
    {DrPause, DrExit2},     // DRPAUSE
    {DrShift, DrUpdate},    // DREXIT2
    {Idle, DrSelect},       // DRUPDATE
    {IrCapture, Reset},     // IRSELECT
    {IrShift, IrExit1},     // IRCAPTURE
    {IrShift, IrExit1},     // IRSHIFT
    {IrPause, IrUpdate},    // IREXIT1
    {IrPause, IrExit2},     // IRPAUSE
    {IrShift, IrUpdate},    // IREXIT2
    {Idle, DrSelect},       // IRUPDATE
};

// For each current state, bit n is the TMS level of the first step towards
// state 91 + n on the shortest path that avoids RESET unless it is the goal.
const quint16 pathMasks[16] = {
    0x0001, 0xFFFD, 0xFE01, 0xFFE7, 0xFFEF, 0xFF0F, 0xFFBF, 0xFF0F,
    0xFEFD, 0x0001, 0xF3FF, 0xF7FF, 0x87FF, 0xDFFF, 0x87FF, 0x7FFD,
};

// Nine clocks cover the longest path of the table.
constexpr int maximumPathClocks = 9;

} // namespace

void STAPLParser::run()
{
    m_initialisedDataBlocks.clear();
    m_state = Reset;
    m_irStop = Idle;
    m_drStop = Idle;
    if (!m_givenCancellation)
        m_cancellation = systemRunToken(QStringLiteral("the STAPL script"));
    if (m_stepBudget > 0)
        m_cancellation.setStepBudget(quint64(m_stepBudget));
    m_runDepth = 0;
    const STAPLJTAGProvider::Answer answer = m_provider ? m_provider->jtagPort() : STAPLJTAGProvider::Answer{};
    if (answer.status == STAPLJTAGProvider::Status::NotConnected)
        fail(nullptr, QStringLiteral("No JTAG interface connected"));
    if (answer.status != STAPLJTAGProvider::Status::Available || !answer.port) {
        m_port = nullptr;
        fail(nullptr, QStringLiteral("Target interface doesn't support STAPL execution"));
    }
    m_port = answer.port;
    m_port->setTMS(true);
    for (int i = 0; i < 6; ++i)
        m_port->clockTCK();
    if (!m_program)
        return;
    for (STAPLTree *item : std::as_const(m_program->children)) {
        if (item->kind != Action)
            continue;
        // Every action runs, and every procedure of each, marked or not.
        for (STAPLTree *actionItem : std::as_const(item->children)) {
            if (STAPLTree *procedure = findProcedure(actionItem->name))
                runProcedure(procedure);
        }
    }
}

void STAPLParser::clock(bool tms)
{
    m_port->setTMS(tms);
    m_port->clockTCK();
}

void STAPLParser::goToState(int target)
{
    if (!isState(target) || !m_port)
        return;
    if (target != m_state) {
        for (int i = 0; i < maximumPathClocks && m_state != target; ++i) {
            const bool tms = (pathMasks[m_state - Reset] >> (target - Reset)) & 1;
            clock(tms);
            m_state = nextStates[m_state - Reset][tms ? 1 : 0];
        }
        return;
    }
    switch (m_state) {
    case Idle: case DrShift: case DrPause: case IrShift: case IrPause:
        clock(false);
        break;
    case Reset:
        clock(true);
        break;
    default:
        break;
    }
}

void STAPLParser::executeScan(STAPLTree *node, STAPLContext &context)
{
    const qint32 length = evaluateScalar(node->child(0), context);
    if (length > maximumScanLength)
        fail(node, QStringLiteral("scan length '%1' too large for Veltrax").arg(length));
    if (length < 0)
        fail(node, QStringLiteral("negative scan length '%1'").arg(length));
    STAPLValue data = evaluateBooleanArray(node->child(1), context);
    data.elements.resize(length);
    STAPLValue captured;
    captured.type = STAPLValue::BooleanArray;
    captured.elements.resize(length);
    for (int i = 0; i < length; ++i)
        m_port->packScanChain(data.elements.at(i) != 0 ? 1 : 0, i, i);
    goToState(Idle);
    if (node->kind == IrScan) {
        m_port->scanIR(length, 1);
        m_state = IrUpdate;
        goToState(m_irStop);
    } else {
        m_port->scanDR(length, 1);
        m_state = DrUpdate;
        goToState(m_drStop);
    }
    for (int i = 0; i < length; ++i)
        captured.elements[i] = qint32(m_port->unpackScanChain(i, i));
    if (STAPLTree *capture = node->child(2))
        assignValue(capture->child(0), captured, context);
    STAPLTree *compare = node->child(3);
    if (!compare)
        return;
    const STAPLValue expected = evaluateBooleanArray(compare->child(0), context);
    const STAPLValue mask = evaluateBooleanArray(compare->child(1), context);
    if (expected.elements.size() < length)
        fail(node, QStringLiteral("compare data array length smaller than scan data array length"));
    if (mask.elements.size() < length)
        fail(node, QStringLiteral("compare mask array length smaller than scan data array length"));
    qint32 equal = 1;
    for (int i = 0; i < length && equal; ++i) {
        const bool masked = mask.elements.at(i) != 0;
        if (masked && (captured.elements.at(i) != 0) != (expected.elements.at(i) != 0))
            equal = 0;
    }
    STAPLValue result;
    result.scalar = equal;
    assignValue(compare->child(2), result, context);
}
