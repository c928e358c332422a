#pragma once

#include "forth/forthinstaller.h"
#include "forth/forthword.h"

// The file-access words over the interpreter's file table. An identifier is
// the position of its file in the table; an I/O result is 0, the host's
// error number, or -1 for an identifier or access method that is no good.
// A closed file keeps its identifier, but no word uses the closed file:
// CLOSE-FILE and FILE-POSITION answer -1 for it and INCLUDE-FILE skips it.
// INCLUDE takes the file name with its case kept.

FORTH_DECLARE_WORD(FRO)
FORTH_DECLARE_WORD(FWO)
FORTH_DECLARE_WORD(FRW)
FORTH_DECLARE_WORD(FBin)
FORTH_DECLARE_WORD(FOpenFile)
FORTH_DECLARE_WORD(FCreateFile)
FORTH_DECLARE_WORD(FCloseFile)
FORTH_DECLARE_WORD(FDeleteFile)
FORTH_DECLARE_WORD(FFilePosition)
FORTH_DECLARE_WORD(FIncludeFile)
FORTH_DECLARE_WORD(FIncluded)
FORTH_DECLARE_WORD(FInclude)
// Pops one integer and does nothing else.
FORTH_DECLARE_WORD(FRepositionFile)

// Installed without a run-time action: the stacks and files stay as they are.
class FInertFileWord : public pcode
{
public:
    void execute(ForthInterpreter &interpreter) override;
};

class FReadFile : public FInertFileWord
{
};

class FReadLine : public FInertFileWord
{
};

class FWriteFile : public FInertFileWord
{
};

class FWriteLine : public FInertFileWord
{
};

class FResizeFile : public FInertFileWord
{
};
