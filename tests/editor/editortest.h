#pragma once

// Fixtures of the editor tests: documents made from lines with fold marks
// and levels, without a colouring parser, and diagnostics on lines.

#include "editor/commands/codeeditviewsplitter.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "tests/codeeditinspector.h"

#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QString>
#include <QStringList>

#include <vector>

namespace editortest {

// One line of a fixture: its fold level, and whether it starts a fold.
struct FoldLine
{
    int level = 0;
    bool start = false;
};

// Levels as a text, one character a line: a digit is the line's level, a
// letter 'a' to 'j' a fold-start line of level 0 to 9 ("0a11a220").
inline std::vector<FoldLine> foldLines(const QString &levels)
{
    std::vector<FoldLine> lines;
    for (const QChar character : levels) {
        if (character.isDigit())
            lines.push_back({character.digitValue(), false});
        else
            lines.push_back({character.unicode() - 'a', true});
    }
    return lines;
}

// Gives the editor one line a fixture entry ("line 0", "line 1", ...) with
// the levels and fold marks of the text.
inline void setFoldedDocument(CodeEdit &editor, const QString &levels)
{
    const std::vector<FoldLine> folds = foldLines(levels);
    QStringList texts;
    for (std::size_t index = 0; index < folds.size(); ++index)
        texts.append(QStringLiteral("line %1").arg(index));
    inspect(editor).buffer().setLines(texts);
    int index = 0;
    for (const auto &line : inspect(editor).buffer().lines) {
        line->foldLevel = folds[std::size_t(index)].level;
        if (folds[std::size_t(index)].start)
            line->flags |= CodeEditLine::FoldStart;
        ++index;
    }
}

// Adds a diagnostic of the severity (0 error, 1 warning, 2 other) over the
// columns, with its level bit on the line.
inline void addDiagnostic(CodeEditLine *line, int start, int length, int severity, const QString &message)
{
    if (!line->annotations)
        line->annotations = std::make_unique<CodeEditLineAnnotations>();
    auto diagnostic = std::make_unique<CodeEditLineDiagnosticAnnotation>();
    diagnostic->start = start;
    diagnostic->length = length;
    diagnostic->severity = severity;
    diagnostic->message = message;
    line->annotations->items.push_back(std::move(diagnostic));
    line->flags |= 0x1000000u << severity;
}

inline QStringList lineTexts(const CodeEdit &editor)
{
    QStringList texts;
    for (const auto &line : inspect(editor).buffer().lines)
        texts.append(line->text);
    return texts;
}

inline QList<int> collapsedList(const CodeEdit &editor, int view)
{
    const std::vector<int> &folds = inspect(editor).buffer().collapsed[std::size_t(view)];
    return QList<int>(folds.begin(), folds.end());
}

inline void setCollapsed(CodeEdit &editor, int view, const QList<int> &lines)
{
    inspect(editor).buffer().collapsed[std::size_t(view)] = std::vector<int>(lines.begin(), lines.end());
}

// Presses the split handle and drags it to a global y, as a user does; the
// release follows unless the drag is to go on.
inline void dragHandle(CodeEditViewSplitterHandle *handle, int globalY, bool release = true)
{
    const QPointF local(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, local, handle->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    const QPointF global(handle->mapToGlobal(local).x(), globalY);
    QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    if (!release)
        return;
    QMouseEvent up(QEvent::MouseButtonRelease, handle->mapFromGlobal(global), global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(handle, &up);
}

// Shows the editor with exactly `rows` visible rows in its current view (no
// horizontal scroll bar), so scrolling rules can be checked row by row.
inline bool showWithRows(CodeEdit &editor, int rows, int width = 400)
{
    inspect(editor).fields().options.horizontalScrollBar = false;
    editor.resize(width, rows * std::max(1, inspect(editor).fields().lineHeight) + 8);
    editor.show();
    for (int attempt = 0; attempt < 4 && inspect(editor).fields().currentView->visibleRows() != rows; ++attempt) {
        editor.resize(width, editor.height()
                                 + (rows - inspect(editor).fields().currentView->visibleRows())
                                       * inspect(editor).fields().lineHeight);
        QApplication::processEvents();
        inspect(editor).fields().currentView->updateVisibleArea();
    }
    return inspect(editor).fields().currentView->visibleRows() == rows;
}

// The lines whose flag word carries the bookmark bit.
inline QList<int> bookmarkedLines(const CodeEdit &editor)
{
    QList<int> lines;
    for (int line = 0; line < inspect(editor).buffer().lineCount(); ++line) {
        if (inspect(editor).buffer().lineFlags(line) & CodeEditLine::Bookmarked)
            lines.append(line);
    }
    return lines;
}

inline QStringList numberedTexts(int count)
{
    QStringList texts;
    for (int index = 0; index < count; ++index)
        texts.append(QStringLiteral("line %1").arg(index));
    return texts;
}

} // namespace editortest

Q_DECLARE_METATYPE(CodeEditBufferPosition)
Q_DECLARE_METATYPE(CodeEditSelection)
