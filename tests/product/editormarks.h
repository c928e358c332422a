#pragma once

// What a code editor of a debugging window draws at a line, read from its
// picture: the execution mark (the row's fill in the colour scheme's
// execution colours, the yellow arrow in the icon gutter) and the
// breakpoint disc (the scheme's breakpoint colour in the gutter).

#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/commands/codeeditview.h"
#include "tests/codeeditinspector.h"
#include "tests/pixels.h"

#include <QImage>

namespace editormarks {

// The row of the line (from 1) in the editor's picture; empty when the
// line is not in view.
inline QRect rowOf(CodeEdit *editor, int line)
{
    const int height = inspect(editor).fields().lineHeight;
    const int row = line - 1 - editor->topLine();
    QWidget *view = editor->view(0);
    if (!view || row < 0 || (row + 1) * height > view->height())
        return QRect();
    return QRect(view->mapTo(editor, QPoint(0, row * height)), QSize(view->width(), height));
}

// The icon gutter of the line's row.
inline QRect gutterOf(CodeEdit *editor, const QRect &row)
{
    return QRect(row.topLeft(), QSize(inspect(editor).fields().iconGutterWidth, row.height()));
}

// Whether the line's row is filled in an execution colour right of the
// margin and the gutter holds the arrow.
inline bool showsExecutionMark(CodeEdit *editor, int line)
{
    const QRect row = rowOf(editor, line);
    if (row.isEmpty())
        return false;
    const QImage picture = editor->grab().toImage();
    const ColorScheme &scheme = ColorSchemes::instance().currentScheme();
    const QColor focused = scheme.entries[20].color;
    const QColor unfocused = scheme.entries[21].color;
    const QRect text(row.left() + inspect(editor).metrics().marginWidth(), row.top(), 40, row.height());
    const int tinted = pixels::count(picture, text, [&](QRgb c) { return c == focused.rgb() || c == unfocused.rgb(); });
    const int arrow = pixels::count(picture, gutterOf(editor, row), [](QRgb c) {
        return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) < 60;
    });
    return tinted > text.width() * text.height() / 2 && arrow > 4;
}

// Whether the line's gutter holds the breakpoint disc.
inline bool showsBreakpointMark(CodeEdit *editor, int line)
{
    const QRect row = rowOf(editor, line);
    if (row.isEmpty())
        return false;
    // The editor's disc: the scheme's breakpoint colour, else a red.
    const QColor scheme = ColorSchemes::instance().currentScheme().entries[38].color;
    const QColor disc = scheme.isValid() ? scheme : QColor(200, 0, 0);
    return pixels::count(editor->grab().toImage(), gutterOf(editor, row), [&](QRgb c) { return c == disc.rgb(); }) > 4;
}

} // namespace editormarks
