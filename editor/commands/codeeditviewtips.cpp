// The tips of a view apart from the hover tip of the text: the margin tip,
// the preview of a collapsed fold, the data tip of the expression under the
// pointer while debugging; the display text of a line and the build-log
// marks of the lines.

#include "editor/commands/codeeditview.h"
#include "editor/commands/editorpopup.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditnavigationoperations.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/document/codedocument.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "support/gui/guihost.h"
#include "support/texthelpers.h"

#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool debuggingNow()
{
    GuiHost *host = guiHost();
    return host && (host->isDebugging() || host->mainWindowState() == 2 || host->mainWindowState() == 3);
}

// The columns of a line's leading white space, tabs to the next stop.
int indentationOf(const QString &text, int tabSize)
{
    int width = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            ++width;
        else if (c == QLatin1Char('\t'))
            width = tabSize > 0 ? (width / tabSize + 1) * tabSize : width + 1;
        else
            break;
    }
    return width;
}

template<class Visit>
void forEachEntry(const std::vector<std::unique_ptr<BuildLogEntry>> &entries, Visit &visit)
{
    for (const auto &entry : entries) {
        visit(*entry);
        forEachEntry(entry->children(), visit);
    }
}

} // namespace

QString CodeEditNavigationOperations::expandTabs(CodeEditLine *line, int tabSize, bool showWhitespace)
{
    if (!line)
        return QString();
    if (!showWhitespace && (tabSize < 2 || !line->containsTab()))
        return line->text;
    const QChar tabMark = showWhitespace ? QChar(0x00BB) : QLatin1Char(' ');
    const int stop = std::max(1, tabSize);
    QString out;
    out.reserve(line->text.size());
    for (const QChar c : line->text) {
        if (c == QLatin1Char('\t')) {
            out += tabMark;
            while (out.size() % stop != 0)
                out += QLatin1Char(' ');
        } else if (c == QLatin1Char(' ') && showWhitespace) {
            out += QChar(0x00B7);
        } else {
            out += c;
        }
    }
    return out;
}

QString CodeEditNavigationOperations::dataTipExpression(const QString &text, int column, int &first, int &last)
{
    first = last = column;
    if (column < 0 || column >= text.size())
        return QString();
    while (first > 0) {
        const QChar before = text[first - 1];
        if (isWordCharacter(before) || before == QLatin1Char('.'))
            --first;
        else if (before == QLatin1Char('>') && first > 1 && text[first - 2] == QLatin1Char('-'))
            first -= 2;
        else
            break;
    }
    if (first < text.size() && isWordCharacter(text[first])) {
        while (last < text.size()) {
            const QChar c = text[last];
            if (isWordCharacter(c) || c == QLatin1Char('.'))
                ++last;
            else if (c == QLatin1Char('-') && last + 1 < text.size() && text[last + 1] == QLatin1Char('>'))
                last += 2;
            else
                break;
        }
    }
    return text.mid(first, std::max(0, last - first));
}

QString CodeEditNavigationOperations::foldPreview(int lineIndex) const
{
    const CodeEditBuffer &buffer = m_parts.document.buffer();
    CodeEditLine *firstLine = buffer.lineAt(lineIndex);
    if (foldPreviewLines <= 0 || !firstLine || (firstLine->flags & 0xC00) != 0x400)
        return QString();
    const int tabSize = m_parts.settings.options.tabSize;
    QStringList lines;
    int common = INT_MAX;
    bool limited = false;
    for (int index = lineIndex; index < buffer.lineCount(); ++index) {
        CodeEditLine *line = buffer.lineAt(index);
        lines.append(expandTabs(line, tabSize, false));
        common = std::min(common, indentationOf(line->text, tabSize));
        if ((line->flags & 0xC00) == 0x800 && line->foldLevel == firstLine->foldLevel + 1)
            break;
        if (int(lines.size()) >= foldPreviewLines) {
            limited = index + 1 < buffer.lineCount();
            break;
        }
    }
    for (QString &text : lines)
        text.remove(0, common);
    QString text = lines.join(QLatin1Char('\n'));
    if (limited)
        text += QStringLiteral("\n...");
    return QStringLiteral("<code><pre>") + htmlEscape(text) + QStringLiteral("</pre></code>");
}

bool CodeEditNavigationOperations::viewTipEvent(QHelpEvent *event, QWidget *view)
{
    if (!m_parts.viewState.currentView)
        return false;
    const int x = event->pos().x();
    if (x < m_parts.displayFlags.iconGutterWidth)
        return marginTip(event, view), true;
    if (x < m_parts.metrics.marginWidth()) {
        // Nothing over the line numbers; the fold preview in the fold margin.
        if (x >= m_parts.displayFlags.iconGutterWidth + m_parts.metrics.lineNumberWidth())
            foldTip(event, view);
        return true;
    }
    if (!debuggingNow())
        return false;
    dataTip(event, view);
    return true;
}

bool CodeEditNavigationOperations::marginTip(QHelpEvent *event, QWidget *view)
{
    const int height = std::max(1, m_parts.fonts.lineHeight);
    const int topRow = m_parts.viewState.currentView->topLine();
    const int row = topRow + event->pos().y() / height;
    const int line = m_parts.coordinates.visibleLineToLine(row);
    m_parts.pointerState.tipText.clear();
    m_parts.view.requestMarginTip(line);
    if (m_parts.pointerState.tipText.isEmpty())
        return false;
    const int top = height * (row - topRow);
    QToolTip::showText(event->globalPos(), m_parts.pointerState.tipText, view,
                       QRect(QPoint(0, top), QPoint(m_parts.displayFlags.iconGutterWidth - 1, top + height - 1)));
    return true;
}

bool CodeEditNavigationOperations::foldTip(QHelpEvent *event, QWidget *view)
{
    const int height = std::max(1, m_parts.fonts.lineHeight);
    const int topRow = m_parts.viewState.currentView->topLine();
    const int row = topRow + event->pos().y() / height;
    const int line = m_parts.coordinates.visibleLineToLine(row);
    if (!m_parts.document.buffer().isCollapsed(line, m_parts.viewState.currentView->viewIndex()))
        return false;
    const QString tip = foldPreview(line);
    if (tip.isEmpty())
        return false;
    const int left = m_parts.displayFlags.iconGutterWidth + m_parts.metrics.lineNumberWidth();
    const int top = height * (row - topRow);
    m_parts.view.showEditorTip(event->globalPos(), tip, view,
                               QRect(QPoint(left, top), QPoint(left + m_parts.displayFlags.foldGutterWidth - 1,
                                     top + height - 1)));
    return true;
}

bool CodeEditNavigationOperations::dataTip(QHelpEvent *event, QWidget *view)
{
    const CodeEditCoordinates &coordinates = m_parts.coordinates;
    const CodeEditTextMetrics &metrics = m_parts.metrics;
    const CodeEditCaret &caret = m_parts.caret;
    CodeEditView *active = m_parts.viewState.currentView;
    m_parts.pointerState.tipText.clear();
    const CodeEditBufferPosition pos =
        m_parts.languageServer.positionAtPoint(event->pos(), active->topLine(), active->leftColumn(), false);
    const CodeEditLine *line = m_parts.document.buffer().lineAt(pos.line);
    // A point below the document asks for nothing.
    if (!line)
        return false;
    const QString text = line->text;
    int first = 0;
    int last = 0;
    QString expression;
    const CodeEditBufferPosition from = std::min(caret.selectionAnchor(), caret.selectionEnd());
    const CodeEditBufferPosition to = std::max(caret.selectionAnchor(), caret.selectionEnd());
    if (caret.isSelecting() && from.line == to.line && from <= pos && pos < to) {
        expression = m_parts.selection.selectedText();
        first = from.column;
        last = to.column;
    } else {
        expression = dataTipExpression(text, pos.column, first, last);
    }
    if (expression.isEmpty())
        return false;
    m_parts.view.requestDataTip(pos.line, expression);
    if (m_parts.pointerState.tipText.isEmpty())
        return false;
    const int height = std::max(1, m_parts.fonts.lineHeight);
    const int row = coordinates.lineToVisibleLine(pos.line) - active->topLine();
    const int margin = metrics.marginWidth();
    const double xFirst = metrics.displayPositionToX(coordinates.bufferToDisplayPosition({pos.line, first}));
    const double xLast = metrics.displayPositionToX(coordinates.bufferToDisplayPosition({pos.line, last}));
    const int left = margin + int(xFirst);
    const int top = row * height;
    showDataTip(event->globalPos(), m_parts.pointerState.tipText, view,
                QRect(QPoint(left, top), QPoint(left + int(xLast - xFirst) - 1, top + height - 1)));
    return true;
}

void CodeEditNavigationOperations::updateBuildLogMarks()
{
    CodeDocument &document = m_parts.document;
    const CodeEditBuffer &buffer = document.buffer();
    bool changed = false;
    const int count = buffer.lineCount();
    for (int index = 0; index < count; ++index) {
        CodeEditLine *line = buffer.lineAt(index);
        changed |= (line->flags & CodeEditLine::BuildMarks) != 0;
        line->flags &= ~quint32(CodeEditLine::BuildMarks);
    }
    GuiHost *host = guiHost();
    auto *log = host ? dynamic_cast<BuildLogModel *>(host->buildLog()) : nullptr;
    if (log && !document.path().isEmpty()) {
        auto mark = [&](const BuildLogEntry &entry) {
            // A compiler's diagnostic keeps its kind in its location (the
            // row itself is a plain message).
            const int kind = entry.kind() != 0 ? entry.kind() : entry.locationKind();
            if (kind < 2)
                return;
            const Bookmark location = entry.location();
            if (location.line() < 1 || location.line() > count || !(Path(location.url()) == document.path()))
                return;
            const quint32 flag = kind == 2 ? 0x8 : kind == 3 ? 0x4 : 0x2;
            buffer.lineAt(location.line() - 1)->flags |= flag;
            changed = true;
        };
        forEachEntry(log->topLevel(), mark);
    }
    if (changed)
        m_parts.brackets.requestRepaint();
}
