#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

class ForthCell;
class PCFA;
class ThreadedCode;
class PLabel;
class pcode;

// What one step of threaded code does. The hot built-in words have a step
// of their own, both where their primitive stands in a list (Direct) and
// where a list calls the word (the call, the word and the primitive at
// once). Literal also stands for a call of a constant or of a word made by
// CREATE, and Call for a call of a definition that runs its list.
enum class ThreadOp : quint8 {
    Generic, // the element the way the element-by-element loop runs it
    End, // after the last element: the list is done
    Nothing,
    Branch,
    ZeroBranch,
    OfBranch,
    Integer,
    Literal,
    Call,
    Do,
    Loop,
    LoopIndex,
    Dup,
    Drop,
    Swap,
    Over,
    Plus,
    Minus,
    Mod,
    Less,
    Equal,
    Greater,
    ZeroEqual,
    Fetch,
    Store,
    // Two steps at once, set on the first of a pair by ThreadedCode::make:
    // an integer literal followed by +, -, <, =, >, MOD or an OF test, and
    // the loop index followed by +. The second step stays as it was, so a
    // branch may still reach it, and where the pair cannot take its fast way
    // the first step runs alone.
    IntegerPlus,
    IntegerMinus,
    IntegerLess,
    IntegerEqual,
    IntegerGreater,
    IntegerMod,
    IntegerOf,
    IndexPlus,
    // A call of a sealed definition without elements: only pays.
    EmptyCall,
    // A literal, <, = or > and IF, WHILE or UNTIL's test: three steps at
    // once, like the pairs.
    IntegerLessBranch,
    IntegerEqualBranch,
    IntegerGreaterBranch,
    // + and then @ or !: an address moved by an integer and the cell there
    // fetched or stored, like the pairs; either step may be a call.
    PlusFetch,
    PlusStore,
    // A literal, + and then @ or !: an address or an offset in the literal
    // and the other on the stack, like the pairs; each step may be a call.
    LiteralPlusFetch,
    LiteralPlusStore,
};

// One element of a sealed definition's list. `cost` is what the element
// spends of the execution budget when it runs by its fast way: 1, 2 for a
// call (the call and the called definition) and 3 for a called built-in
// word (the call, the word and its primitive).
struct ThreadedStep
{
    // The step's handler in each kind of run (without and with a budget),
    // set the first time that kind of run meets the array.
    const void *handler[2] = {nullptr, nullptr};
    ThreadOp op = ThreadOp::Generic;
    quint8 cost = 1;
    // Branches: the distance in bytes to the target in the same array, or 0
    // when it lies outside (then the walk goes on from `label`). LOOP: the
    // same to the start of its own DO (`label`). A distance keeps a jump to
    // one addition, without the array's base.
    qint32 target = 0;
    pcode *element = nullptr;
    // Steps of cost 2 and 3: the called word. Its `next` is looked at each
    // time, as the call does: a word linked into a list runs on into it.
    pcode *callee = nullptr;
    union {
        PLabel *label = nullptr;
        pcode *primitive; // cost 3
        const ForthCell *cell;
        qint64 number;
    };
};

// Where a call of threaded code returns to.
struct ThreadedReturn
{
    ThreadedCode *code;
    const ThreadedStep *step;
};

// A definition's list as an array that the inner interpreter runs by index:
// step i is the i-th element from `first`, and its `next` is step i + 1 (the
// last one's is null; an End step without element follows it), so running from any step does what following `next`
// from its element does. Made only for sealed lists whose elements belong to
// them alone; an append that touches one of its elements invalidates it, and
// a run in progress leaves it at the next step that could have appended.
class ThreadedCode
{
public:
    // The array of `definition`'s list, or null (and the element's own way
    // for good) when the list does not qualify.
    static ThreadedCode *make(PCFA &definition, std::vector<std::unique_ptr<ThreadedCode>> &owner);

    void invalidate();

    std::vector<ThreadedStep> steps;
    bool valid = true;
    // Whether the steps' handlers of each kind of run are set.
    bool prepared[2] = {false, false};
};
