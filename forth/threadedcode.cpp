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
    if (callee->sealed && !only) {
        step.op = ThreadOp::EmptyCall;
        step.cost = 2;
        return step;
    }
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

// The step that runs `first` and the step after it at once, or first's own.
ThreadOp pairOp(ThreadOp first, ThreadOp second)
{
    if (first == ThreadOp::LoopIndex)
        return second == ThreadOp::Plus ? ThreadOp::IndexPlus : first;
    if (first == ThreadOp::Plus) {
        if (second == ThreadOp::Fetch)
            return ThreadOp::PlusFetch;
        return second == ThreadOp::Store ? ThreadOp::PlusStore : first;
    }
    if (first != ThreadOp::Integer)
        return first;
    switch (second) {
    case ThreadOp::Plus:
        return ThreadOp::IntegerPlus;
    case ThreadOp::Minus:
        return ThreadOp::IntegerMinus;
    case ThreadOp::Less:
        return ThreadOp::IntegerLess;
    case ThreadOp::Equal:
        return ThreadOp::IntegerEqual;
    case ThreadOp::Greater:
        return ThreadOp::IntegerGreater;
    case ThreadOp::Mod:
        return ThreadOp::IntegerMod;
    case ThreadOp::OfBranch:
        return ThreadOp::IntegerOf;
    default:
        return first;
    }
}

// A pair of a literal and a comparison whose flag a branch tests next.
ThreadOp branchingOp(ThreadOp pair)
{
    switch (pair) {
    case ThreadOp::IntegerLess:
        return ThreadOp::IntegerLessBranch;
    case ThreadOp::IntegerEqual:
        return ThreadOp::IntegerEqualBranch;
    case ThreadOp::IntegerGreater:
        return ThreadOp::IntegerGreaterBranch;
    default:
        return pair;
    }
}

// A literal followed by + and then @ or !, or the literal alone.
ThreadOp literalAddressOp(ThreadOp second, ThreadOp third)
{
    if (second != ThreadOp::Plus)
        return ThreadOp::Literal;
    if (third == ThreadOp::Fetch)
        return ThreadOp::LiteralPlusFetch;
    return third == ThreadOp::Store ? ThreadOp::LiteralPlusStore : ThreadOp::Literal;
}

// Ascending, so each pair is judged by its second step's own operation.
void markPairs(std::vector<ThreadedStep> &steps)
{
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        steps[i].op = pairOp(steps[i].op, steps[i + 1].op);
        if (i + 2 >= steps.size())
            continue;
        if (steps[i + 2].op == ThreadOp::ZeroBranch)
            steps[i].op = branchingOp(steps[i].op);
        else if (steps[i].op == ThreadOp::Literal)
            steps[i].op = literalAddressOp(steps[i + 1].op, steps[i + 2].op);
    }
}

// The distance in bytes from the step of `from` to the step of `to`, or 0
// when `to` lies outside the array (no jump lands on the step it starts
// from: its target is a label, and the jumping step is none).
qint32 jumpDistance(const pcode &from, const PLabel *to, const ThreadedCode &code)
{
    if (!to || to->code != &code)
        return 0;
    return qint32((qsizetype(to->codeIndex) - qsizetype(from.codeIndex)) * qsizetype(sizeof(ThreadedStep)));
}

ThreadedStep branchStep(ThreadOp op, const pcode &element, PLabel *label, const ThreadedCode &code)
{
    ThreadedStep step;
    if (!label)
        return step; // the element's own way ends the list
    step.op = op;
    step.label = label;
    step.target = jumpDistance(element, label, code);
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
        step = branchStep(ThreadOp::Branch, element, static_cast<PBranch &>(element).target, code);
    } else if (type == typeid(PZBranch)) {
        step = branchStep(ThreadOp::ZeroBranch, element, static_cast<PZBranch &>(element).target, code);
    } else if (type == typeid(POfBranch)) {
        step = branchStep(ThreadOp::OfBranch, element, static_cast<POfBranch &>(element).target, code);
    } else if (type == typeid(PLiteralChild)) {
        const ForthCell &literal = static_cast<PLiteralChild &>(element).literal;
        if (literal.isInteger()) {
            step.op = ThreadOp::Integer;
            step.number = literal.value();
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
        // Where the frame of its own DO goes back to, when that is here.
        PLabel *start = static_cast<PLoopRun &>(element).loop->start;
        step.label = start;
        step.target = jumpDistance(element, start, code);
    } else if (type == typeid(PIRun)) {
        step.op = ThreadOp::LoopIndex;
    } else {
        step.op = primitiveOp(element);
    }
    step.element = &element;
    return step;
}

// Leaves the levels a run of threaded code entered: the return places and
// the nesting depth as they were when it began, however it ends.
class ReturnsGuard
{
public:
    ReturnsGuard(std::vector<ThreadedReturn> &returns, int &depth)
        : returns(returns)
        , size(returns.size())
        , depth(depth)
        , savedDepth(depth)
    {
    }
    ~ReturnsGuard()
    {
        returns.resize(size);
        depth = savedDepth;
    }
    ReturnsGuard(const ReturnsGuard &) = delete;
    ReturnsGuard &operator=(const ReturnsGuard &) = delete;

private:
    std::vector<ThreadedReturn> &returns;
    std::size_t size;
    int &depth;
    int savedDepth;
};

// Throws -4 from a full stack, out of line and without taking the cell: a
// push then needs nothing of its own after the call, so the compiler keeps
// the push's operands in registers instead of saving them on every push.
[[noreturn]] Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void overflowStack(ForthStack &stack)
{
    stack.setDepth(ForthStack::capacity);
    stack.pushInteger(0); // throws
    Q_UNREACHABLE();
}

// The data stack as the steps see it. The depth lives in a local, which the
// compiler keeps in a register, and is written back (sync) before anything
// else may look at the stack or throw: a word run its own way, a call out of
// the array, a push that overflows, a growing list. Only after something
// else ran must the depth be read again (reload). Otherwise each step would
// store the depth, and wait for the load of the one its predecessor stored.
class StackWindow
{
public:
    explicit StackWindow(ForthStack &stack)
        : stack(stack)
        , bytes(qsizetype(stack.depth()) * cellBytes)
    {
    }
    StackWindow(const StackWindow &) = delete;
    StackWindow &operator=(const StackWindow &) = delete;

    void reload() { bytes = qsizetype(stack.depth()) * cellBytes; }
    void sync() { stack.writeDepth(depth()); }
    int depth() const { return int(std::size_t(bytes) / cellBytes); }
    // At least n cells on the stack; room for one more.
    bool has(int n) const { return bytes >= n * cellBytes; }
    bool hasRoom() const { return bytes < ForthStack::capacity * cellBytes; }
    ForthCell &top(int u = 0) { return cellAt(bytes - (u + 1) * cellBytes); }
    void drop(int n) { setBytes(bytes - n * cellBytes); }
    bool integersOnTop()
    {
        return bytes >= 2 * cellBytes && top(0).isInteger() && top(1).isInteger();
    }
    void push(const ForthCell &cell)
    {
        if (Q_UNLIKELY(!hasRoom()))
            overflowStack(stack); // leaves the stack as it is
        cellAt(bytes) = cell;
        setBytes(bytes + cellBytes);
    }
    void pushInteger(qint64 number)
    {
        if (Q_UNLIKELY(!hasRoom()))
            overflowStack(stack);
        cellAt(bytes).setInteger(number);
        setBytes(bytes + cellBytes);
    }

private:
    static constexpr qsizetype cellBytes = sizeof(ForthCell);

    void setBytes(qsizetype to) { bytes = to; }
    // The cell `at` bytes into the stack's cells. The depth is kept in bytes
    // and the cells are found from the stack each time, at a fixed place in
    // the interpreter: a cell's address is then one addressing mode, with
    // no register of its own for the cells and no scaling of the depth.
    ForthCell &cellAt(qsizetype at)
    {
        return *reinterpret_cast<ForthCell *>(reinterpret_cast<char *>(stack.cellData()) + at);
    }

    ForthStack &stack;
    qsizetype bytes; // the depth times the size of a cell
};

// Where a jump of `step` inside its array lands.
const ThreadedStep *jumpTarget(const ThreadedStep *step)
{
    return reinterpret_cast<const ThreadedStep *>(reinterpret_cast<const char *>(step) + step->target);
}

// Sets each step's handler for one kind of run from that run's table: the
// steps of cost 1 first, then those that call their word.
void setHandlers(ThreadedCode &code, const void *const *table, std::size_t opCount, bool limited)
{
    for (ThreadedStep &step : code.steps)
        step.handler[limited] = table[std::size_t(step.op) + (step.cost > 1 ? opCount : 0)];
    code.prepared[limited] = true;
}


// The region a data address plus an integer, either way round, lands in,
// with the offset, when the region's cells are plain and the offset is
// inside it; null otherwise. The fused address steps of the loop ask it.
[[gnu::always_inline]] inline PMemory *plainCellAt(const ForthCell &a, const ForthCell &b, qint64 &offset)
{
    PMemory *region = nullptr;
    if (a.isDataAddress() && b.isInteger())
        region = a.region();
    else if (a.isInteger() && b.isDataAddress())
        region = b.region();
    offset = qint64(quint64(a.value()) + quint64(b.value()));
    return region && region->hasPlainCells() && offset >= 0 && offset < region->allotted ? region : nullptr;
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
    markPairs(code->steps);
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
            at = budget < 0 ? runThreaded<false>(*at->code, at->codeIndex)
                            : runThreaded<true>(*at->code, at->codeIndex);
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
// start, so that -28 and -5 come where they always came. When an element
// or a call turns the budget on or off, the walk goes on in runFrom, which
// picks the other kind of loop.
//
// Each step ends with a jump of its own to the next one (labels as values),
// which the processor predicts far better than one shared jump. A step
// that calls its word has a handler of its own, which checks the call
// first and then goes on with the handler of the primitive's step.
template<bool limited>
pcode *ForthInterpreter::runThreaded(ThreadedCode &entry, qint32 at)
{
#define FORTH_HANDLERS(prefix)                                                                         \
    &&prefix##Generic, &&prefix##End, &&prefix##Nothing, &&prefix##Branch, &&prefix##ZeroBranch,       \
        &&prefix##OfBranch, &&prefix##Integer, &&prefix##Literal, &&prefix##Call, &&prefix##Do,        \
        &&prefix##Loop, &&prefix##LoopIndex, &&prefix##Dup, &&prefix##Drop, &&prefix##Swap,            \
        &&prefix##Over, &&prefix##Plus, &&prefix##Minus, &&prefix##Mod, &&prefix##Less,                \
        &&prefix##Equal, &&prefix##Greater, &&prefix##ZeroEqual, &&prefix##Fetch, &&prefix##Store
    // The steps of cost 1 first, then the calls. A pair begins with a step of
    // cost 1, so its called form never occurs.
    static const void *const handlers[] = {
        FORTH_HANDLERS(op), &&opIntegerPlus, &&opIntegerMinus, &&opIntegerLess, &&opIntegerEqual,
        &&opIntegerGreater, &&opIntegerMod, &&opIntegerOf, &&opIndexPlus, &&unpaid, &&opIntegerLessBranch,
        &&opIntegerEqualBranch, &&opIntegerGreaterBranch, &&plusFetch, &&plusStore, &&literalPlusFetch,
        &&literalPlusStore, FORTH_HANDLERS(called), &&unpaid, &&unpaid, &&unpaid, &&unpaid, &&unpaid, &&unpaid,
        &&unpaid, &&unpaid, &&calledEmptyCall, &&unpaid, &&unpaid, &&unpaid, &&plusFetch, &&plusStore,
        &&literalPlusFetch, &&literalPlusStore};
#undef FORTH_HANDLERS
    constexpr std::size_t opCount = std::size_t(ThreadOp::LiteralPlusStore) + 1;
    static_assert(std::size(handlers) == 2 * opCount);
    ThreadedCode *code = &entry;
    if (Q_UNLIKELY(!code->prepared[limited]))
        setHandlers(*code, handlers, opCount, limited);
    const ThreadedStep *base = code->steps.data();
    const ThreadedStep *step = base + at;
    StackWindow stack(dataStack);
    pcode *out = nullptr; // where a level that leaves its array goes on
    // Calls of definitions that have arrays run here, one level each, with
    // their return places in `threadedReturns` above `returnsBase`; however
    // the run ends, the levels it entered are left.
    const std::size_t returnsBase = threadedReturns.size();
    const ReturnsGuard guard(threadedReturns, nestingDepth);
    // The budget lives here while steps run and goes back to `budget`
    // before anything else may look at it or throw.
    qint64 left = budget;

#define FORTH_NEXT_STEP() goto *const_cast<void *>(step->handler[limited])
// Pays `cost` of the budget, or runs the element its own way. Subtracted
// first, so that the subtraction's sign is the test; the rare way that
// cannot pay gives it back.
#define FORTH_PAY(cost)                                                                                \
    do {                                                                                               \
        if constexpr (limited) {                                                                       \
            left -= (cost);                                                                            \
            if (Q_UNLIKELY(left < 0)) {                                                                \
                left += (cost);                                                                        \
                goto unpaid;                                                                           \
            }                                                                                          \
        }                                                                                              \
    } while (false)
// The budget and the stack's depth back where the rest of the interpreter
// sees them.
#define FORTH_SAVE_STATE()                                                                             \
    do {                                                                                               \
        if constexpr (limited)                                                                         \
            budget = left;                                                                             \
        stack.sync();                                                                                  \
    } while (false)
// Before a push that would throw -4: the budget as the throw must leave it.
#define FORTH_ROOM()                                                                                   \
    do {                                                                                               \
        if (Q_UNLIKELY(!stack.hasRoom()))                                                              \
            FORTH_SAVE_STATE();                                                                        \
    } while (false)
// A call's own checks and payment, then the step's work at `body`.
#define FORTH_CALLED_COSTING(body, cost)                                                               \
    if (Q_UNLIKELY(nestingDepth >= maxNesting || step->callee->next))                                  \
        goto unpaid;                                                                                   \
    FORTH_PAY(cost);                                                                                   \
    goto body
#define FORTH_CALLED(body) FORTH_CALLED_COSTING(body, step->cost)
// A called built-in word's primitive: always the call, the word and the
// primitive (callStep), so the cost needs no load.
#define FORTH_CALLED_PRIMITIVE(body) FORTH_CALLED_COSTING(body, 3)
// To `target` in this array, or out of it to the element there.
#define FORTH_JUMP()                                                                                   \
    do {                                                                                               \
        if (step->target == 0) {                                                                       \
            out = step->label;                                                                         \
            goto leave;                                                                                \
        }                                                                                              \
        FORTH_LAND(jumpTarget(step));                                                                  \
    } while (false)
// Goes on at `at`. Jumps land on labels, which only pay: one that can be paid
// for is passed here, without a dispatch of its own.
#define FORTH_LAND(at)                                                                                 \
    do {                                                                                               \
        step = (at);                                                                                   \
        if (step->op == ThreadOp::Nothing && (!limited || left >= 1)) {                                \
            if constexpr (limited)                                                                     \
                --left;                                                                                \
            ++step;                                                                                    \
        }                                                                                              \
        FORTH_NEXT_STEP();                                                                             \
    } while (false)
#define FORTH_STEP_ON()                                                                                \
    do {                                                                                               \
        ++step;                                                                                        \
        FORTH_NEXT_STEP();                                                                             \
    } while (false)

    FORTH_NEXT_STEP();

calledGeneric:
calledEnd:
calledNothing:
calledBranch:
calledZeroBranch:
calledOfBranch:
calledInteger:
calledDo:
calledLoop:
calledLoopIndex:
    goto unpaid; // no such step: runs its element's own way
opCall:
    goto unpaid;
opEnd:
    if (threadedReturns.size() == returnsBase) {
        FORTH_SAVE_STATE();
        return nullptr;
    }
    goto levelDone;
opGeneric:
    FORTH_PAY(1);
    goto paid;
opNothing:
    FORTH_PAY(1);
    FORTH_STEP_ON();
opBranch:
    FORTH_PAY(1);
    FORTH_JUMP();
opZeroBranch:
    FORTH_PAY(1);
    if (stack.has(1) && stack.top().isInteger()) {
        const bool zero = stack.top().value() == 0;
        stack.drop(1);
        if (zero)
            FORTH_JUMP();
        FORTH_STEP_ON();
    }
    goto paid;
opOfBranch:
    FORTH_PAY(1);
    if (stack.integersOnTop()) {
        if (stack.top(1).value() == stack.top(0).value()) {
            stack.drop(2);
            FORTH_STEP_ON();
        }
        stack.drop(1);
        FORTH_JUMP();
    }
    goto paid;
opInteger:
    FORTH_PAY(1);
    FORTH_ROOM();
    stack.pushInteger(step->number);
    FORTH_STEP_ON();
calledLiteral:
    FORTH_CALLED(literal);
opLiteral:
    FORTH_PAY(1);
literal:
    FORTH_ROOM();
    stack.push(*step->cell);
    FORTH_STEP_ON();
calledEmptyCall:
    FORTH_CALLED_COSTING(stepOn, 2); // always the call and the definition (callStep)
stepOn:
    FORTH_STEP_ON();
calledCall:
    FORTH_CALLED(call);
call: {
    pcode *const first = static_cast<PCFA *>(step->callee)->first;
    if (!first) // an empty definition
        FORTH_STEP_ON();
    // Making an array and growing the list of returns may fail: the depth
    // is written back first, and only then.
    if (Q_UNLIKELY(!first->code) && first->list && first->list->sealed && !first->list->threadingDone) {
        stack.sync();
        ThreadedCode::make(*first->list, threadedCode);
    }
    if (first->code) {
        if (Q_UNLIKELY(threadedReturns.size() == threadedReturns.capacity()))
            stack.sync();
        threadedReturns.push_back({code, step});
        ++nestingDepth;
        code = first->code;
        if (Q_UNLIKELY(!code->prepared[limited]))
            setHandlers(*code, handlers, opCount, limited);
        base = code->steps.data();
        step = base + first->codeIndex;
        FORTH_NEXT_STEP();
    }
}
    FORTH_SAVE_STATE();
    {
        const NestingLevel level(nestingDepth);
        runFrom(static_cast<PCFA *>(step->callee)->first);
    }
    stack.reload();
    if (!code->valid || (budget >= 0) != limited) {
        out = step->element->next;
        goto leave;
    }
    left = budget;
    FORTH_STEP_ON();
opDo:
    FORTH_PAY(1);
    if (stack.integersOnTop() && std::ssize(loopStack) < maxLoopFrames) {
        stack.sync(); // the list may grow, or fail to
        loopStack.push_back(LoopFrame{stack.top(0).value(), stack.top(1).value(), step->label});
        stack.drop(2);
        FORTH_STEP_ON();
    }
    goto paid;
opLoop:
    FORTH_PAY(1);
    if (!loopStack.empty()) {
        LoopFrame &frame = loopStack.back();
        const qint64 next = qint64(quint64(frame.index) + 1);
        if (next >= frame.limit) {
            loopStack.pop_back();
            FORTH_STEP_ON();
        }
        frame.index = next;
        pcode *const start = frame.start;
        if (start == step->label && step->target != 0) // the start of its own DO, in this array
            FORTH_LAND(jumpTarget(step));
        if (!start || start->code != code) {
            out = start;
            goto leave;
        }
        FORTH_LAND(base + start->codeIndex);
    }
    goto paid;
opLoopIndex:
    FORTH_PAY(1);
    if (!loopStack.empty()) {
        FORTH_ROOM();
        stack.pushInteger(loopStack.back().index);
        FORTH_STEP_ON();
    }
    goto paid;
calledDup:
    FORTH_CALLED_PRIMITIVE(dup);
opDup:
    FORTH_PAY(1);
dup:
    if (stack.has(1)) {
        FORTH_ROOM();
        stack.push(stack.top());
        FORTH_STEP_ON();
    }
    goto paid;
calledDrop:
    FORTH_CALLED_PRIMITIVE(drop);
opDrop:
    FORTH_PAY(1);
drop:
    if (stack.has(1)) {
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
calledSwap:
    FORTH_CALLED_PRIMITIVE(swap);
opSwap:
    FORTH_PAY(1);
swap:
    if (stack.has(2)) {
        std::swap(stack.top(0), stack.top(1));
        FORTH_STEP_ON();
    }
    goto paid;
calledOver:
    FORTH_CALLED_PRIMITIVE(over);
opOver:
    FORTH_PAY(1);
over:
    if (stack.has(2)) {
        FORTH_ROOM();
        stack.push(stack.top(1));
        FORTH_STEP_ON();
    }
    goto paid;
calledPlus:
    FORTH_CALLED_PRIMITIVE(plus);
opPlus:
    FORTH_PAY(1);
plus:
    if (stack.integersOnTop()) {
        stack.top(1).setValue(qint64(quint64(stack.top(1).value()) + quint64(stack.top(0).value())));
        stack.drop(1);
        FORTH_STEP_ON();
    }
    // An address moved by an integer on either side.
    if (stack.has(2)) {
        ForthCell &first = stack.top(1);
        const ForthCell &second = stack.top(0);
        const qint64 sum = qint64(quint64(first.value()) + quint64(second.value()));
        if (first.isDataAddress() && second.isInteger()) {
            first.setDataAddress(sum, first.region());
            stack.drop(1);
            FORTH_STEP_ON();
        }
        if (first.isInteger() && second.isDataAddress()) {
            first.setDataAddress(sum, second.region());
            stack.drop(1);
            FORTH_STEP_ON();
        }
    }
    goto paid;
calledMinus:
    FORTH_CALLED_PRIMITIVE(minus);
opMinus:
    FORTH_PAY(1);
minus:
    if (stack.integersOnTop()) {
        stack.top(1).setValue(qint64(quint64(stack.top(1).value()) - quint64(stack.top(0).value())));
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
calledMod:
    FORTH_CALLED_PRIMITIVE(mod);
opMod:
    FORTH_PAY(1);
mod:
    // 0 throws and -1 can overflow: both the word's own way.
    if (stack.integersOnTop() && stack.top(0).value() != 0 && stack.top(0).value() != -1) {
        stack.top(1).setValue(stack.top(1).value() % stack.top(0).value());
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
calledLess:
    FORTH_CALLED_PRIMITIVE(less);
opLess:
    FORTH_PAY(1);
less:
    if (stack.integersOnTop()) {
        stack.top(1).setValue(stack.top(1).value() < stack.top(0).value() ? -1 : 0);
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
calledEqual:
    FORTH_CALLED_PRIMITIVE(equal);
opEqual:
    FORTH_PAY(1);
equal:
    if (stack.integersOnTop()) {
        stack.top(1).setValue(stack.top(1).value() == stack.top(0).value() ? 1 : 0);
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
calledGreater:
    FORTH_CALLED_PRIMITIVE(greater);
opGreater:
    FORTH_PAY(1);
greater:
    if (stack.integersOnTop()) {
        stack.top(1).setValue(stack.top(1).value() > stack.top(0).value() ? 1 : 0);
        stack.drop(1);
        FORTH_STEP_ON();
    }
    goto paid;
calledZeroEqual:
    FORTH_CALLED_PRIMITIVE(zeroEqual);
opZeroEqual:
    FORTH_PAY(1);
zeroEqual:
    if (stack.has(1) && stack.top().isInteger()) {
        stack.top().setValue(stack.top().value() == 0 ? 1 : 0);
        FORTH_STEP_ON();
    }
    goto paid;
calledFetch:
    FORTH_CALLED_PRIMITIVE(fetch);
opFetch:
    FORTH_PAY(1);
fetch:
    if (stack.has(1) && stack.top().isDataAddress()) {
        ForthCell &address = stack.top();
        const PMemory *region = address.region();
        if (region && region->hasPlainCells() && address.value() >= 0 && address.value() < region->allotted) {
            region->cells.fetchInto(address.value(), address);
            FORTH_STEP_ON();
        }
    }
    goto paid;
calledStore:
    FORTH_CALLED_PRIMITIVE(store);
opStore:
    FORTH_PAY(1);
store:
    if (stack.has(2) && stack.top().isDataAddress()) {
        const ForthCell &address = stack.top();
        PMemory *region = address.region();
        if (region && region->hasPlainCells() && address.value() >= 0 && address.value() < region->allotted) {
            region->cells.store(address.value(), stack.top(1));
            stack.drop(2);
            FORTH_STEP_ON();
        }
    }
    goto paid;

    // Pairs: both steps' fast ways at once when the second could take its
    // own fast way after the first (paid for, its call allowed, operands of
    // its kinds, and room for the first one's push); otherwise the first
    // step alone.
#define FORTH_PAIR_READY()                                                                             \
    ((!limited || left >= 1 + step[1].cost)                                                            \
     && (step[1].cost == 1 || (nestingDepth < maxNesting && !step[1].callee->next)))
#define FORTH_PAIR_DONE()                                                                              \
    do {                                                                                               \
        if constexpr (limited)                                                                         \
            left -= 1 + step[1].cost;                                                                  \
        step += 2;                                                                                     \
        FORTH_NEXT_STEP();                                                                             \
    } while (false)
#define FORTH_INTEGER_PAIR(name, condition, result)                                                    \
    opInteger##name:                                                                                   \
    if (FORTH_PAIR_READY() && stack.has(1) && stack.hasRoom()                                          \
        && stack.top().isInteger()) {                                                                  \
        ForthCell &top = stack.top();                                                                  \
        const qint64 n = step->number;                                                                 \
        if (condition) {                                                                               \
            top.setValue((result));                                                                    \
            FORTH_PAIR_DONE();                                                                         \
        }                                                                                              \
    }                                                                                                  \
    goto opInteger;

    FORTH_INTEGER_PAIR(Plus, true, qint64(quint64(top.value()) + quint64(n)))
    FORTH_INTEGER_PAIR(Minus, true, qint64(quint64(top.value()) - quint64(n)))
    FORTH_INTEGER_PAIR(Less, true, top.value() < n ? -1 : 0)
    FORTH_INTEGER_PAIR(Equal, true, top.value() == n ? 1 : 0)
    FORTH_INTEGER_PAIR(Greater, true, top.value() > n ? 1 : 0)
    // 0 throws and -1 can overflow: both the word's own way.
    FORTH_INTEGER_PAIR(Mod, n != 0 && n != -1, top.value() % n)
opIntegerOf:
    if ((!limited || left >= 2) && stack.has(1) && stack.hasRoom()
        && stack.top().isInteger()) {
        if constexpr (limited)
            left -= 2;
        if (stack.top().value() == step->number) {
            stack.drop(1);
            step += 2;
            FORTH_NEXT_STEP();
        }
        ++step;
        FORTH_JUMP();
    }
    goto opInteger;
opIndexPlus:
    if (FORTH_PAIR_READY() && !loopStack.empty() && stack.has(1) && stack.hasRoom()
        && stack.top().isInteger()) {
        ForthCell &top = stack.top();
        top.setValue(qint64(quint64(top.value()) + quint64(loopStack.back().index)));
        FORTH_PAIR_DONE();
    }
    goto opLoopIndex;
    // The pair's flag goes straight to the branch: zero jumps.
#define FORTH_INTEGER_BRANCH(name, test)                                                               \
    opInteger##name##Branch:                                                                           \
    if ((!limited || left >= 2 + step[1].cost)                                                         \
        && (step[1].cost == 1 || (nestingDepth < maxNesting && !step[1].callee->next))                 \
        && stack.has(1) && stack.hasRoom()                                                             \
        && stack.top().isInteger()) {                                                                  \
        const bool taken = !(stack.top().value() test step->number);                                   \
        if constexpr (limited)                                                                         \
            left -= 2 + step[1].cost;                                                                  \
        stack.drop(1);                                                                                 \
        step += 2;                                                                                     \
        if (taken)                                                                                     \
            FORTH_JUMP();                                                                              \
        FORTH_STEP_ON();                                                                               \
    }                                                                                                  \
    goto opInteger;

    FORTH_INTEGER_BRANCH(Less, <)
    FORTH_INTEGER_BRANCH(Equal, ==)
    FORTH_INTEGER_BRANCH(Greater, >)
    // + and then @ or !, each step itself or a call of its word: both paid
    // and their calls allowed, an integer and an address of a region whose
    // cells are plain, and an offset inside it; otherwise + alone.
#define FORTH_ADDRESS_PAIR(name, operands, work)                                                        \
    name:                                                                                              \
    if ((!limited || left >= step->cost + step[1].cost)                                                \
        && ((step->cost == 1 && step[1].cost == 1)                                                     \
            || (nestingDepth < maxNesting && (step->cost == 1 || !step->callee->next)                  \
                && (step[1].cost == 1 || !step[1].callee->next)))                                      \
        && stack.has(operands)) {                                                                      \
        ForthCell &first = stack.top(1);                                                               \
        qint64 offset = 0;                                                                             \
        if (PMemory *region = plainCellAt(first, stack.top(0), offset)) {                              \
            work;                                                                                      \
            if constexpr (limited)                                                                     \
                left -= step->cost + step[1].cost;                                                     \
            step += 2;                                                                                 \
            FORTH_NEXT_STEP();                                                                         \
        }                                                                                              \
    }                                                                                                  \
    if (step->cost == 1)                                                                               \
        goto opPlus;                                                                                   \
    goto calledPlus;

    FORTH_ADDRESS_PAIR(plusFetch, 2, (region->cells.fetchInto(offset, first), stack.drop(1)))
    FORTH_ADDRESS_PAIR(plusStore, 3, (region->cells.store(offset, stack.top(2)), stack.drop(3)))
#undef FORTH_ADDRESS_PAIR
    // A literal, + and then @ or !, each step itself or a call of its word:
    // all three paid and their calls allowed, room for the literal's push,
    // the literal and the top an address and an integer either way round,
    // and an offset inside the region; otherwise the literal alone.
#define FORTH_CALL_ALLOWED(at) ((at).cost == 1 || !(at).callee->next)
#define FORTH_LITERAL_ADDRESS(name, operands, work)                                                     \
    name:                                                                                              \
    if ((!limited || left >= step->cost + step[1].cost + step[2].cost)                                 \
        && ((step->cost == 1 && step[1].cost == 1 && step[2].cost == 1)                                \
            || (nestingDepth < maxNesting && FORTH_CALL_ALLOWED(step[0]) && FORTH_CALL_ALLOWED(step[1]) \
                && FORTH_CALL_ALLOWED(step[2])))                                                       \
        && stack.has(operands) && stack.hasRoom()) {                                                   \
        ForthCell &other = stack.top();                                                                \
        qint64 offset = 0;                                                                             \
        if (PMemory *region = plainCellAt(*step->cell, other, offset)) {                               \
            work;                                                                                      \
            if constexpr (limited)                                                                     \
                left -= step->cost + step[1].cost + step[2].cost;                                      \
            step += 3;                                                                                 \
            FORTH_NEXT_STEP();                                                                         \
        }                                                                                              \
    }                                                                                                  \
    if (step->cost == 1)                                                                               \
        goto opLiteral;                                                                                \
    goto calledLiteral;

    FORTH_LITERAL_ADDRESS(literalPlusFetch, 1, region->cells.fetchInto(offset, other))
    FORTH_LITERAL_ADDRESS(literalPlusStore, 2, (region->cells.store(offset, stack.top(1)), stack.drop(2)))
#undef FORTH_LITERAL_ADDRESS
#undef FORTH_CALL_ALLOWED
#undef FORTH_PAIR_READY
#undef FORTH_PAIR_DONE
#undef FORTH_INTEGER_PAIR
#undef FORTH_INTEGER_BRANCH

    // The element's own way, as runFrom runs it, less what is paid already.
paid:
    FORTH_SAVE_STATE();
    ip = step->element->next;
    if (step->cost == 3)
        runPrimitive(step->primitive);
    else
        runElement(step->element);
    goto resume;
unpaid:
    FORTH_SAVE_STATE();
    ip = step->element->next;
    charge();
    runElement(step->element);
resume:
    left = budget;
    stack.reload();
    if (!ip)
        goto opEnd;
    if (!code->valid || (budget >= 0) != limited) {
        out = ip;
        goto leave;
    }
    if (ip == step->element->next)
        FORTH_STEP_ON();
    if (ip->code != code) {
        out = ip;
        goto leave;
    }
    step = base + ip->codeIndex;
    FORTH_NEXT_STEP();

    // This level goes on from `out`, outside its array: element by element
    // or in another array, with runFrom.
leave:
    FORTH_SAVE_STATE();
    if (threadedReturns.size() == returnsBase)
        return out;
    runFrom(out);
    left = budget;
    stack.reload();
    // Back in the calling level, after its call step.
levelDone: {
    const ThreadedReturn back = threadedReturns.back();
    threadedReturns.pop_back();
    --nestingDepth;
    code = back.code;
    base = code->steps.data();
    step = back.step;
}
    if (!code->valid || (budget >= 0) != limited) {
        out = step->element->next;
        goto leave;
    }
    FORTH_STEP_ON();

#undef FORTH_NEXT_STEP
#undef FORTH_PAY
#undef FORTH_SAVE_STATE
#undef FORTH_ROOM
#undef FORTH_CALLED
#undef FORTH_CALLED_COSTING
#undef FORTH_CALLED_PRIMITIVE
#undef FORTH_JUMP
#undef FORTH_LAND
#undef FORTH_STEP_ON
}
