#include "forth/threadedcode.h"

#include "forth/arithmeticwords.h"
#include "forth/comparisonwords.h"
#include "forth/controlwords.h"
#include "forth/dataspacewords.h"
#include "forth/definitionwords.h"
#include "forth/forthinterpreter.h"
#include "forth/nestinglevel.h"
#include "forth/pcode.h"
#include "forth/pmemory.h"
#include "forth/stackwords.h"

#include <typeinfo>
#include <utility>

namespace {

// Definitions whose execute() is their list's: a call of one runs its list.
bool runsItsList(const pcode &definition)
{
    const std::type_info &type = typeid(definition);
    return type == typeid(PColonChild) || type == typeid(PCFA) || type == typeid(PPrivateCFA)
        || type == typeid(PColonNonameChild) || type == typeid(PDoesChild);
}

// The step of a built-in word's primitive by its exact class (a subclass
// may run differently), or Generic.
ThreadOp primitiveOp(const pcode &primitive)
{
    struct Row
    {
        const std::type_info &type;
        ThreadOp op;
    };
    static const Row rows[] = {
        {typeid(PDup), ThreadOp::Dup},
        {typeid(PDrop), ThreadOp::Drop},
        {typeid(PSwap), ThreadOp::Swap},
        {typeid(POver), ThreadOp::Over},
        {typeid(PPlus), ThreadOp::Plus},
        {typeid(PMinus), ThreadOp::Minus},
        {typeid(PMod), ThreadOp::Mod},
        {typeid(PLessThan), ThreadOp::Less},
        {typeid(PEquals), ThreadOp::Equal},
        {typeid(PGreaterThan), ThreadOp::Greater},
        {typeid(PZeroEquals), ThreadOp::ZeroEqual},
        {typeid(PFetch), ThreadOp::Fetch},
        {typeid(PStore), ThreadOp::Store},
    };
    const std::type_info &type = typeid(primitive);
    for (const Row &row : rows) {
        if (row.type == type)
            return row.op;
    }
    return ThreadOp::Generic;
}

// A call: of a sealed word holding one hot primitive or one literal, of a
// constant, of a definition that runs its list, or of anything else.
ThreadedStep callStep(PCall &call)
{
    ThreadedStep step;
    pcode *target = call.target;
    if (!target)
        return step;
    step.callee = target;
    if (typeid(*target) == typeid(PConstantChild)) {
        step.op = ThreadOp::Literal;
        step.cost = 2;
        step.cell = &static_cast<PConstantChild *>(target)->value;
        return step;
    }
    if (!runsItsList(*target))
        return step;
    auto *callee = static_cast<PCFA *>(target);
    pcode *only = callee->first;
    if (callee->sealed && only && !only->next) {
        step.cost = 3;
        if (typeid(*only) == typeid(PLiteralChild)) {
            step.op = ThreadOp::Literal;
            step.cell = &static_cast<PLiteralChild *>(only)->literal;
            return step;
        }
        step.op = primitiveOp(*only);
        step.primitive = only;
        if (step.op != ThreadOp::Generic)
            return step;
    }
    step.op = ThreadOp::Call;
    step.cost = 2;
    step.callee = callee;
    return step;
}

ThreadedStep branchStep(ThreadOp op, PLabel *label, const ThreadedCode &code)
{
    ThreadedStep step;
    if (!label)
        return step; // the element's own way ends the list
    step.op = op;
    step.label = label;
    if (label->code == &code)
        step.target = label->codeIndex;
    return step;
}

// The step of one element, from its exact class.
ThreadedStep stepOf(pcode &element, const ThreadedCode &code)
{
    const std::type_info &type = typeid(element);
    ThreadedStep step;
    if (type == typeid(PLabel)) {
        step.op = ThreadOp::Nothing;
    } else if (type == typeid(PBranch)) {
        step = branchStep(ThreadOp::Branch, static_cast<PBranch &>(element).target, code);
    } else if (type == typeid(PZBranch)) {
        step = branchStep(ThreadOp::ZeroBranch, static_cast<PZBranch &>(element).target, code);
    } else if (type == typeid(POfBranch)) {
        step = branchStep(ThreadOp::OfBranch, static_cast<POfBranch &>(element).target, code);
    } else if (type == typeid(PLiteralChild)) {
        const ForthCell &literal = static_cast<PLiteralChild &>(element).literal;
        if (literal.isInteger()) {
            step.op = ThreadOp::Integer;
            step.number = literal.value;
        } else {
            step.op = ThreadOp::Literal;
            step.cell = &literal;
        }
    } else if (type == typeid(PCall)) {
        step = callStep(static_cast<PCall &>(element));
    } else if (type == typeid(PDoRun)) {
        step.op = ThreadOp::Do;
        step.label = static_cast<PDoRun &>(element).loop->start;
    } else if (type == typeid(PLoopRun)) {
        step.op = ThreadOp::Loop;
    } else if (type == typeid(PIRun)) {
        step.op = ThreadOp::LoopIndex;
    } else {
        step.op = primitiveOp(element);
    }
    step.element = &element;
    return step;
}

} // namespace

ThreadedCode *ThreadedCode::make(PCFA &definition, std::vector<std::unique_ptr<ThreadedCode>> &owner)
{
    if (!definition.sealed)
        return nullptr; // tried again once sealed
    definition.threadingDone = true;
    auto code = std::make_unique<ThreadedCode>();
    // First the places: every element must be this list's own and met once.
    std::vector<pcode *> elements;
    for (pcode *element = definition.first; element; element = element->next) {
        if (element->list != &definition || element->code) {
            for (pcode *placed : elements)
                placed->code = nullptr;
            return nullptr;
        }
        element->code = code.get();
        element->codeIndex = qint32(elements.size());
        elements.push_back(element);
    }
    code->steps.reserve(elements.size() + 1);
    for (pcode *element : elements)
        code->steps.push_back(stepOf(*element, *code));
    ThreadedStep end;
    end.op = ThreadOp::End;
    end.cost = 0;
    code->steps.push_back(end);
    definition.threaded = code.get();
    owner.push_back(std::move(code));
    return definition.threaded;
}

void ThreadedCode::invalidate()
{
    valid = false;
    for (const ThreadedStep &step : steps) {
        if (step.element && step.element->code == this)
            step.element->code = nullptr;
    }
}

void ForthInterpreter::runFrom(pcode *at)
{
    while (at) {
        if (!at->code && at->list && at->list->sealed && !at->list->threadingDone)
            ThreadedCode::make(*at->list, threadedCode);
        if (at->code) {
            at = runThreaded(*at->code, at->codeIndex);
            continue;
        }
        ip = at->next;
        charge();
        runElement(at);
        at = ip;
    }
}

// Each step does what its element does in runFrom's loop, with the same
// charges, nesting checks and stack, without keeping `ip` up to date: only
// the elements that run their own way (Generic, and every fast way that
// finds its operands other than it expects) see `ip` set as in that loop,
// and where they leave it decides the next step. A step that cannot pay its
// whole cost at once, or whose call would pass the nesting limit or finds
// the called word linked into a list, runs its element's own way from the
// start, so that -28 and -5 come where they always came.
//
// Each step ends with a jump of its own to the next one (labels as values),
// which the processor predicts far better than one shared jump.
pcode *ForthInterpreter::runThreaded(ThreadedCode &code, qint32 at)
{
    static const void *const handlers[] = {
        &&opGeneric, &&opEnd,   &&opNothing, &&opBranch, &&opZeroBranch, &&opOfBranch, &&opInteger,
        &&opLiteral, &&opCall,  &&opDo,      &&opLoop,   &&opLoopIndex,  &&opDup,      &&opDrop,
        &&opSwap,    &&opOver,  &&opPlus,    &&opMinus,  &&opMod,        &&opLess,     &&opEqual,
        &&opGreater, &&opZeroEqual, &&opFetch, &&opStore,
    };
    static_assert(std::size(handlers) == std::size_t(ThreadOp::Store) + 1);
    const ThreadedStep *const base = code.steps.data();
    const ThreadedStep *step = base + at;
    ForthStack &stack = dataStack;

#define FORTH_NEXT_STEP()                                                                              \
    do {                                                                                               \
        if (step->cost > 1 && (nestingDepth >= maxNesting || step->callee->next))                      \
            goto unpaid;                                                                               \
        if (Q_LIKELY(budget >= step->cost))                                                            \
            budget -= step->cost;                                                                      \
        else if (budget >= 0)                                                                          \
            goto unpaid;                                                                               \
        goto *handlers[std::size_t(step->op)];                                                         \
    } while (false)
// To `target` in this array, or out of it to the element there.
#define FORTH_JUMP()                                                                                   \
    do {                                                                                               \
        if (step->target < 0)                                                                          \
            return step->label;                                                                        \
        step = base + step->target;                                                                    \
        FORTH_NEXT_STEP();                                                                             \
    } while (false)
#define FORTH_STEP_ON()                                                                                \
    do {                                                                                               \
        ++step;                                                                                        \
        FORTH_NEXT_STEP();                                                                             \
    } while (false)

    FORTH_NEXT_STEP();

opEnd:
    return nullptr;
opGeneric:
    goto paid;
opNothing:
    FORTH_STEP_ON();
opBranch:
    FORTH_JUMP();
opZeroBranch:
    if (stack.depth() > 0 && stack.top().kind == CellKind::Integer) {
        const bool zero = stack.top().value == 0;
        stack.drop(1);
        if (zero)
            FORTH_JUMP();
        FORTH_STEP_ON();
    }
    goto paid;
opOfBranch:
    if (stack.integersOnTop()) {
        if (stack.top(1).value == stack.top(0).value) {
            stack.drop(2);
            FORTH_STEP_ON();
        }
        stack.drop(1);
        FORTH_JUMP();
    }
    goto paid;
opInteger:
    stack.pushInteger(step->number);
    FORTH_STEP_ON();
opLiteral:
    stack.push(*step->cell);
    FORTH_STEP_ON();
opCall: {
    const NestingLevel level(nestingDepth);
    runFrom(static_cast<PCFA *>(step->callee)->first);
}
    if (!code.valid)
        return step->element->next;
    FORTH_STEP_ON();
opDo:
    if (stack.integersOnTop() && loopStack.size() < maxLoopFrames) {
        loopStack.append(LoopFrame{stack.top(0).value, stack.top(1).value, step->label});
        stack.drop(2);
        FORTH_STEP_ON();
    }
    goto paid;
opLoop:
    if (!loopStack.isEmpty()) {
        LoopFrame &frame = loopStack.last();
        const qint64 next = qint64(quint64(frame.index) + 1);
        if (next >= frame.limit) {
            loopStack.removeLast();
            FORTH_STEP_ON();
        }
        frame.index = next;
        pcode *const start = frame.start;
        if (!start || start->code != &code)
            return start;
        step = base + start->codeIndex;
        FORTH_NEXT_STEP();
    }
    goto paid;
opLoopIndex:
    if (!loopStack.isEmpty()) {
        stack.pushInteger(loopStack.last().index);
        FORTH_STEP_ON();
    }
    goto paid;
opDup:
    if (stack.depth() > 0) {
        stack.push(stack.top());
        FORTH_STEP_ON();
    }
    goto paid;
opDrop:
    if (stack.depth() > 0) {
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
opSwap:
    if (stack.depth() >= 2) {
        std::swap(stack.top(0), stack.top(1));
        FORTH_STEP_ON();
    }
    goto paid;
opOver:
    if (stack.depth() >= 2) {
        stack.push(stack.top(1));
        FORTH_STEP_ON();
    }
    goto paid;
opPlus:
    if (stack.integersOnTop()) {
        stack.top(1).value = qint64(quint64(stack.top(1).value) + quint64(stack.top(0).value));
        stack.drop(1);
        FORTH_STEP_ON();
    }
    // An address moved by an integer on either side.
    if (stack.depth() >= 2) {
        ForthCell &first = stack.top(1);
        const ForthCell &second = stack.top(0);
        const qint64 sum = qint64(quint64(first.value) + quint64(second.value));
        if (first.kind == CellKind::DataAddress && second.kind == CellKind::Integer) {
            first = ForthCell(sum, first.region);
            stack.drop(1);
            FORTH_STEP_ON();
        }
        if (first.kind == CellKind::Integer && second.kind == CellKind::DataAddress) {
            first = ForthCell(sum, second.region);
            stack.drop(1);
            FORTH_STEP_ON();
        }
    }
    goto paid;
opMinus:
    if (stack.integersOnTop()) {
        stack.top(1).value = qint64(quint64(stack.top(1).value) - quint64(stack.top(0).value));
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
opMod:
    // 0 throws and -1 can overflow: both the word's own way.
    if (stack.integersOnTop() && stack.top(0).value != 0 && stack.top(0).value != -1) {
        stack.top(1).value %= stack.top(0).value;
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
opLess:
    if (stack.integersOnTop()) {
        stack.top(1).value = stack.top(1).value < stack.top(0).value ? -1 : 0;
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
opEqual:
    if (stack.integersOnTop()) {
        stack.top(1).value = stack.top(1).value == stack.top(0).value ? 1 : 0;
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
opGreater:
    if (stack.integersOnTop()) {
        stack.top(1).value = stack.top(1).value > stack.top(0).value ? 1 : 0;
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
opZeroEqual:
    if (stack.depth() > 0 && stack.top().kind == CellKind::Integer) {
        stack.top().value = stack.top().value == 0 ? 1 : 0;
        FORTH_STEP_ON();
    }
    goto paid;
opFetch:
    if (stack.depth() > 0 && stack.top().kind == CellKind::DataAddress) {
        ForthCell &address = stack.top();
        const PMemory *region = address.region;
        if (region && region->hasPlainCells() && address.value >= 0 && address.value < region->allotted) {
            address = region->cells.at(address.value);
            FORTH_STEP_ON();
        }
    }
    goto paid;
opStore:
    if (stack.depth() >= 2 && stack.top().kind == CellKind::DataAddress) {
        const ForthCell &address = stack.top();
        PMemory *region = address.region;
        if (region && region->hasPlainCells() && address.value >= 0 && address.value < region->allotted) {
            region->cells[address.value] = stack.top(1);
            stack.drop(2);
            FORTH_STEP_ON();
        }
    }
    goto paid;

    // The element's own way, as runFrom runs it, less what is paid already.
paid:
    ip = step->element->next;
    if (step->cost == 3)
        runPrimitive(step->primitive);
    else
        runElement(step->element);
    goto resume;
unpaid:
    ip = step->element->next;
    charge();
    runElement(step->element);
resume:
    if (!code.valid || !ip)
        return ip;
    if (ip == step->element->next)
        FORTH_STEP_ON();
    if (ip->code != &code)
        return ip;
    step = base + ip->codeIndex;
    FORTH_NEXT_STEP();

#undef FORTH_NEXT_STEP
#undef FORTH_JUMP
#undef FORTH_STEP_ON
}
