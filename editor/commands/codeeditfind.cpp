// The search commands of CodeEdit: find next and previous, replace next,
// replace all, mark all and selecting the word at the caret. The engine they
// run on is the editor's CodeEditSearch (core/codeeditsearch.cpp).

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditfinddialog.h"
#include "editor/commands/keystrokerecorder.h"
#include "editor/companions/bookmarkswindow.h"
#include "project/propertyvalue.h"
#include "settings/environment/defaultbookmarkfill.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QCheckBox>

#include <algorithm>

// Named: the library is compiled in unity batches.
namespace editorfind {

// Added by the find commands to the flags they search with: the result is reported, and the search
// wraps round the end of the document.
constexpr quint32 ReportAndWrap = FindParameters::ReportStatus | FindParameters::WrapAround;
// The flags a repeated find sets for itself. repeatFind() clears them from the saved flags first,
// so a stored direction or StartExactly can't leak into the next search.
constexpr quint32 RepeatFlags =
    FindParameters::Backwards | FindParameters::ReportStatus | FindParameters::WrapAround | FindParameters::StartExactly;
constexpr const char *findHistoryKey = "Text Editor/Find/History";

// Reads the settings afresh on each call, so what the dialog stored just before it emitted its
// signal is already in effect.
FindParameters savedParameters()
{
    FindParameters parameters;
    loadFindParameters(environmentSettings, parameters);
    return parameters;
}

PropertyValue *findHistory()
{
    return environmentSetting(QString::fromLatin1(findHistoryKey));
}

// Find next or previous with the saved settings.
void repeatFind(CodeEditBrackets &brackets, CodeEditSearch &search, const CodeEditCaret &caret, bool backwards)
{
    FindParameters parameters = savedParameters();
    // Clear first, then set: with MatchCase and Backwards saved, find next runs with MatchCase,
    // ReportStatus and WrapAround, and find previous adds Backwards again. Options outside
    // RepeatFlags, such as match case, pass through unchanged.
    parameters.flags &= ~RepeatFlags;
    parameters.flags |= ReportAndWrap | (backwards ? quint32(FindParameters::Backwards) : 0u);
    brackets.beginTransaction(0x200, 0);
    search.find(caret.position(), parameters.findText, parameters);
    brackets.endTransaction(0);
}

// Find the selected text (or the word at the caret) with match case.
void findSelected(CodeEditBrackets &brackets, const CodeEditSelectionQueries &selection,
                  CodeEditCommandOperations &commands, CodeEditSearch &search, const CodeEditCaret &caret,
                  bool backwards)
{
    if (!caret.isSelecting())
        commands.selectWordAt(false);
    // Tested again because selectWordAt() may find no word at the caret. Then nothing is searched
    // for and the history stays as it was.
    if (!caret.isSelecting())
        return;
    // Taken before the search, which may move the selection; the history entry below needs the
    // text that was searched for.
    const QString text = selection.selectedText();
    // Starts from fresh parameters, not the saved ones: the selected text isn't read as a regular
    // expression even when that option is on, and the saved find text is left alone.
    FindParameters parameters;
    parameters.findText = text;
    parameters.flags = FindParameters::MatchCase | ReportAndWrap | (backwards ? quint32(FindParameters::Backwards) : 0u);
    brackets.beginTransaction(0x200, 0);
    search.find(caret.position(), text, parameters);
    brackets.endTransaction(0);
    addToHistoryList(findHistory(), text, false);
}

// The range replace all and mark all work in: the selection when the find
// dialog's "Replace in selection" box is checked, else the whole document.
struct SearchRange
{
    // The lines from earlier to later are both included. The column of later is an end: a match
    // may reach up to it but not past it.
    CodeEditBufferPosition earlier;
    CodeEditBufferPosition later;
    bool inSelection = false;
};

// Falls back to the whole document when no dialog is running, when the dialog has no such box,
// when the box is clear, or when nothing is selected any more.
SearchRange searchRange(const CodeEditFindState &findState, const CodeEditSelectionQueries &selection,
                        const CodeEditCaret &caret)
{
    const QCheckBox *box = findState.activeFindDialog ? findState.activeFindDialog->replaceInSelection() : nullptr;
    // The anchor lies after the end when the selection was made backwards, so the two are put in
    // order here; the callers' loops need earlier to come first.
    if (box && box->isChecked() && selection.hasSelection())
        return {std::min(caret.selectionAnchor(), caret.selectionEnd()),
                std::max(caret.selectionAnchor(), caret.selectionEnd()), true};
    return {CodeEditBufferPosition(0, 0), selection.endOfDocument(), false};
}

// The singular text is a whole sentence, while the plural one follows the number and so must begin
// with a space. Zero takes the plural: "0 occurrences have been marked."
QString countMessage(int count, const char *one, const char *many)
{
    return count == 1 ? QString::fromLatin1(one) : QString::number(count) + QString::fromLatin1(many);
}

} // namespace editorfind

using namespace editorfind;

void CodeEdit::findNext()
{
    repeatFind(*this, search, caret, false);
}

void CodeEdit::findPrev()
{
    repeatFind(*this, search, caret, true);
}

void CodeEdit::findNextSelected()
{
    findSelected(*this, selectionQueries, commandOperations, search, caret, false);
}

void CodeEdit::findPrevSelected()
{
    findSelected(*this, selectionQueries, commandOperations, search, caret, true);
}

// Replaces what is selected, then finds the next match. With nothing selected it just finds, so
// the first call selects a match and the next call replaces it and moves on. The selection is
// taken as the match without being compared with the find text.
void CodeEdit::replaceNext()
{
    FindParameters parameters = savedParameters();
    // Unlike repeatFind(), this adds flags without clearing any, so a direction held in the saved
    // flags still applies.
    parameters.flags |= ReportAndWrap;
    if (hasSelection()) {
        QString replacement = parameters.replaceText;
        // The captures come from the last search, so they must be expanded before the find at the
        // end of this method makes a new match.
        if (parameters.flags & FindParameters::RegularExpression)
            expandCaptures(search.lastMatch(), replacement);
        // Kept before the deletion, which removes the selection these positions come from.
        const CodeEditBufferPosition earlier = std::min(caret.selectionAnchor(), caret.selectionEnd());
        if (caret.selectionAnchor().line != caret.selectionEnd().line) {
            // A selection over lines is replaced as what it is: its text
            // deleted and the replacement inserted, one undo step.
            beginTransaction(0, 0);
            deleteSelection();
            insertTextAt(earlier, replacement, true);
            endTransaction(0);
        } else {
            search.replaceText(earlier, selectedText(), replacement, true);
        }
        if (caret.selectionMode() == 0 || caret.anchorDisplay().column != caret.endDisplay().column)
            clearSelection();
        updateSelectionHighlight();
        requestRepaint();
    }
    // The search has a transaction of its own, after the replacement's, and starts from where the
    // caret stands once the text has changed.
    beginTransaction(0, 0);
    search.find(caret.position(), parameters.findText, parameters);
    endTransaction(0x02);
}

void CodeEdit::replaceAll()
{
    replaceAll(savedParameters());
}

// Goes through the range line by line and replaces the matches that lie wholly inside it. Matching
// works on the text of one line at a time.
void CodeEdit::replaceAll(const FindParameters &parameters)
{
    const QRegularExpression regExp = parameters.regExp();
    if (regExp.pattern().isEmpty())
        return;
    // Asked once for all replacements: a document that may not be changed
    // is left alone, with nothing reported but what the check shows.
    if (!checkEditable())
        return;
    // Not const: the end column moves along as replacements change the length of the last line.
    SearchRange range = searchRange(fields.findState(), selectionQueries, caret);
    // In a block selection each line is limited to the columns between left and right. Otherwise
    // the columns matter just on the first and last line.
    const bool block = range.inSelection && caret.selectionMode() == 1;
    const int left = std::min(caret.selectionAnchor().column, caret.selectionEnd().column);
    const int right = std::max(caret.selectionAnchor().column, caret.selectionEnd().column);
    const bool wholeWord = parameters.flags & FindParameters::WholeWord;
    // One transaction encloses all replacements, so they are undone in one step.
    beginTransaction(0, 0);
    int count = 0;
    for (int line = range.earlier.line; line <= range.later.line && line < buffer.lineCount(); ++line) {
        int column = block ? left : (line == range.earlier.line ? range.earlier.column : 0);
        // Searching goes on behind the inserted text, so a replacement that contains the find text
        // isn't matched again. Replacing "a" by "aa" in "a a" matches at 0, goes on at column 2,
        // matches at 3 and ends with "aa aa".
        for (;;) {
            // Read again after each replacement. The copy also keeps the old length, which is
            // needed below to shift the end of the range.
            const QString text = buffer.lineAt(line)->text;
            QString matched;
            QRegularExpressionMatch match;
            const int at = searchText(regExp, text, column, true, wholeWord, matched, &match);
            if (at < 0)
                break;
            const int end = at + int(matched.size());
            // A match that crosses the end of the range ends the work on this line, as later
            // matches would lie further right still.
            if (block ? end > right : (line == range.later.line && end > range.later.column))
                break;
            QString replacement = parameters.replaceText;
            if (parameters.flags & FindParameters::RegularExpression)
                expandCaptures(match, replacement);
            search.replaceCheckedText(CodeEditBufferPosition(line, at), matched, replacement, true);
            ++count;
            // With the end at column 10, replacing "foo" by "ab" moves it to 9. The limit thus
            // stays at the same place in the text, and the selection set again below ends there
            // too.
            if (line == range.later.line && !block)
                range.later.column += int(buffer.lineAt(line)->text.size()) - int(text.size());
            // Matches are never empty, so the search moves past each match
            // in the text as it was, also for an empty replacement.
            column = at + int(replacement.size());
        }
    }
    if (range.inSelection) {
        setSelection(CodeEditSelection{range.earlier, range.later}, false);
        endTransaction(0x02);
    } else {
        endTransaction(0x812);
    }
    Q_EMIT message(countMessage(count, "1 occurrence has been replaced.", " occurrences have been replaced."));
}

void CodeEdit::markAll()
{
    markAll(savedParameters());
}

// Marks lines, not single matches: each line is searched once, so a line with three matches gets
// one bookmark and adds one to the count.
void CodeEdit::markAll(const FindParameters &parameters)
{
    const QRegularExpression regExp = parameters.regExp();
    if (regExp.pattern().isEmpty())
        return;
    const SearchRange range = searchRange(fields.findState(), selectionQueries, caret);
    const bool wholeWord = parameters.flags & FindParameters::WholeWord;
    // Fetched once, so all marks of one run share the same fill.
    const int fill = defaultBookmarkFill();
    beginTransaction(0, 0);
    int count = 0;
    for (int line = range.earlier.line; line <= range.later.line && line < buffer.lineCount(); ++line) {
        const int column = line == range.earlier.line ? range.earlier.column : 0;
        QString matched;
        const int at = searchText(regExp, buffer.lineAt(line)->text, column, true, wholeWord, matched);
        if (at < 0)
            continue;
        if (line == range.later.line && (at > range.later.column || at + matched.size() > range.later.column))
            continue;
        // A bookmark in the window is stored under the document's path. Without a path, or without
        // the window, the line is marked in this editor directly.
        if (BookmarksWindow *window = bookmarksWindow(); window && !path().isEmpty())
            window->setBookmark(path(), line, -1, 0, fill);
        else
            BookmarksWindow::markBookmarkLine(this, line, fill);
        ++count;
    }
    endTransaction(0x02);
    Q_EMIT message(countMessage(count, "1 occurrence has been marked.", " occurrences have been marked."));
}

// A word taken from the caret is matched as a whole word, a selection anywhere: with the caret in
// "count", "counter" stays unmarked, but with "count" selected its line is marked too. The saved
// find settings are neither read nor changed.
void CodeEdit::markAllSelected()
{
    bool isWord = false;
    const QString text = search.selectionOrWordAtCaret(&isWord);
    if (text.isEmpty())
        return;
    FindParameters parameters;
    parameters.findText = text;
    parameters.fileTypes = QStringLiteral("*.*");
    parameters.flags = FindParameters::MatchCase | (isWord ? quint32(FindParameters::WholeWord) : 0u);
    markAll(parameters);
}
