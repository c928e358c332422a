// Quick fixes: the code actions that came with the diagnostics under the
// caret, at a position or in the selection, listed in the code-action popup
// below the text; and the snippet placeholders a completion attaches.

#include "editor/commands/codeeditcodeactionpopup.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditnavigationoperations.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/document/codedocument.h"
#include "editor/parsers/codeeditline.h"

#include <algorithm>

void CodeEditNavigationOperations::quickFix(const CodeEditAnnotationPairs &annotations,
                                            const CodeEditBufferPosition &position, bool showPosition)
{
    CodeEditCodeActionPopup *popup = CodeEditCodeActionPopup::instance();
    popup->clear();
    for (const auto &[line, annotation] : annotations) {
        const auto *diagnostic = dynamic_cast<const CodeEditLineDiagnosticAnnotation *>(annotation);
        if (diagnostic && !diagnostic->codeActions.isEmpty())
            popup->addCodeActions(diagnostic->start, line, diagnostic->codeActions, showPosition);
    }
    popup->updateTitle();
    // Just below the line of the position, at its column.
    const CodeEditBufferPosition display =
        m_parts.coordinates.bufferToDisplayPosition({position.line + 1, position.column});
    CodeEditView *view = m_parts.viewState.currentView;
    QWidget &editor = m_parts.widget;
    const int x = int(m_parts.metrics.displayPositionToX(display)) + m_parts.metrics.marginWidth();
    const int y =
        view ? (display.line - view->topLine()) * m_parts.fonts.lineHeight + view->mapTo(&editor, QPoint()).y() : 0;
    popup->adjustSize();
    popup->move(editor.mapToGlobal(QPoint(x, y)));
    // A popup takes the keyboard by itself; activated, it would take the
    // window system's focus too, and leave it to no window when it closes:
    // the keys typed next reached nothing.
    popup->show();
}

void CodeEditNavigationOperations::quickFix(const CodeEditBufferPosition &position)
{
    CodeEditAnnotationPairs list;
    m_parts.document.buffer().annotationsAt(position, list);
    quickFix(list, position, false);
}

void CodeEditNavigationOperations::quickFix()
{
    const CodeEditCaret &caret = m_parts.caret;
    const CodeEditBuffer &buffer = m_parts.document.buffer();
    CodeEditAnnotationPairs list;
    if (!caret.isSelecting()) {
        buffer.annotationsAt(caret.position(), list);
        const bool wholeDocument = list.isEmpty();
        if (wholeDocument)
            buffer.annotationsInRange({{0, 0}, m_parts.selection.endOfDocument()}, false, list);
        quickFix(list, caret.position(), wholeDocument);
        return;
    }
    const CodeEditSelection selection = caret.selection();
    buffer.annotationsInRange(selection, caret.isBlockMode(), list);
    quickFix(list, std::max(selection.first, selection.second), true);
}
