#pragma once

// What a code editor keeps for delimiter matching and painting: the matched
// delimiter pair, the dimming of inactive code, the debugger's current
// statement, the fold under the mouse, the column guides, the painting
// options that have no setting of their own and the editor's own margin
// icons. Part of CodeEdit (`paintState`).

#include "editor/core/codeeditrowrepaint.h"
#include "editor/document/codeeditposition.h"

#include <QColor>
#include <QList>

#include <memory>

class CodeEditPixmaps;

// The pair of delimiters the views mark. `first` never comes after
// `second`; the display positions are those of each delimiter and of the
// column after it.
struct CodeEditDelimiterMatch
{
    QColor connectorColor;
    CodeEditBufferPosition first{-1, -1};
    CodeEditBufferPosition second{-1, -1};
    CodeEditBufferPosition firstStart{-1, -1};
    CodeEditBufferPosition firstEnd{-1, -1};
    CodeEditBufferPosition secondStart{-1, -1};
    CodeEditBufferPosition secondEnd{-1, -1};
};

struct CodeEditPaintState
{
    CodeEditPaintState();
    ~CodeEditPaintState();

    CodeEditDelimiterMatch match;
    // Inactive code is dimmed only while both are set; the editor's flag
    // goes off when the debugger finds code on an inactive line.
    bool editorDimming = true;
    static bool globalDimming;
    int currentStatementLine = -1;
    // The fold under the mouse: its lines and view (-1 none).
    int highlightedFoldFirst = -1;
    int highlightedFoldLast = -1;
    int highlightedFoldView = -1;
    QList<int> columnGuides;
    bool dropCaret = false;
    // Line fills with an icon gutter (0 none).
    int bookmarkLineHighlight = 0;
    int breakpointLineHighlight = 0;
    bool showInlineDiagnostics = true;
    // Set by the smart-indent check of the fold refresh.
    bool reindent = false;
    // The editor's own icons while it keeps its own text size.
    std::unique_ptr<CodeEditPixmaps> ownPixmaps;
    quint64 ownPixmapsScheme = 0;
    // How often the last paint of a view painted its rows (1, or 2 when the
    // dimming went off on the way).
    int rowPasses = 0;
    // The rows the open edit bracket changed, repainted alone at its end.
    CodeEditRowRepaint rowRepaint;
};
