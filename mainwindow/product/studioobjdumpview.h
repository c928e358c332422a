#pragma once

// The program-file disassembly views as the main window moves them (Locate
// Disassembly: to the line whose code holds the address) and rebuilds them
// (after builds: when the file's time changed).

#include "debugwindows/filedisassemblycodeedit.h"
#include "mainwindow/studiowindow/studiocommandservices.h"

template <class View>
class StudioFileView : public View, public StudioFileDisassemblyView
{
public:
    using View::View;

    void moveToAddress(SymbolicDebuggerAddress address) override { View::locateAddress(address); }
    void rebuildIfChanged() override { View::refreshMarks(); }
};

using StudioObjdumpView = StudioFileView<ObjdumpDisassemblyCodeEdit>;
using StudioElfDisassemblyView = StudioFileView<ElfDisassemblyCodeEdit>;
using StudioLoadFileView = StudioFileView<LoadFileDisassemblyCodeEdit>;
