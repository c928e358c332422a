#pragma once

#include "support/bookmark.h"
#include "widgets/textlog/textlogwidgetline.h"

// The margin icon of a diagnostic kind as the code editor draws it (8 error,
// 9 warning, 10 note, 18 command): the console host's, else one drawn by the
// icon library. Null for other kinds. Never to be deleted.
const QPixmap *diagnosticMarginPixmap(int kind);

// One line of the build log's text page: the line's kind, the build slot
// (building thread) that wrote it, its arrival number and, for output
// lines, the diagnostic found in it.
class DiagnosticTextLogLine : public TextLogWidgetLine
{
public:
    enum LineType {
        LineTypeNone = 0,       // never set
        LineTypeCommand = 1,    // a tool's command line
        LineTypeOutput = 2,     // output or a message, with its diagnostic
        LineTypeAlwaysShown = 3 // never filtered out, never counted
    };
    // The margin icon kinds of the code editor.
    enum MarginKind { ErrorMargin = 8, WarningMargin = 9, NoteMargin = 10, CommandMargin = 18 };

    DiagnosticTextLogLine(const QString &text, TextLogStyle style) : TextLogWidgetLine(text, style) {}

    // Output lines by severity, command lines by their kind.
    const QPixmap *icon() const override;
    // Errors and warnings, each while its scroll-bar setting is on, in the
    // colour scheme's "error" or "warning" colour.
    QColor markerColor() const override;

    bool hasDiagnostic() const { return !diagnostic.url().isEmpty(); }
    // The margin kind of the line's icon, or 0 for none.
    int marginKind() const;
    // An output line whose diagnostic is an error or fatal error.
    bool isError() const;
    bool isWarning() const;

    // The number of lines the log held when this line got its text (its
    // position then, from 1), plus the lines removed from the log before
    // that, so that it grows with every line; -1 before.
    int sequence = -1;
    // The build slot whose output this is; -1 or 0 for none.
    int buildIndex = -1;
    int lineType = LineTypeNone;
    // Empty url: the line has no diagnostic. The severity is the kind.
    Bookmark diagnostic;
    // In the log's building-thread order (kept by the log).
    bool inLineOrder = false;
};
