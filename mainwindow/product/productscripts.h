#pragma once

// Registers the product's script system and script host classes with the
// main window's later objects ("StudioScriptSystem", "BuiltinScript",
// "DebugScriptObjectClass", "QNSysESClass", "BinaryFileESClass",
// "BuildESClass", "ElfFileESClass"), before the window is made: the window
// asks for them by name while it is built, each made with the window as its
// parent.
void registerProductScripts();
