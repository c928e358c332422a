#pragma once

// The objdump view of a program file as the main window's Locate
// Disassembly moves it: to the line whose code holds the address.

#include "debugwindows/filedisassemblycodeedit.h"
#include "mainwindow/studiowindow/studiocommandservices.h"

class StudioObjdumpView : public ObjdumpDisassemblyCodeEdit, public StudioFileDisassemblyView
{
public:
    using ObjdumpDisassemblyCodeEdit::ObjdumpDisassemblyCodeEdit;

    void moveToAddress(SymbolicDebuggerAddress address) override { locateAddress(address); }
};
