#pragma once

#include "forth/forthinstaller.h"
#include "forth/forthinterpreter.h"
#include "forth/forthstack.h"
#include "forth/forthword.h"

// The compiling words of branches and counted loops. Each is immediate and
// works on the open current definition: it appends run-time elements and
// pairs with its partner word through items on the control-flow stack. A
// popped item of the wrong class is lost and the word throws -22 naming the
// partner it missed.

// The target of a forward branch not yet placed (IF, AHEAD, ELSE, WHILE).
class CSOrig : public CSEntry
{
public:
    explicit CSOrig(PLabel *label)
        : label(label)
    {
    }
    PLabel *label;
};

// The target of a backward branch, already placed (BEGIN).
class CSDest : public CSEntry
{
public:
    explicit CSDest(PLabel *label)
        : label(label)
    {
    }
    PLabel *label;
};

// The end of a CASE structure.
class CSCaseSys : public CSEntry
{
public:
    explicit CSCaseSys(PLabel *end)
        : end(end)
    {
    }
    PLabel *end;
};

// A counted loop: `start` is placed after the loop-start element, `end`
// after the loop-end element.
class CSDoSys : public CSEntry
{
public:
    CSDoSys(PLabel *end, PLabel *start)
        : end(end)
        , start(start)
    {
    }
    PLabel *end;
    PLabel *start;
};

FORTH_DECLARE_WORD(PIf)
FORTH_DECLARE_WORD(PAhead)
FORTH_DECLARE_WORD(PElse)
FORTH_DECLARE_WORD(PThen)
FORTH_DECLARE_WORD(PBegin)
FORTH_DECLARE_WORD(PUntil)
FORTH_DECLARE_WORD(PAgain)
FORTH_DECLARE_WORD(PWhile)
FORTH_DECLARE_WORD(PRepeat)
FORTH_DECLARE_WORD(PCase)
FORTH_DECLARE_WORD(POf)
FORTH_DECLARE_WORD(PEndOf)
FORTH_DECLARE_WORD(PEndCase)
FORTH_DECLARE_WORD(PExit)

FORTH_DECLARE_WORD(PDo)
FORTH_DECLARE_WORD(PQuestionDo)
FORTH_DECLARE_WORD(PLoop)
FORTH_DECLARE_WORD(PPlusLoop)
FORTH_DECLARE_WORD(PI)
FORTH_DECLARE_WORD(PJ)
FORTH_DECLARE_WORD(PLeave)

// Run-time elements of counted loops; each knows its loop's labels.
class PLoopElement : public pcode
{
public:
    explicit PLoopElement(CSDoSys *loop)
        : loop(loop)
    {
    }
    CSDoSys *loop;
};

// Pops the index, then the limit (Integers) and pushes a loop frame.
class PDoRun : public PLoopElement
{
public:
    using PLoopElement::PLoopElement;
    void execute(ForthInterpreter &interpreter) override;

protected:
    LoopFrame popFrame(ForthInterpreter &interpreter) const;
};

// As PDoRun, but skips the loop when index and limit are equal.
class PQuestionDoRun : public PDoRun
{
public:
    using PDoRun::PDoRun;
    void execute(ForthInterpreter &interpreter) override;
};

class PLoopRun : public PLoopElement
{
public:
    using PLoopElement::PLoopElement;
    void execute(ForthInterpreter &interpreter) override;
};

class PPlusLoopRun : public PLoopElement
{
public:
    using PLoopElement::PLoopElement;
    void execute(ForthInterpreter &interpreter) override;
};

// Drops the top loop frame and continues after its loop.
class PLeaveRun : public PLoopElement
{
public:
    using PLoopElement::PLoopElement;
    void execute(ForthInterpreter &interpreter) override;
};

FORTH_DECLARE_WORD(PIRun)
FORTH_DECLARE_WORD(PJRun)
