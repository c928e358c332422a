/*
 * Finds out whether the debugger has an address for a source line and keeps the answer in two flag
 * bits, one for having asked and one for the answer. The dimming function puts that question only
 * for a line marked inactive, and a single yes switches dimming off for the whole editor.
 */
#include "editor/core/codeeditlinecode.h"

#include "editor/core/codeeditpaintstate.h"
#include "editor/core/editordebugger.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "support/gui/guihost.h"
#include "support/path.h"

bool codeEditLineHoldsCode(const Path &documentPath, int lineIndex, CodeEditLine &line)
{
    if (!(line.flags & CodeEditLine::CodeQueried)) {
        GuiHost *host = guiHost();
        EditorDebugger *debugger = host ? editorHost()->editorDebugger() : nullptr;
        // Unanswered for now: no answer is kept, the next paint asks.
        if (debugger && !debugger->answersLinesNow())
            return false;
        bool hasCode = false;
        QString sourceName;
        const Path debugPath = host ? host->debugSourcePath(documentPath, sourceName) : Path();
        // Line indices start at 0 and the debugger counts from 1; an address of all ones means no
        // code.
        if (!debugPath.isEmpty() && debugger)
            hasCode = debugger->addressOfLine(sourceName, debugPath, lineIndex + 1) != ~quint64(0);
        // Set for a no as well, so the line is not asked about again while the bit stands.
        line.flags |= CodeEditLine::CodeQueried;
        line.flags = hasCode ? line.flags | CodeEditLine::HasCode : line.flags & ~quint32(CodeEditLine::HasCode);
    }
    return line.flags & CodeEditLine::HasCode;
}

void codeEditStopDimmingForCode(const Path &documentPath, CodeEditPaintState &paintState, int lineIndex,
                                CodeEditLine &line)
{
    if (!CodeEditPaintState::globalDimming || !paintState.editorDimming
        || !(line.flags & CodeEditLine::InactiveCode))
        return;
    // Without a debugger nothing is asked, so no "no code" answer is cached
    // for the session that comes later.
    if (!guiHost() || !editorHost()->editorDebugger())
        return;
    if (codeEditLineHoldsCode(documentPath, lineIndex, line))
        paintState.editorDimming = false;
}
