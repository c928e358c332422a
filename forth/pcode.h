#pragma once

#include "forth/forthcell.h"
#include "forth/forthlocation.h"

#include <QString>

class ForthInterpreter;
class PCFA;
class ThreadedCode;

// How the inner interpreter runs an element: the core elements of compiled
// code directly, everything else through execute(). Found from the
// element's exact class the first time it runs, so that a subclass with an
// execute() of its own is never taken for its base.
enum class ElementDispatch : quint8 {
    Unknown,
    Virtual,
    Nothing,
    Branch,
    ZeroBranch,
    Call,
    Literal,
    Body,
    OfBranch,
    LoopIndex,
    Loop,
};

// The base of everything the interpreter runs: primitives of built-in words,
// definitions and compiled code elements. A definition is a singly linked
// list of elements through `next`, so an element belongs to one list only.
// Elements are owned by their interpreter (ForthInterpreter::make).
class pcode
{
public:
    pcode() = default;
    explicit pcode(QString name);
    virtual ~pcode();
    pcode(const pcode &) = delete;
    pcode &operator=(const pcode &) = delete;

    // Unless overridden: -265 with the name.
    virtual void execute(ForthInterpreter &interpreter);
    // The parameter field, or -1 "<name> does not have a PFA".
    virtual pcode *pfa() const;
    // A definition's execution token; -1 "no CFA" for anything else.
    virtual ForthCell cfa();
    // The element that stores into this word; -268 with the name otherwise.
    virtual pcode *storeMethod() const;

    pcode *body = nullptr;
    QString name;
    pcode *next = nullptr;
    ForthLocation location;
    ElementDispatch dispatch = ElementDispatch::Unknown;
    // The definition whose list this element was appended to, and the
    // threaded form of that list with this element's place in it (null while
    // there is none); kept by PCFA::append and ThreadedCode.
    PCFA *list = nullptr;
    ThreadedCode *code = nullptr;
    qint32 codeIndex = 0;
};

// A place in a code list that branches jump to; running it does nothing.
class PLabel : public pcode
{
public:
    using pcode::pcode;
    void execute(ForthInterpreter &interpreter) override;

    static constexpr qint32 immediateFlag = 2;
    qint32 flags = 0;
};

// A definition: its code list, sealed once complete. Running it runs the
// list with the inner interpreter, keeping its own saved `ip`.
class PCFA : public PLabel
{
public:
    using PLabel::PLabel;
    void execute(ForthInterpreter &interpreter) override;
    ForthCell cfa() override;
    pcode *storeMethod() const override;

    // Links an element after `last`; -270 with the name once sealed. An
    // element that is already in a list (this one or another) makes both
    // lists irregular: they run element by element from then on.
    void append(pcode *element);
    // Appends the exit label (when there is one) and refuses further appends.
    void seal();
    bool isImmediate() const { return (flags & immediateFlag) != 0; }
    void setImmediate(bool immediate);

    qint32 localsCount = 0;
    pcode *first = nullptr;
    pcode *last = nullptr;
    PLabel *exitLabel = nullptr;
    pcode *privateCfa = nullptr;
    pcode *vocabulary = nullptr;
    bool sealed = false;
    // The list as an array for the inner interpreter, made the first time the
    // sealed list runs; `threadingDone` once it was made or refused.
    ThreadedCode *threaded = nullptr;
    bool threadingDone = false;
    // Forgets the threaded form for good: the list may change under it.
    void dropThreaded();
};

// Colon definitions and every built-in word.
class PColonChild : public PCFA
{
public:
    using PCFA::PCFA;
};

// Definitions the interpreter makes for itself and no word list holds by
// their class alone: the installer's constants, value and local accessors.
class PPrivateCFA : public PCFA
{
public:
    using PCFA::PCFA;
};

// Continues at `target`.
class PBranch : public pcode
{
public:
    explicit PBranch(PLabel *target);
    void execute(ForthInterpreter &interpreter) override;
    PLabel *target;
};

// Pops an Integer flag: zero continues at `target`, anything else with the
// next element. Only Integers are flags (-24 for another kind).
class PZBranch : public pcode
{
public:
    explicit PZBranch(PLabel *target);
    void execute(ForthInterpreter &interpreter) override;
    PLabel *target;
};

// Runs a definition as a chain and restores `ip`: every compiled reference to
// a non-immediate word.
class PCall : public pcode
{
public:
    explicit PCall(pcode *target);
    void execute(ForthInterpreter &interpreter) override;
    pcode *target;
};

// Pushes a copy of its cell.
class PLiteralChild : public pcode
{
public:
    explicit PLiteralChild(ForthCell literal);
    void execute(ForthInterpreter &interpreter) override;
    ForthCell literal;
};

// The run-time test of OF: pops the test value and the selector; unequal
// puts the selector back and continues at `target`, equal drops both.
class POfBranch : public pcode
{
public:
    explicit POfBranch(PLabel *target);
    void execute(ForthInterpreter &interpreter) override;
    PLabel *target;
};
