// The search commands of CodeEdit: the search engine with its wrap-around
// and status messages, find next and previous, replace next, replace all,
// mark all, the word at the caret, and the search across lines that
// delimiter matching uses.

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

constexpr quint32 ReportAndWrap = FindParameters::ReportStatus | FindParameters::WrapAround;
constexpr quint32 RepeatFlags =
    FindParameters::Backwards | FindParameters::ReportStatus | FindParameters::WrapAround | FindParameters::StartExactly;
constexpr const char *findHistoryKey = "Text Editor/Find/History";
constexpr int selectWordCode = 89;

FindParameters savedParameters()
{
    FindParameters parameters;
    loadFindParameters(environmentSettings, parameters);
    return parameters;
}

PropertyValue *findHistory()
{
    return environmentSettings ? environmentSettings->setting(QString::fromLatin1(findHistoryKey)) : nullptr;
}

bool isWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character == QLatin1Char('_');
}

// The word around a column of a text as (start, end); empty when the column
// is on no word character.
std::pair<int, int> wordBounds(const QString &text, int column)
{
    if (column < 0 || column >= text.size() || !isWordCharacter(text.at(column)))
        return {column, column};
    int start = column;
    while (start > 0 && isWordCharacter(text.at(start - 1)))
        --start;
    int end = column;
    while (end < text.size() && isWordCharacter(text.at(end)))
        ++end;
    return {start, end};
}

// Find next or previous with the saved settings.
void repeatFind(CodeEdit &editor, bool backwards)
{
    FindParameters parameters = savedParameters();
    parameters.flags &= ~RepeatFlags;
    parameters.flags |= ReportAndWrap | (backwards ? quint32(FindParameters::Backwards) : 0u);
    editor.beginTransaction(0x200, 0);
    editor.find(editor.caret, parameters.findText, parameters);
    editor.endTransaction(0);
}

// Find the selected text (or the word at the caret) with match case.
void findSelected(CodeEdit &editor, bool backwards)
{
    if (!editor.isSelecting())
        editor.selectWord();
    if (!editor.isSelecting())
        return;
    const QString text = editor.selectedText();
    FindParameters parameters;
    parameters.findText = text;
    parameters.flags = FindParameters::MatchCase | ReportAndWrap | (backwards ? quint32(FindParameters::Backwards) : 0u);
    editor.beginTransaction(0x200, 0);
    editor.find(editor.caret, text, parameters);
    editor.endTransaction(0);
    addToHistoryList(findHistory(), text, false);
}

// The range replace all and mark all work in: the selection when the find
// dialog's "Replace in selection" box is checked, else the whole document.
struct SearchRange
{
    CodeEditBufferPosition earlier;
    CodeEditBufferPosition later;
    bool inSelection = false;
};

SearchRange searchRange(const CodeEdit &editor)
{
    const QCheckBox *box = editor.activeFindDialog ? editor.activeFindDialog->replaceInSelection() : nullptr;
    if (box && box->isChecked() && editor.hasSelection())
        return {std::min(editor.selectionAnchor, editor.selectionEnd),
                std::max(editor.selectionAnchor, editor.selectionEnd), true};
    return {CodeEditBufferPosition(0, 0), editor.endOfDocument(), false};
}

QString countMessage(int count, const char *one, const char *many)
{
    return count == 1 ? QString::fromLatin1(one) : QString::number(count) + QString::fromLatin1(many);
}

// replaceText once the document was found editable: replace all asks
// the check once for all its replacements.
void replaceCheckedText(CodeEdit &editor, const CodeEditBufferPosition &position, const QString &oldText,
                        const QString &newText, bool record)
{
    const int linesBefore = editor.buffer.lineCount();
    editor.beginTransaction(0, 0);
    editor.ensurePosition(position);
    const CodeEditBufferPosition oldEnd(position.line, position.column + int(oldText.size()));
    editor.buffer.remove(position, oldEnd);
    const CodeEditBufferPosition after = editor.buffer.insert(position, newText);
    if (editor.buffer.lineCount() != linesBefore)
        Q_EMIT editor.numberOfLinesChanged(position.line + 1, editor.buffer.lineCount() - linesBefore);
    editor.setCaretPosition(after);
    ++editor.editCount;
    if (record) {
        // A replace record undoes within one line; a line feed in the new
        // text is undone as the deletion and the insertion it is.
        if (newText.contains(QLatin1Char('\n'))) {
            editor.recordAction(std::make_unique<CodeEditDeleteAction>(oldText, position, oldEnd));
            editor.recordAction(std::make_unique<CodeEditInsertAction>(newText, position, after));
        } else {
            editor.recordAction(std::make_unique<CodeEditReplaceAction>(oldText, newText, position));
        }
        editor.textChanged = true;
    }
    editor.endTransaction(0x82);
}

} // namespace editorfind

using namespace editorfind;

bool CodeEdit::find(const CodeEditBufferPosition &start, const QString &findString, const FindParameters &options)
{
    updateFlags |= 0x02;
    const quint32 flags = options.flags;
    const bool backwards = flags & FindParameters::Backwards;
    const bool report = flags & FindParameters::ReportStatus;
    const bool wrap = flags & FindParameters::WrapAround;
    int column = start.column;
    if (!(flags & FindParameters::StartExactly) && isSelecting())
        column = std::min(selectionAnchor, selectionEnd).column + (backwards ? -1 : 1);
    const int lineCount = buffer.lineCount();
    // The start line is clamped once; the end of the search compares with
    // the clamped line, which a wrapped search meets again.
    const int startLine = std::clamp(start.line, 0, lineCount);
    int line = startLine;
    CodeEditLines::const_iterator node = buffer.lines.iteratorAt(line);
    if (report)
        Q_EMIT message(tr("Ready"));
    lastFindPattern = findRegExp(findString, flags);
    setHighlightPattern(lastFindPattern, flags & FindParameters::WholeWord);

    // Every line once before the wrap and once after it, the start line and
    // the place past the last line: the search ends even where a backward
    // search from past the end never meets its start line again.
    bool wrapped = false;
    for (int visits = 2 * lineCount + 3; visits > 0; --visits) {
        if (column >= 0 && node != buffer.lines.end()) {
            QString matched;
            QRegularExpressionMatch match;
            const int at = findInText(lastFindPattern, (*node)->text, column, flags, matched, &match);
            if (at >= 0) {
                lastFindMatch = match;
                const CodeEditBufferPosition end(line, at + int(matched.size()));
                setSelection(CodeEditSelection{CodeEditBufferPosition(line, at), end}, true);
                setCaretPosition(end);
                ensureCaretVisible(true);
                return true;
            }
        }
        if (line == startLine && wrapped)
            break;
        if (backwards) {
            if (line > 0) {
                --line;
                --node;
                column = int((*node)->text.size());
                continue;
            }
            if (!wrap)
                return false;
            line = std::max(0, lineCount - 1);
            node = lineCount > 0 ? std::prev(buffer.lines.end()) : buffer.lines.end();
            column = node != buffer.lines.end() ? int((*node)->text.size()) : 0;
            wrapped = true;
            if (report)
                Q_EMIT note(tr("Passed the start of file"));
        } else {
            if (line < lineCount) {
                ++line;
                ++node;
                column = 0;
                continue;
            }
            if (!wrap)
                return false;
            line = 0;
            node = buffer.lines.begin();
            column = 0;
            wrapped = true;
            if (report)
                Q_EMIT note(tr("Passed the end of file"));
        }
    }
    if (report)
        Q_EMIT error(tr("Can't find '%1'").arg(findString));
    return false;
}

void CodeEdit::findNext()
{
    repeatFind(*this, false);
}

void CodeEdit::findPrev()
{
    repeatFind(*this, true);
}

void CodeEdit::findNextSelected()
{
    findSelected(*this, false);
}

void CodeEdit::findPrevSelected()
{
    findSelected(*this, true);
}

void CodeEdit::replaceText(const CodeEditBufferPosition &position, const QString &oldText, const QString &newText,
                           bool record)
{
    if (checkEditable())
        replaceCheckedText(*this, position, oldText, newText, record);
}

void CodeEdit::replaceNext()
{
    FindParameters parameters = savedParameters();
    parameters.flags |= ReportAndWrap;
    if (hasSelection()) {
        QString replacement = parameters.replaceText;
        if (parameters.flags & FindParameters::RegularExpression)
            expandCaptures(lastFindMatch, replacement);
        const CodeEditBufferPosition earlier = std::min(selectionAnchor, selectionEnd);
        if (selectionAnchor.line != selectionEnd.line) {
            // A selection over lines is replaced as what it is: its text
            // deleted and the replacement inserted, one undo step.
            beginTransaction(0, 0);
            deleteSelection();
            insertTextAt(earlier, replacement, true);
            endTransaction(0);
        } else {
            replaceText(earlier, selectedText(), replacement, true);
        }
        if (selectionMode == 0 || anchorDisplay.column != endDisplay.column)
            clearSelection();
        updateSelectionHighlight();
        requestRepaint();
    }
    beginTransaction(0, 0);
    find(caret, parameters.findText, parameters);
    endTransaction(0x02);
}

void CodeEdit::replaceAll()
{
    replaceAll(savedParameters());
}

void CodeEdit::replaceAll(const FindParameters &parameters)
{
    const QRegularExpression regExp = parameters.regExp();
    if (regExp.pattern().isEmpty())
        return;
    // Asked once for all replacements: a document that may not be changed
    // is left alone, with nothing reported but what the check shows.
    if (!checkEditable())
        return;
    SearchRange range = searchRange(*this);
    const bool block = range.inSelection && selectionMode == 1;
    const int left = std::min(selectionAnchor.column, selectionEnd.column);
    const int right = std::max(selectionAnchor.column, selectionEnd.column);
    const bool wholeWord = parameters.flags & FindParameters::WholeWord;
    beginTransaction(0, 0);
    int count = 0;
    for (int line = range.earlier.line; line <= range.later.line && line < buffer.lineCount(); ++line) {
        int column = block ? left : (line == range.earlier.line ? range.earlier.column : 0);
        for (;;) {
            const QString text = buffer.lineAt(line)->text;
            QString matched;
            QRegularExpressionMatch match;
            const int at = searchText(regExp, text, column, true, wholeWord, matched, &match);
            if (at < 0)
                break;
            const int end = at + int(matched.size());
            if (block ? end > right : (line == range.later.line && end > range.later.column))
                break;
            QString replacement = parameters.replaceText;
            if (parameters.flags & FindParameters::RegularExpression)
                expandCaptures(match, replacement);
            replaceCheckedText(*this, CodeEditBufferPosition(line, at), matched, replacement, true);
            ++count;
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

void CodeEdit::markAll(const FindParameters &parameters)
{
    const QRegularExpression regExp = parameters.regExp();
    if (regExp.pattern().isEmpty())
        return;
    const SearchRange range = searchRange(*this);
    const bool wholeWord = parameters.flags & FindParameters::WholeWord;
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
        if (path().isEmpty())
            BookmarksWindow::markBookmarkLine(this, line, fill);
        else
            bookmarksWindow().setBookmark(path(), line, -1, 0, fill);
        ++count;
    }
    endTransaction(0x02);
    Q_EMIT message(countMessage(count, "1 occurrence has been marked.", " occurrences have been marked."));
}

void CodeEdit::markAllSelected()
{
    bool isWord = false;
    const QString text = selectionOrWordAtCaret(&isWord);
    if (text.isEmpty())
        return;
    FindParameters parameters;
    parameters.findText = text;
    parameters.fileTypes = QStringLiteral("*.*");
    parameters.flags = FindParameters::MatchCase | (isWord ? quint32(FindParameters::WholeWord) : 0u);
    markAll(parameters);
}

QString CodeEdit::wordAtCaret() const
{
    const CodeEditLine *line = buffer.lineAt(caret.line);
    if (!line)
        return QString();
    const auto [start, end] = wordBounds(line->text, caret.column);
    return line->text.mid(start, end - start);
}

QString CodeEdit::selectionOrWordAtCaret(bool *isWord) const
{
    if (isSelecting() && selectionAnchor.line == selectionEnd.line) {
        const QString selected = selectedText();
        if (!selected.isEmpty()) {
            if (isWord)
                *isWord = false;
            return selected;
        }
    }
    if (isWord)
        *isWord = true;
    return wordAtCaret();
}

void CodeEdit::selectWord()
{
    recordMacroCommand(selectWordCode);
    const CodeEditLine *line = buffer.lineAt(caret.line);
    if (!line)
        return;
    const auto [start, end] = wordBounds(line->text, caret.column);
    if (start == end)
        return;
    setSelection(CodeEditSelection{CodeEditBufferPosition(caret.line, start), CodeEditBufferPosition(caret.line, end)},
                 true);
}

bool CodeEdit::searchLines(const QRegularExpression &regExp, bool forward, int &column, int &line,
                           CodeEditLines::const_iterator &node, int &budget) const
{
    while (node != buffer.lines.end() && budget != 0) {
        if (column >= 0) {
            QString matched;
            const int at = searchText(regExp, (*node)->text, column, forward, false, matched);
            column = at;
            if (at >= 0)
                return true;
        }
        --budget;
        if (forward) {
            ++node;
            ++line;
            column = 0;
        } else {
            // Stepping back from the first line leaves the list.
            node = node == buffer.lines.begin() ? buffer.lines.end() : std::prev(node);
            --line;
            column = node != buffer.lines.end() ? int((*node)->text.size()) : 0;
        }
    }
    return false;
}
