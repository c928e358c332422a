#pragma once

// Whether the debugger knows a line of an editor's file to hold code, cached
// in the line's flags (asked once per line until the flags are reset). The
// painter and the semantic-token walk both ask: code the debugger knows of is
// not inactive, so finding it turns the editor's inactive-code dimming off.

class CodeEditLine;
class Path;
struct CodeEditPaintState;

// `documentPath` is the editor's file.
bool codeEditLineHoldsCode(const Path &documentPath, int lineIndex, CodeEditLine &line);

// Turns the editor's dimming off when `line` is marked inactive but holds
// code; only while dimming is active at all and a debugger is there to ask.
void codeEditStopDimmingForCode(const Path &documentPath, CodeEditPaintState &paintState, int lineIndex,
                                CodeEditLine &line);
