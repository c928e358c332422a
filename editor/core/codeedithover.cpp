// The hover tool tip of the code editor (the server's hover text joined with
// the diagnostics and links of the spot), the buffer position under a point
// and the mouse cursor's shape.

#include "editor/commands/codeedittooltip.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditline.h"
#include "languageserver/position.h"
#include "languageserver/server.h"
#include "support/gui/guihost.h"
#include "support/json.h"
#include "support/markdown.h"

#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// The limit counts UTF-16 units, as QString does: those of the generated rich text for Markdown,
// those of the raw text for any other kind.
constexpr int HoverTextLimit = 4096;

// An unlisted severity gives an empty name, which leaves only the colon in front of the message.
QString levelName(int level)
{
    switch (level) {
    case 0: return QStringLiteral("Error");
    case 1: return QStringLiteral("Warning");
    case 2: return QStringLiteral("Suggestion");
    default: return QString();
    }
}

// The server's hover text as rich text: Markdown without its raw HTML, any
// other kind escaped; cut after 4096 characters.
QString hoverText(const JSON::Value &contents)
{
    const QString &kind = contents.stringAt(QStringLiteral("kind"));
    const QString &value = contents.stringAt(QStringLiteral("value"));
    QString text;
    if (kind == QLatin1String("markdown")) {
        text = markdownToHtml(value, MarkdownNoRawHtml);
        if (text.size() > HoverTextLimit)
            text = text.left(HoverTextLimit) + QStringLiteral("...");
        return text;
    }
    // The cut comes before the escaping, so an escaped character is never split; the returned text
    // may therefore be longer than the limit.
    if (value.size() > HoverTextLimit)
        return value.left(HoverTextLimit).toHtmlEscaped() + QStringLiteral("...");
    return value.toHtmlEscaped();
}

} // namespace

// Joins the text in a fixed order: the server's answer, the annotations in their stored order, one
// link for quick fixes. `result` is null when no server was asked (`toolTipEvent`); the
// annotations alone then make the tip.
void CodeEditLanguageServerOperations::showHoverToolTip(const CodeEditBufferPosition &position, const QPoint &point,
                                                        QWidget *view, const JSON::Value *result)
{
    // The span is half-open and starts as the one column under the mouse; each source can only
    // widen it. At column 10, a server range of 8 to 14 and a diagnostic starting at 12 with
    // length 6 give 8 to 18.
    int spanStart = position.column;
    int spanEnd = position.column + 1;
    QString text;
    const JSON::Value *contents = result ? result->member(QStringLiteral("contents")) : nullptr;
    if (contents && contents->isObject()) {
        LanguageServer::Range range;
        if (const JSON::Value *member = result->member(QStringLiteral("range")))
            LanguageServer::readRange(*member, range);
        // A range over several lines does not widen the span, which holds columns of a single
        // line; the server's text is used all the same.
        if (range.start.line == range.end.line) {
            spanStart = std::min(spanStart, range.start.character);
            spanEnd = std::max(spanEnd, range.end.character);
        }
        text = hoverText(*contents);
    }
    bool quickFixes = false;
    if (const CodeEditLine *line = m_buffer.lineAt(position.line); line && line->annotations) {
        for (const auto &annotation : line->annotations->items) {
            if (!annotation->covers(position.column))
                continue;
            // The kind decides which class the annotation is cast to, without a check at run time,
            // so kind and class must agree. Kinds other than 4 and 0 add no text and do not widen
            // the span either.
            if (annotation->kind == 4) {
                const auto &link = static_cast<const CodeEditLineLinkAnnotation &>(*annotation);
                text += QStringLiteral("<p>") + link.url.toString().toHtmlEscaped()
                    + QStringLiteral("<br/>Ctrl + click to follow link</p>");
            } else if (annotation->kind == 0) {
                const auto &diagnostic = static_cast<const CodeEditLineDiagnosticAnnotation &>(*annotation);
                text += QStringLiteral("<p><nobr><b>") + levelName(diagnostic.severity) + QStringLiteral(":</b> ")
                    + diagnostic.message.toHtmlEscaped() + QStringLiteral("</nobr></p>");
                // Only a flag is set here, so several diagnostics with code actions still share
                // one link at the end of the tip.
                quickFixes |= !diagnostic.codeActions.isEmpty();
            } else {
                continue;
            }
            spanStart = std::min(spanStart, annotation->start);
            spanEnd = std::max(spanEnd, annotation->start + annotation->length);
        }
    }
    if (quickFixes)
        text += QStringLiteral("<p><a href='quickfix'>Quick Fix</a></p>");
    if (text.isEmpty() || !view)
        return;
    // The server's range may name any column: the span stays on the line.
    const CodeEditLine *line = m_buffer.lineAt(position.line);
    // At least the hovered column fits, even past the end of the text: on a line of 5 characters
    // hovered at column 8 the limit is 9, and the span 8 to 9 remains.
    const int limit = std::max(position.column + 1, line ? int(line->text.size()) : 0);
    spanStart = std::clamp(spanStart, 0, limit);
    // The start must be clamped first: it is the lower bound here, and `std::clamp` needs that
    // bound to be no greater than `limit`.
    spanEnd = std::clamp(spanEnd, spanStart, limit);
    const CodeEditBufferPosition first = m_coordinates.bufferToDisplayPosition({position.line, spanStart});
    const CodeEditBufferPosition last = m_coordinates.bufferToDisplayPosition({position.line, spanEnd});
    const int row = first.line;
    const int margin = m_metrics.marginWidth();
    const int left = int(m_metrics.displayPositionToX(first)) + margin;
    // One less, because a QRect made from two corner points includes both of them. The bottom
    // follows the same rule: a top of 32 with a line height of 16 ends at 47.
    const int right = int(m_metrics.displayPositionToX(last)) + margin - 1;
    // The row is counted from the view's first visible one, then moved by the view's place in the
    // host widget, as `hot` is in the host's coordinates.
    const int top = m_viewState.currentView ? (row - m_viewState.currentView->topLine()) * m_fonts.lineHeight
                                             + m_viewState.currentView->mapTo(&m_host.widget(), QPoint()).y()
                                       : 0;
    const QRect hot(QPoint(left, top), QPoint(right, top + m_fonts.lineHeight - 1));
    // The tip is asked for one line height below the mouse, which leaves the hovered text
    // readable.
    const QPoint global = view->mapToGlobal(point + QPoint(0, m_fonts.lineHeight));
    m_host.showTip(global, text, view, hot, position);
}

// The row comes from y alone. The column is first a display column, by plain division on a line of
// uniform width and by measuring on any other, and is turned into a buffer column only at the end,
// where `exact` is handed on.
CodeEditBufferPosition CodeEditLanguageServerOperations::positionAtPoint(const QPoint &point, int topLine,
                                                                         int leftColumn, bool exact)
{
    // Never below 1, as it is divided by; the space width gets a fallback for the same reason.
    const int height = std::max(1, m_fonts.lineHeight);
    const int y = point.y() < 0 ? point.y() - 16 : point.y();
    const int row = topLine + y / height;
    const int lineIndex = m_coordinates.visibleLineToLine(row);
    CodeEditLine *line = m_buffer.lineAt(lineIndex);
    const double characterWidth = m_fonts.spaceWidth > 0 ? m_fonts.spaceWidth : 1.0;
    const double x = point.x() - m_metrics.marginWidth();
    int displayColumn = 0;
    // A row without a line has nothing to measure, so it is treated as uniform.
    if (!line || m_metrics.isUniformWidthLine(line)) {
        // Adding half a width picks the column boundary nearest to x. With a width of 8, x = 20
        // gives 23 / 8, cut to column 2, and x = 21 gives 24 / 8, column 3.
        displayColumn = int(std::trunc((x + characterWidth / 2 - 1) / characterWidth)) + leftColumn;
    } else {
        const int length =
            int(m_metrics.displayText(line, m_settings.options.tabSize, m_settings.options.viewWhiteSpace).size());
        // The first column whose middle is right of x: the middles rise
        // with the column, so halving the range finds it in a few measures
        // instead of one per column. The view's left column counts spaces,
        // not characters: the columns around x are those between the points
        // of a long line kept either side of it (all columns on another).
        const double lineX = x + leftColumn * m_fonts.spaceWidth;
        auto [low, high] = m_metrics.columnsAcross(line, lineX, lineX);
        // Both ends are held to the text's length and `low` to `high`, so the search measures
        // existing columns only.
        high = std::min(high, length);
        low = std::min(low, high);
        // Columns below `low` have their middle at or left of x, those from `high` on right of it.
        // With characters 10, 6 and 10 wide and x = 14, column 1 (middle 13) raises `low` to 2 and
        // column 2 (middle 21) lowers `high` to 2, which is the result.
        while (low < high) {
            const int column = low + (high - low) / 2;
            double width = characterWidth;
            const double start = m_metrics.textWidth(line, column, &width, leftColumn);
            if (x < start + width / 2)
                high = column;
            else
                low = column + 1;
        }
        // Reaching the length means x lies right of the last character's middle; -1 marks that
        // case for the step below.
        displayColumn = low < length ? low : -1;
        if (displayColumn < 0) {
            const double end = m_metrics.textWidth(line, length, nullptr, leftColumn);
            // Past the end, columns are counted in space widths: a length of 20 ending at 160 with
            // a width of 8 puts x = 180 at column 22. The maximum keeps a point between the last
            // middle and the end at the length itself.
            displayColumn = length + std::max(0, int(std::trunc((x - end) / characterWidth)));
        }
    }
    if (!line)
        return {lineIndex, displayColumn};
    return {lineIndex, m_coordinates.unexpandedColumn(line, displayColumn, exact)};
}

// The tests run in order of precedence: outside the text area, over a selection that can be
// dragged, over a symbol. The selection comes before the symbol, and both give way to the margin's
// arrow.
void CodeEditLanguageServerOperations::updateMouseCursor(Qt::KeyboardModifiers modifiers)
{
    if (!m_viewState.currentView)
        return;
    const QPoint mouse = m_serverState.mousePosition;
    // The stored mouse position is in the host widget's coordinates, while `positionAtPoint`
    // expects the view's.
    const QPoint inView = mouse - m_viewState.currentView->mapTo(&m_host.widget(), QPoint());
    // Kept as a call so that the position, which may need measuring, is worked out only once the
    // cheap conditions have passed.
    auto positionUnderMouse = [&](bool exact) {
        return positionAtPoint(inView, m_viewState.currentView->topLine(), m_viewState.currentView->leftColumn(),
                               exact);
    };
    auto overSelection = [&] {
        if (!codeEditShared().dragDropEditing || !m_host.isSelecting() || m_pointerState.mouseMode != 0)
            return false;
        const CodeEditBufferPosition at = positionUnderMouse(false);
        // The anchor may lie after the selection's end, hence the minimum and maximum. The
        // position just after the selection no longer counts as over it.
        return std::min(m_caret.selectionAnchor(), m_caret.selectionEnd()) <= at
               && at < std::max(m_caret.selectionAnchor(), m_caret.selectionEnd());
    };
    // A symbol coloured by the server or a link: Control and a click follow it.
    auto overSymbol = [&] {
        // The modifiers are compared as a whole: Control together with Shift does not count.
        if (modifiers != Qt::ControlModifier || m_host.isSelecting())
            return false;
        const CodeEditBufferPosition at = positionUnderMouse(true);
        const CodeEditLine *line = m_buffer.lineAt(at.line);
        if (!line || at.column < 0)
            return false;
        static constexpr int kinds[] = {3, 4, 5};
        return std::any_of(std::begin(kinds), std::end(kinds),
                           [&](int kind) { return line->annotationCovering(kind, at.column) != nullptr; });
    };
    Qt::CursorShape shape = m_settings.options.ibeamCursor ? Qt::IBeamCursor : Qt::ArrowCursor;
    if (mouse.x() < m_metrics.marginWidth() || mouse.x() >= m_host.widget().width() || mouse.y() < 0
        || mouse.y() >= m_host.widget().height())
        shape = Qt::ArrowCursor;
    else if (overSelection())
        shape = Qt::ArrowCursor;
    else if (overSymbol())
        shape = Qt::PointingHandCursor;
    m_viewState.currentView->setCursor(shape);
}

// True means that the event is dealt with, even where no tip appears; false leaves it to the
// caller.
bool CodeEditLanguageServerOperations::toolTipEvent(QHelpEvent *event, QWidget *view)
{
    // The margins' tips and, while debugging, the data tip.
    if (m_host.viewTipEvent(event, view))
        return true;
    GuiHost *host = guiHost();
    const bool debugging = host && (host->isDebugging() || host->mainWindowState() == 2 || host->mainWindowState() == 3);
    if (event->pos().x() < m_metrics.marginWidth() || debugging || m_host.isSelecting() || !m_viewState.currentView)
        return false;
    // With a tip already up, neither a new one nor another server request is started.
    if (!codeEditSettings::boolean("Text Editor/Show Tooltip", true) || QToolTip::isVisible())
        return true;
    const CodeEditBufferPosition position =
        positionAtPoint(event->pos(), m_viewState.currentView->topLine(), m_viewState.currentView->leftColumn(), true);
    // The server is asked about C and C++ documents (coloured by the C
    // parser); others show the marks of the spot at once.
    if (m_textDocument.server && m_textDocument.server->isRunning() && dynamic_cast<CodeEditCParser *>(m_host.parser())) {
        // No tip is shown on this path yet. The point and view are kept beside the request, and a
        // later hover overwrites all three.
        m_serverState.hoverPoint = event->pos();
        m_serverState.hoverRequestView = view;
        // The position is passed with the column first, the reverse of CodeEditBufferPosition.
        m_serverState.pendingRequests[9] = m_textDocument.server->hover(&m_textDocument, {position.column, position.line});
        return true;
    }
    showHoverToolTip(position, event->pos(), view, nullptr);
    return true;
}
