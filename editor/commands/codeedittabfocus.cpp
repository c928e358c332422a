// Tab and Backtab (a caret, a block column, whole lines), visible white
// space, column guides, the tab size, what the editor does when it gains and
// loses the keyboard focus, its position text for the status bar and the
// closing of a split view whose pane was dragged shut.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/codeeditviewsplitter.h"
#include "editor/commands/editorpopup.h"
#include "editor/commands/keystrokerecorder.h"
#include "editor/commands/languagemode.h"
#include "editor/core/codeeditshared.h"
#include "editor/parsers/codeeditline.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/numberformat.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <limits>

namespace {

constexpr int TabCommandCode = 90;
constexpr int BacktabCommandCode = 91;

// Compares only the line numbers: a selection within one line, however wide, does not count.
bool spansLines(const CodeEditSelectionQueries &selection, const CodeEditCaret &caret)
{
    return selection.hasSelection() && caret.selectionAnchor().line != caret.selectionEnd().line;
}

// The white space from display column `column` to the next indent stop.
QString indentStep(const CodeEditSettingsState &settings, const CodeEditEditOperations &edits, int column)
{
    // An indent size of 0 would make the remainder below divide by zero, hence the lower bound of
    // 1. The step is never empty: with size 4, column 6 gives 2 columns and column 8 gives a full
    // 4.
    const int size = std::max(1, int(settings.options.indentSize));
    return edits.makeWhitespace(settings.options.useTabs, settings.options.tabSize, size - column % size, column);
}

// Remakes a line's leading white space `delta` columns wider (narrower when
// negative, never below 0). Indenting and outdenting whole lines.
void shiftLine(const CodeEditBuffer &buffer, const CodeEditSettingsState &settings,
               const CodeEditCommandOperations &commands, CodeEditEditOperations &edits, int line, int delta)
{
    // An empty line is not indented, which would leave it with nothing but white space. A line
    // that already holds only blanks is not empty and is still widened.
    const QString text = buffer.lineText(line);
    if (text.isEmpty() && delta > 0)
        return;
    int blanks = 0;
    while (blanks < text.size() && (text.at(blanks) == QLatin1Char(' ') || text.at(blanks) == QLatin1Char('\t')))
        ++blanks;
    const int width = commands.leadingWhitespaceWidth(text);
    const int size = std::max(1, int(settings.options.indentSize));
    // Only the sign of `delta` counts; the target is the next or previous multiple of the indent
    // size. With size 4, a width of 6 goes to 8 or back to 4, a width of 4 goes back to 0, and a
    // width of 0 stays 0 when outdenting, so the line is left alone.
    const int target = delta > 0 ? (width / size + 1) * size : std::max(0, (width - 1) / size * size);
    if (target == width)
        return;
    // The whole leading run is replaced rather than extended, so a mix of tabs and spaces is
    // rebuilt in the style the settings ask for. `blanks` counts characters to delete, while
    // `target` counts display columns to insert.
    edits.deleteText(CodeEditBufferPosition(line, 0), CodeEditBufferPosition(line, blanks), true);
    edits.insertWhitespace(settings.options.useTabs, CodeEditBufferPosition(line, 0), target, true);
}

// The lines a stream selection covers, as a whole-line selection.
void selectLineRange(CodeEditCaret &caret, int first, int end)
{
    // `end` is the line after the last one covered, so both ends sit at column 0 and the last line
    // is selected whole. A repeated Tab or Backtab then gets the same range again.
    caret.setSelection(CodeEditSelection{CodeEditBufferPosition(first, 0), CodeEditBufferPosition(end, 0)}, true);
    caret.setPosition(CodeEditBufferPosition(caret.position().line, 0));
}

// Puts the block selection and the caret `columns` beside where its ends
// were (`anchor`, `end`: display positions before the edit).
void shiftBlock(CodeEditCaret &caret, const CodeEditBufferPosition &anchor, const CodeEditBufferPosition &end,
                int columns)
{
    // Both ends move by the same amount, which keeps the block's width; a negative `columns` moves
    // it left. The caret is then put on the stored selection's end.
    caret.storeBlockSelection({CodeEditBufferPosition(anchor.line, anchor.column + columns),
                               CodeEditBufferPosition(end.line, end.column + columns)});
    caret.setPosition(caret.selectionEnd(), true);
}

bool keepsFocusState(const CodeEdit &editor)
{
    // Without an active popup the focus has really gone elsewhere and the answer is false.
    // Otherwise the popup must be the find bar, the shared suggestion popup or a direct child of
    // this editor; a popup nested deeper does not count.
    QWidget *popup = QApplication::activePopupWidget();
    return popup
        && (qobject_cast<CodeEditFindIncrementalDialog *>(popup) || popup == editorPopup().data()
            || popup->parentWidget() == &editor);
}

} // namespace

// --- Tab and Backtab.

void CodeEdit::tab()
{
    // Recorded before the editable check, so the macro receives the command even when the edit is
    // refused.
    recordMacroCommand(TabCommandCode);
    if (!checkEditable())
        return;
    const bool block = caret.selectionMode() == 1;
    // The selection may have been made upwards or leftwards, so the edges are sorted first. Both
    // end rows count: an anchor on row 7 and an end on row 3 give a top of 3 and 5 rows.
    const int top = std::min(caret.anchorDisplay().line, caret.endDisplay().line);
    const int rows = std::abs(caret.anchorDisplay().line - caret.endDisplay().line) + 1;
    const int left = std::min(caret.anchorDisplay().column, caret.endDisplay().column);
    if (spansLines(selectionQueries, caret) && block) {
        // A block, or a column caret: indentation in front of the column on
        // every row.
        const int column = coordinates.displayColumn(CodeEditBufferPosition(
            caret.position().line, std::min(caret.selectionAnchor().column, caret.selectionEnd().column)));
        // The white space is worked out once and the same text goes into every row, so the rows
        // stay aligned with each other. A zero-width column caret measures its step from `left`, a
        // block with a width from `column`, which is taken on the caret's line.
        const QString whitespace = indentStep(
            fields.settings(), editOperations, caret.anchorDisplay().column == caret.endDisplay().column ? left : column);
        // Copies taken before the insertion, because shiftBlock() needs the positions as they were
        // before the edit.
        const CodeEditBufferPosition anchor = caret.anchorDisplay();
        const CodeEditBufferPosition end = caret.endDisplay();
        beginTransaction(0, 0);
        editOperations.insertColumnText(CodeEditBufferPosition(top, left), rows, whitespace, false, true);
        if (anchor.column != end.column)
            shiftBlock(caret, anchor, end, int(whitespace.size()));
        endTransaction(0x2);
        return;
    }
    if (spansLines(selectionQueries, caret)) {
        // `end` is exclusive, as the loop below and selectLineRange() both expect.
        const auto [first, end] = selectedLineRange(CodeEditSelection{caret.selectionAnchor(), caret.selectionEnd()});
        beginTransaction(0, CodeEditTransaction::Indent);
        for (int line = first; line < end; ++line) {
            // Unless the option is set, a line whose very first character is '#' keeps its place.
            // One with blanks before the '#' does not match and is indented like the others.
            if (fields.options.tabKeyIndentsPreprocessorDirectives || !buffer.lineText(line).startsWith(QLatin1Char('#')))
                shiftLine(buffer, fields.settings(), commandOperations, editOperations, line, 1);
        }
        selectLineRange(caret, first, end);
        endTransaction(0);
        return;
    }
    // What is left here is a plain caret or a selection within one line, which Tab replaces. The
    // deletion has to come before the column is read, since it can move the caret.
    if (isSelecting())
        deleteSelection();
    const int column = coordinates.displayColumn(caret.position());
    beginTransaction(0, CodeEditTransaction::Typing);
    commandOperations.padLineToCaret(caret.position());
    // Fills up to the next indent stop instead of adding a fixed width: with indent size 4,
    // display column 5 gets 3 columns and column 8 gets 4.
    editOperations.insertWhitespace(fields.options.useTabs, caret.position(), std::max(1, int(fields.options.indentSize)) - column % std::max(1, int(fields.options.indentSize)), true);
    endTransaction(0);
}

void CodeEdit::backtab()
{
    recordMacroCommand(BacktabCommandCode);
    if (!checkEditable())
        return;
    const bool block = caret.selectionMode() == 1 && hasSelection();
    // A block on several rows counts even with zero width; one on a single row needs some width,
    // otherwise it falls through to outdenting the caret's line.
    if (block && (spansLines(selectionQueries, caret) || caret.anchorDisplay().column != caret.endDisplay().column)) {
        // Up to one indent level of white space before the block's left edge.
        const int top = std::min(caret.anchorDisplay().line, caret.endDisplay().line);
        const int bottom = std::max(caret.anchorDisplay().line, caret.endDisplay().line);
        const int left = std::min(caret.anchorDisplay().column, caret.endDisplay().column);
        const int size = std::max(1, int(fields.options.indentSize));
        // Starts at one full indent level and shrinks to the smallest amount a row can give, so
        // every row loses the same width. With size 4 and rows offering 4, 2 and 3 spaces, 2 are
        // removed.
        int removed = size;
        for (int row = top; row <= bottom; ++row) {
            const int line = coordinates.visibleLineToLine(row);
            // A row whose left edge falls at buffer column 0 has nothing in front of it; the empty
            // text makes its count 0.
            const QString text = coordinates.displayToBufferPosition(CodeEditBufferPosition(row, left)).column > 0
                                     ? buffer.lineText(line)
                                     : QString();
            int blanks = 0;
            const int at = coordinates.bufferColumn(left, line, false);
            // Counts backwards from the left edge and stops at the first character that is not a
            // space, tabs included. If the character before the edge lies past the end of the
            // line, the count is 0 at once.
            while (blanks < at && blanks < size && at - blanks - 1 < text.size()
                   && text.at(at - blanks - 1) == QLatin1Char(' '))
                ++blanks;
            removed = std::min(removed, blanks);
        }
        // A single row with no space before the edge is enough to leave the whole block unchanged,
        // and no transaction is opened.
        if (removed <= 0)
            return;
        const CodeEditBufferPosition anchor = caret.anchorDisplay();
        const CodeEditBufferPosition end = caret.endDisplay();
        beginTransaction(0, 0);
        editOperations.deleteBlock(CodeEditBufferPosition(top, left - removed), CodeEditBufferPosition(bottom, left), true);
        shiftBlock(caret, anchor, end, -removed);
        endTransaction(0);
        return;
    }
    // Any stream selection outdents whole lines, even one within a single line, where tab() would
    // replace the selected text.
    if (hasSelection() && caret.selectionMode() == 0) {
        const auto [first, end] = selectedLineRange(CodeEditSelection{caret.selectionAnchor(), caret.selectionEnd()});
        beginTransaction(0, CodeEditTransaction::Outdent);
        for (int line = first; line < end; ++line)
            shiftLine(buffer, fields.settings(), commandOperations, editOperations, line, -1);
        selectLineRange(caret, first, end);
        endTransaction(0);
        return;
    }
    // With no selection to work on, the line's leading white space shrinks wherever in the line
    // the caret stands.
    beginTransaction(0, CodeEditTransaction::Outdent);
    shiftLine(buffer, fields.settings(), commandOperations, editOperations, caret.position().line, -1);
    endTransaction(0);
}

// --- White space, guides, tab size.

void CodeEdit::viewWhitespace()
{
    // The option of this editor flips even without environment settings; the stored setting
    // follows only when it exists.
    fields.options.viewWhiteSpace = !fields.options.viewWhiteSpace;
    if (environmentSettings) {
        if (EnvironmentPropertyValue *value = environmentSettings->setting(QStringLiteral("Text Editor/View Whitespace")))
            value->setValue(fields.options.viewWhiteSpace ? 1 : 0);
    }
    requestRepaint();
}

void CodeEdit::toggleColumnGuide()
{
    // The setting's key is built from the language of the document's path, so a document without a
    // path has no place to store its guides.
    if (!environmentSettings || document.path().isEmpty())
        return;
    const QString key = QStringLiteral("Text Editor/Indent/") + indentLanguageName(languageModeIndex(document.path()))
                      + QStringLiteral("/Column Guides");
    EnvironmentPropertyValue *setting = environmentSettings->setting(key);
    if (!setting)
        return;
    // Works on a copy, and the number of removed entries tells whether to add. With guides 80 and
    // 120 and the caret at column 80, the setting becomes "120"; a second call makes it "120,80",
    // as new guides go to the end.
    QList<int> guides = paintState.columnGuides;
    if (guides.removeAll(caret.position().column) == 0)
        guides.append(caret.position().column);
    QStringList texts;
    for (const int guide : guides)
        texts.append(QString::number(guide));
    setting->setPropertyValue(texts.join(QLatin1Char(',')));
    paintState.columnGuides = guides;
}

void CodeEdit::decreaseTabSize()
{
    // Together with increaseTabSize() this steps between 2 and 16: the last step down goes from 3
    // to 2, the last step up from 15 to 16.
    if (fields.options.tabSize > 2)
        setTabSize(fields.options.tabSize - 1);
}

void CodeEdit::increaseTabSize()
{
    if (fields.options.tabSize <= 15)
        setTabSize(fields.options.tabSize + 1);
}

// --- Focus and the pointer.

void CodeEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    CodeEditShared &shared = codeEditShared();
    shared.current = this;
    // The list runs from the most recent editor to the oldest. Removing this editor before
    // prepending it keeps it there only once, and value(0) makes the test valid for an empty list
    // too.
    if (shared.recentEditors.value(0) != this) {
        shared.recentEditors.removeAll(this);
        shared.recentEditors.prepend(this);
    }
    // The caret comes on, blinking when its style says so.
    caretOn();
    requestRepaint();
    // The signal is held back when the focus is merely returning, as judged from what
    // focusOutEvent() noted in the same object.
    if (!keyboardState.focusReturn.returns(*event))
        Q_EMIT editorFocused();
}

void CodeEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Noted ahead of the early return below, so a focus loss to one of the editor's own popups is
    // recorded for the next focusInEvent() as well. The pending argument is likewise dropped in
    // either case.
    keyboardState.focusReturn.focusLeft(*event);
    fields.argument = 0;
    // The incremental find bar and the popups keep the caret and the
    // current editor.
    if (keepsFocusState(*this))
        return;
    // A mouse action still in progress is ended here, its timer first, so that no further ticks
    // arrive for a mode that is over.
    if (fields.mouseMode != 0) {
        fields.mouseTickTimer.stop();
        setMouseMode(0);
    }
    caretOff();
    closeEditorPopup();
    requestRepaint();
    // Another editor may already have made itself current; only this editor's own entry is
    // cleared.
    if (codeEditShared().current == this)
        codeEditShared().current = nullptr;
}

void CodeEdit::enterEvent(QEnterEvent *event)
{
    keyboardState.pointerInside = true;
    QWidget::enterEvent(event);
}

void CodeEdit::leaveEvent(QEvent *event)
{
    keyboardState.pointerInside = false;
    QWidget::leaveEvent(event);
}

// A release on the bar between the views, or on the first view's split
// handle, that left a view without text height hides the second view.
bool CodeEdit::eventFilter(QObject *watched, QEvent *event)
{
    // In a QSplitter, handle(1) is the bar between the first and second widget. Acting on the
    // release lets the user drag through a collapsed position and back without losing the second
    // view.
    if (event->type() == QEvent::MouseButtonRelease && fields.splitter && fields.views[1]
        && (watched == fields.splitter->handle(1) || (fields.views[0] && watched == fields.views[0]->splitHandle()))) {
        // A visible horizontal scroll bar takes its share of the view: a view 15 pixels high with
        // a bar of 15 has no text height left.
        auto textHeight = [](const CodeEditView *view) {
            const QScrollBar *bar = view->horizontalScrollBar();
            return view->height() - (bar && bar->isVisible() ? bar->height() : 0);
        };
        if (textHeight(fields.views[0]) < 1 || textHeight(fields.views[1]) < 1) {
            // The second view is hidden even when the first was the one dragged shut. Sizes work
            // as relative weights, so the large equal values let the remaining first view take the
            // whole splitter. The event is still passed on below.
            fields.views[1]->hide();
            fields.splitter->setSizes({std::numeric_limits<int>::max(), std::numeric_limits<int>::max()});
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Status text.

QString CodeEdit::statusText() const
{
    if (isSelecting() && caret.selectionMode() == 1) {
        return QStringLiteral("Lns %1 Cols %2")
            .arg(formatNumber(std::abs(caret.selectionAnchor().line - caret.selectionEnd().line) + 1),
                 formatNumber(std::abs(caret.selectionAnchor().column - caret.selectionEnd().column)));
    }
    if (isSelecting()) {
        const CodeEditBufferPosition earlier = std::min(caret.selectionAnchor(), caret.selectionEnd());
        const CodeEditBufferPosition later = std::max(caret.selectionAnchor(), caret.selectionEnd());
        if (!buffer.lineAt(earlier.line))
            return QString();
        const int lines = later.line - earlier.line + (later.column > 0 ? 1 : 0);
        qint64 characters = 0;
        if (earlier.line == later.line) {
            characters = later.column - earlier.column;
        } else {
            // Line ends are not counted. The bound at 0 covers a start beyond the end of its line.
            // Starting at column 4 of a 6-character line, crossing a line of 10 and ending at
            // column 3 gives 2 + 10 + 3 = 15.
            characters = std::max<qint64>(0, buffer.lineText(earlier.line).size() - earlier.column);
            for (int line = earlier.line + 1; line < later.line; ++line)
                characters += buffer.lineText(line).size();
            characters += later.column;
        }
        return QStringLiteral("Lns %1 Chs %2").arg(formatNumber(lines), formatNumber(characters));
    }
    // The display column can be worked out only for a line that exists; otherwise the raw caret
    // column stands in. Both numbers are shown counting from 1.
    const int column = buffer.lineAt(caret.position().line) ? coordinates.displayColumn(caret.position()) : caret.position().column;
    return QStringLiteral("Ln %1 Col %2").arg(formatNumber(caret.position().line + 1), formatNumber(column + 1));
}
