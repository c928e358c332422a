// Quick fixes: the code actions that came with the diagnostics under the
// caret, at a position or in the selection, listed in the code-action popup
// below the text; and the snippet placeholders a completion attaches.

#include "editor/commands/codeeditcodeactionpopup.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditbuffer.h"
#include "editor/parsers/codeeditline.h"

#include <algorithm>

namespace {

using Pairs = QList<QPair<int, const CodeEditLineAnnotation *>>;

template<class Test>
void collectLine(const CodeEditLine *line, int index, Test test, Pairs &list)
{
    if (!line || !line->annotations)
        return;
    for (const auto &annotation : line->annotations->items)
        if (test(*annotation))
            list.append({index, annotation.get()});
}

} // namespace

void CodeEditBuffer::annotationsAt(const CodeEditBufferPosition &position, Pairs &list) const
{
    const int column = position.column;
    collectLine(lineAt(position.line), position.line,
                [column](const CodeEditLineAnnotation &item) { return item.covers(column); }, list);
}

void CodeEditBuffer::annotationsInRange(const CodeEditSelection &selection, bool block, Pairs &list) const
{
    const CodeEditBufferPosition start = std::min(selection.first, selection.second);
    const CodeEditBufferPosition end = std::max(selection.first, selection.second);
    auto columns = [&start, &end](const CodeEditLineAnnotation &item) {
        return item.start <= end.column && item.start + item.length > start.column;
    };
    if (start.line == end.line || block) {
        for (int index = std::max(0, start.line); index <= end.line && index < lineCount(); ++index)
            collectLine(lineAt(index), index, columns, list);
        return;
    }
    collectLine(lineAt(start.line), start.line,
                [&start](const CodeEditLineAnnotation &item) { return item.start + item.length > start.column; },
                list);
    for (int index = std::max(0, start.line + 1); index < end.line && index < lineCount(); ++index)
        collectLine(lineAt(index), index, [](const CodeEditLineAnnotation &) { return true; }, list);
    collectLine(lineAt(end.line), end.line,
                [&end](const CodeEditLineAnnotation &item) {
                    return item.start <= end.column && item.start + item.length > 0;
                },
                list);
}

void CodeEditNavigationOperations::attachSnippetAnnotations(CodeEditLine *line, CodeEditLineAnnotationList annotations)
{
    if (!line)
        return;
    m_editor.fields.snippetLine = line;
    for (auto &annotation : annotations)
        line->addAnnotation(std::move(annotation));
}

void CodeEditNavigationOperations::quickFix(const CodeEditAnnotationPairs &annotations,
                                            const CodeEditBufferPosition &position, bool showPosition)
{
    CodeEdit &editor = m_editor;
    CodeEditCodeActionPopup *popup = CodeEditCodeActionPopup::instance();
    popup->clear();
    for (const auto &[line, annotation] : annotations) {
        const auto *diagnostic = dynamic_cast<const CodeEditLineDiagnosticAnnotation *>(annotation);
        if (diagnostic && !diagnostic->codeActions.isEmpty())
            popup->addCodeActions(diagnostic->start, line, diagnostic->codeActions, showPosition);
    }
    popup->updateTitle();
    // Just below the line of the position, at its column.
    const CodeEditBufferPosition display = editor.coordinates.bufferToDisplayPosition({position.line + 1, position.column});
    CodeEditView *view = editor.fields.currentView;
    const int x = int(editor.metrics.displayPositionToX(display)) + editor.metrics.marginWidth();
    const int y = view ? (display.line - view->topLine()) * editor.fields.lineHeight + view->mapTo(&editor, QPoint()).y() : 0;
    popup->adjustSize();
    popup->move(editor.mapToGlobal(QPoint(x, y)));
    popup->show();
    popup->activateWindow();
}

void CodeEditNavigationOperations::quickFix(const CodeEditBufferPosition &position)
{
    CodeEditAnnotationPairs list;
    m_editor.buffer.annotationsAt(position, list);
    quickFix(list, position, false);
}

void CodeEditNavigationOperations::quickFix()
{
    CodeEdit &editor = m_editor;
    CodeEditAnnotationPairs list;
    if (!editor.isSelecting()) {
        editor.buffer.annotationsAt(editor.fields.caret, list);
        const bool wholeDocument = list.isEmpty();
        if (wholeDocument)
            editor.buffer.annotationsInRange({{0, 0}, editor.endOfDocument()}, false, list);
        quickFix(list, editor.fields.caret, wholeDocument);
        return;
    }
    const CodeEditSelection selection{editor.fields.selectionAnchor, editor.fields.selectionEnd};
    editor.buffer.annotationsInRange(selection, editor.fields.selectionMode == 1, list);
    quickFix(list, std::max(selection.first, selection.second), true);
}
