// Quick fixes: the code actions that came with the diagnostics under the
// caret, at a position or in the selection, listed in the code-action popup
// below the text; and the snippet placeholders a completion attaches.

#include "editor/commands/codeeditcodeactionpopup.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"

#include <algorithm>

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
