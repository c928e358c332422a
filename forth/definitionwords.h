#pragma once

#include "forth/forthinstaller.h"
#include "forth/forthstack.h"
#include "forth/forthword.h"

class PMemory;

// The words that make new words (":", ";", ":NONAME", CREATE, DOES>,
// VARIABLE, CONSTANT, VALUE, TO, IMMEDIATE, RECURSE) and the words that
// switch between interpreting and compiling or handle execution tokens.
// A finished definition stays current after ";" so that IMMEDIATE reaches
// it; CREATE leaves its word open so that DOES> can attach code to it.

// A definition made by :NONAME: never entered into a word list; ";" pushes
// its execution token instead.
class PColonNonameChild : public PCFA
{
public:
    using PCFA::PCFA;
};

// The code after DOES>, which every word made by the defining word calls
// after pushing the address of its own region.
class PDoesChild : public PCFA
{
public:
    using PCFA::PCFA;
};

// Pushes a copy of the cell it was made with.
class PConstantChild : public PCFA
{
public:
    PConstantChild(QString name, ForthCell value);
    void execute(ForthInterpreter &interpreter) override;
    ForthCell value;
};

// Pushes a copy of the cell its one-cell region holds now; TO stores through
// its store method.
class PValueChild : public PCFA
{
public:
    PValueChild(QString name, PMemory *region);
    void execute(ForthInterpreter &interpreter) override;
    PMemory *region;
};

// Runs an immediate target at once; otherwise compiles a call of it into the
// definition current when this element runs (DOES> and POSTPONE).
class PPostponeRun : public pcode
{
public:
    explicit PPostponeRun(PCFA *target);
    void execute(ForthInterpreter &interpreter) override;
    PCFA *target;
};

// Marks the item that ":" and ":NONAME" leave for ";".
class CSColonSys : public CSEntry
{
};

FORTH_DECLARE_WORD(PColon)
FORTH_DECLARE_WORD(PSemicolon)
FORTH_DECLARE_WORD(PColonNoName)
FORTH_DECLARE_WORD(PCreate)
FORTH_DECLARE_WORD(PDoes)
FORTH_DECLARE_WORD(PVariable)
FORTH_DECLARE_WORD(PConstant)
FORTH_DECLARE_WORD(PValue)
FORTH_DECLARE_WORD(PTo)
FORTH_DECLARE_WORD(PImmediate)
FORTH_DECLARE_WORD(PRecurse)

FORTH_DECLARE_WORD(PState)
FORTH_DECLARE_WORD(PLeftBracket)
FORTH_DECLARE_WORD(PRightBracket)
FORTH_DECLARE_WORD(PTick)
FORTH_DECLARE_WORD(PBracketTick)
FORTH_DECLARE_WORD(PExecute)
FORTH_DECLARE_WORD(PToBody)
FORTH_DECLARE_WORD(PPostpone)
FORTH_DECLARE_WORD(PBracketCompile)
FORTH_DECLARE_WORD(PCompileComma)
FORTH_DECLARE_WORD(PLiteral)
