/*
 * Compiles branches and counted loops into the open definition and runs the loop elements. An
 * opening word makes a label, compiles either a branch to it or the label itself, and pushes an
 * item holding it on the control-flow stack; the closing word pops that item and compiles the
 * other half. At run time the loop elements share the interpreter's loopStack: PDoRun pushes a
 * frame, PLoopRun and PPlusLoopRun advance or drop it, and PIRun reads its index. They jump by
 * setting interpreter.ip to a label.
 */
#include "forth/controlwords.h"

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/stackwords.h"

namespace {

// Pops the control-flow stack; an item of another class is lost and -22 is
// thrown with `missing`.
template<class Item>
Item *popItem(ForthInterpreter &interpreter, const char *missing)
{
    auto *item = dynamic_cast<Item *>(interpreter.controlStack.pop());
    if (!item)
        throw ForthException(-22, QString::fromLatin1(missing));
    return item;
}

constexpr char missingIf[] = "no <orig> on control stack; missing IF?";
constexpr char missingBegin[] = "no <dest> on control stack; missing BEGIN?";
constexpr char missingDo[] = "no <do-sys> on control stack; missing DO?";

PLabel *newLabel(ForthInterpreter &interpreter)
{
    return interpreter.make<PLabel>();
}

// The innermost counted loop being compiled, or -22 with `notInLoop`; `n` is
// 2 for the loop around the innermost one.
CSDoSys *enclosingLoop(ForthInterpreter &interpreter, int n, const char *notInLoop)
{
    // The item is only looked up, not popped, so the closing loop word can still take it. The
    // static_cast relies on the search having matched exactly CSDoSys.
    const int distance = interpreter.controlStack.findInner(typeid(CSDoSys), n);
    if (distance < 0)
        throw ForthException(-22, QString::fromLatin1(notInLoop));
    return static_cast<CSDoSys *>(interpreter.controlStack.pick(distance));
}

LoopFrame &topLoopFrame(ForthInterpreter &interpreter)
{
    // Calling back() or pop_back() on an empty container is undefined, so the elements that use
    // the top frame come through here first.
    if (interpreter.loopStack.empty())
        throw ForthException(-1, QStringLiteral("loop stack underflow"));
    return interpreter.loopStack.back();
}

void beginLoop(ForthInterpreter &interpreter, bool skipWhenEqual)
{
    interpreter.requireOpenDefinition();
    auto *loop = interpreter.make<CSDoSys>(newLabel(interpreter), newLabel(interpreter));
    if (skipWhenEqual)
        interpreter.compile(interpreter.make<PQuestionDoRun>(loop));
    else
        interpreter.compile(interpreter.make<PDoRun>(loop));
    // The start label follows the element that takes the bounds. Placed before it, each pass would
    // pop a new index and limit.
    interpreter.compile(loop->start);
    interpreter.controlStack.push(loop);
}

// The index of the next pass; wraps in 64 bits instead of overflowing.
qint64 advancedIndex(qint64 index, qint64 step)
{
    return qint64(quint64(index) + quint64(step));
}

} // namespace

void PIf::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    PLabel *label = newLabel(interpreter);
    // The branch is compiled before its target has a place; the pushed item lets ELSE or THEN
    // place the label later.
    interpreter.compile(interpreter.make<PZBranch>(label));
    interpreter.controlStack.push(interpreter.make<CSOrig>(label));
}

void PAhead::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    PLabel *label = newLabel(interpreter);
    interpreter.compile(interpreter.make<PBranch>(label));
    interpreter.controlStack.push(interpreter.make<CSOrig>(label));
}

void PElse::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    CSOrig *taken = popItem<CSOrig>(interpreter, missingIf);
    PLabel *end = newLabel(interpreter);
    // The branch over the false part must come before the old label: the true part runs into the
    // branch, while a false IF lands just behind it.
    interpreter.compile(interpreter.make<PBranch>(end));
    interpreter.compile(taken->label);
    interpreter.controlStack.push(interpreter.make<CSOrig>(end));
}

void PThen::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    interpreter.compile(popItem<CSOrig>(interpreter, missingIf)->label);
}

void PBegin::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    PLabel *label = newLabel(interpreter);
    // The label is placed at once, since the words that close the loop branch backward to it.
    interpreter.compile(label);
    interpreter.controlStack.push(interpreter.make<CSDest>(label));
}

void PUntil::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    // A zero flag goes back to the BEGIN label, a nonzero one falls through and ends the loop.
    interpreter.compile(interpreter.make<PZBranch>(popItem<CSDest>(interpreter, missingBegin)->label));
}

void PAgain::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    interpreter.compile(interpreter.make<PBranch>(popItem<CSDest>(interpreter, missingBegin)->label));
}

void PWhile::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    CSDest *begin = popItem<CSDest>(interpreter, missingBegin);
    PLabel *exit = newLabel(interpreter);
    interpreter.compile(interpreter.make<PZBranch>(exit));
    interpreter.controlStack.push(interpreter.make<CSOrig>(exit));
    // The destination goes back on top of the new exit item because REPEAT pops the destination
    // first and the exit second.
    interpreter.controlStack.push(begin);
}

void PRepeat::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    // REPEAT's own text has a comma where UNTIL, AGAIN and WHILE have a
    // semicolon; scripts that match the message rely on it.
    CSDest *begin = popItem<CSDest>(interpreter, "no <dest> on control stack, missing BEGIN?");
    // The backward branch comes before the exit label, so a failed WHILE lands behind it and
    // leaves the loop.
    interpreter.compile(interpreter.make<PBranch>(begin->label));
    interpreter.compile(popItem<CSOrig>(interpreter, "no <orig> on control stack; missing WHILE?")->label);
}

void PCase::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    interpreter.controlStack.push(interpreter.make<CSCaseSys>(newLabel(interpreter)));
}

void POf::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    CSCaseSys *caseSys = popItem<CSCaseSys>(interpreter, "OF not within CASE");
    // The case item is popped only to check its class and goes back under the OF item, the order
    // in which ENDOF expects them.
    interpreter.controlStack.push(caseSys);
    interpreter.controlStack.push(interpreter.make<CSOfSys>(interpreter));
}

void PEndOf::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    CSEntry *first = interpreter.controlStack.pop();
    CSEntry *second = interpreter.controlStack.pop();
    auto *of = dynamic_cast<CSOfSys *>(first);
    auto *caseSys = dynamic_cast<CSCaseSys *>(second);
    if (!of || !caseSys)
        throw ForthException(-22, QStringLiteral("ENDOF not matched with OF"));
    // The case item stays on the stack so that further OF parts and ENDCASE find it.
    interpreter.controlStack.push(caseSys);
    // A finished branch jumps to the common end; the OF label placed behind this jump is where a
    // failed match continues with the next test.
    interpreter.compile(interpreter.make<PBranch>(caseSys->end));
    interpreter.compile(of->label);
}

void PEndCase::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    CSCaseSys *caseSys = popItem<CSCaseSys>(interpreter, "ENDCASE not matched with CASE");
    // The drop removes the selector when no OF matched. The end label comes after it, so a branch
    // from ENDOF skips the drop.
    interpreter.compile(interpreter.make<PDrop>());
    interpreter.compile(caseSys->end);
}

void PExit::execute(ForthInterpreter &interpreter)
{
    interpreter.compileExit();
}

void PDo::execute(ForthInterpreter &interpreter)
{
    beginLoop(interpreter, false);
}

void PQuestionDo::execute(ForthInterpreter &interpreter)
{
    beginLoop(interpreter, true);
}

void PLoop::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    CSDoSys *loop = popItem<CSDoSys>(interpreter, missingDo);
    interpreter.compile(interpreter.make<PLoopRun>(loop));
    // The end label lies behind the loop-end element. PLeaveRun and PQuestionDoRun jump there,
    // past the code that would touch a frame they have removed or never pushed.
    interpreter.compile(loop->end);
}

void PPlusLoop::execute(ForthInterpreter &interpreter)
{
    CSDoSys *loop = popItem<CSDoSys>(interpreter, missingDo);
    interpreter.compile(interpreter.make<PPlusLoopRun>(loop));
    interpreter.compile(loop->end);
}

void PI::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    // Called only for its check; the index itself is read from the loop frame at run time.
    enclosingLoop(interpreter, 1, "I not in DO-LOOP");
    interpreter.compile(interpreter.make<PIRun>());
}

void PJ::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    enclosingLoop(interpreter, 2, "J not in DO-LOOP");
    interpreter.compile(interpreter.make<PJRun>());
}

void PLeave::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    // The run-time element keeps the loop item, whose end label is placed only later by LOOP or
    // +LOOP.
    CSDoSys *loop = enclosingLoop(interpreter, 1, "LEAVE not in DO-LOOP");
    interpreter.compile(interpreter.make<PLeaveRun>(loop));
}

LoopFrame PDoRun::popFrame(ForthInterpreter &interpreter) const
{
    // The index is on top: 10 0 DO starts at index 0 with limit 10.
    const qint64 index = interpreter.dataStack.pop().toInteger();
    const qint64 limit = interpreter.dataStack.pop().toInteger();
    return LoopFrame{index, limit, loop->start};
}

void PDoRun::execute(ForthInterpreter &interpreter)
{
    interpreter.pushLoopFrame(popFrame(interpreter));
}

void PQuestionDoRun::execute(ForthInterpreter &interpreter)
{
    const LoopFrame frame = popFrame(interpreter);
    // With equal bounds no frame is pushed. Plain DO has no such test and runs its body at least
    // once.
    if (frame.index == frame.limit) {
        interpreter.ip = loop->end;
        return;
    }
    interpreter.pushLoopFrame(frame);
}

void PLoopRun::execute(ForthInterpreter &interpreter)
{
    LoopFrame &frame = topLoopFrame(interpreter);
    const qint64 next = advancedIndex(frame.index, 1);
    // The limit is exclusive: with limit 3 and start 0 the body sees 0, 1 and 2, then next is 3
    // and the frame is dropped. An index that starts at or above the limit gives a single pass.
    if (next < frame.limit) {
        frame.index = next;
        interpreter.ip = frame.start;
    } else {
        interpreter.loopStack.pop_back();
    }
}

void PPlusLoopRun::execute(ForthInterpreter &interpreter)
{
    // The frame is copied because the pop that follows would leave a reference dangling. It is
    // also gone already if taking the step throws.
    LoopFrame frame = topLoopFrame(interpreter);
    interpreter.loopStack.pop_back();
    const qint64 step = interpreter.dataStack.pop().toInteger();
    const qint64 next = advancedIndex(frame.index, step);
    // The direction of the step picks the test, and the limit is excluded both ways: from 10 down
    // to limit 0 by -5 the body sees 10 and 5. A step of 0 repeats for as long as the index is
    // below the limit.
    const bool again = step >= 0 ? next < frame.limit : next > frame.limit;
    if (!again)
        return;
    frame.index = next;
    interpreter.pushLoopFrame(frame);
    interpreter.ip = frame.start;
}

void PLeaveRun::execute(ForthInterpreter &interpreter)
{
    // The result is unused; the call throws on an empty loop stack before pop_back runs.
    topLoopFrame(interpreter);
    interpreter.loopStack.pop_back();
    interpreter.ip = loop->end;
}

void PIRun::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.pushInteger(topLoopFrame(interpreter).index);
}

void PJRun::execute(ForthInterpreter &)
{
    throw ForthException(-267, QStringLiteral("J"));
}
