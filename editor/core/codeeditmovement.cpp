// The keyboard movement commands of CodeEdit: character, word and row steps
// with their extending, block-extending and non-wrapping forms, and deleting
// a word. Each records its command number before it acts and runs as one
// edit transaction (or a short series); the transaction's update flags decide
// what becomes of the selection: 0x08 starts or extends it, 0x10 clears it,
// 0x800 drops a block selection spanning rows.

#include "editor/core/codeedit.h"

#include "editor/commands/keystrokerecorder.h"
#include "support/texthelpers.h"

#include <algorithm>

namespace {

// Command numbers of the keystroke recorder.
enum MovementCode {
    DeleteWordLeftCode = 0x09,
    DeleteWordRightCode = 0x0A,
    CharLeftCode = 0x31,
    CharLeftExtendCode = 0x32,
    CharLeftBlockExtendCode = 0x33,
    CharRightCode = 0x34,
    CharRightExtendCode = 0x35,
    CharRightBlockExtendCode = 0x36,
    WordLeftCode = 0x37,
    WordLeftExtendCode = 0x38,
    WordRightCode = 0x39,
    WordRightExtendCode = 0x3A,
    LineUpCode = 0x3B,
    LineUpExtendCode = 0x3C,
    LineUpBlockExtendCode = 0x3D,
    LineUpChunkCode = 0x3E,
    LineDownCode = 0x3F,
    LineDownExtendCode = 0x40,
    LineDownBlockExtendCode = 0x41,
    LineDownChunkCode = 0x42,
};

// Rows a chunk step moves.
constexpr int ChunkRows = 5;

// Update flags of the transactions.
constexpr int ExtendSelection = 0x08;
constexpr int ClearSelection = 0x10;
constexpr int DropMultiRowBlock = 0x800;
constexpr int PlainWordMove = DropMultiRowBlock | ClearSelection;

bool isSpace(QChar character)
{
    return character.isSpace();
}

CodeEditBufferPosition earlierSelectionEnd(const CodeEdit &editor)
{
    return std::min(editor.caret.selectionAnchor(), editor.caret.selectionEnd());
}

CodeEditBufferPosition laterSelectionEnd(const CodeEdit &editor)
{
    return std::max(editor.caret.selectionAnchor(), editor.caret.selectionEnd());
}

const QString *lineText(const CodeEdit &editor, int line)
{
    const CodeEditLine *record = editor.buffer.lineAt(line);
    return record ? &record->text : nullptr;
}

// One character left, wrapping to the end of the previous visible line.
CodeEditBufferPosition leftWrapping(const CodeEdit &editor, const CodeEditBufferPosition &from)
{
    if (from.column > 0)
        return CodeEditBufferPosition(from.line, from.column - 1);
    if (from.line <= 0)
        return CodeEditBufferPosition(0, 0);
    const int previous = editor.coordinates.visibleLineToLine(editor.coordinates.lineToVisibleLine(from.line) - 1);
    const QString *text = lineText(editor, previous);
    return CodeEditBufferPosition(previous, text ? int(text->size()) : 0);
}

// One character right, wrapping to the start of the next visible line; at
// the end of the document the position stays.
CodeEditBufferPosition rightWrapping(const CodeEdit &editor, const CodeEditBufferPosition &from)
{
    const QString *text = lineText(editor, from.line);
    if (!text || from.column < text->size())
        return CodeEditBufferPosition(from.line, from.column + 1);
    const int next = editor.coordinates.visibleLineToLine(editor.coordinates.lineToVisibleLine(from.line) + 1);
    if (next >= editor.buffer.lineCount())
        return from;
    return CodeEditBufferPosition(next, 0);
}

int skipForward(const QString &text, int index, bool (*within)(QChar))
{
    while (index < text.size() && within(text.at(index)))
        ++index;
    return index;
}

int skipBackward(const QString &text, int index, bool (*within)(QChar))
{
    while (index > 0 && within(text.at(index - 1)))
        --index;
    return index;
}

bool isNotWordChar(QChar character)
{
    return !isWordChar(character);
}

bool isPunctuation(QChar character)
{
    return !isWordChar(character) && !isSpace(character);
}

// The column a word step right reaches within the text from a column before
// its end: over the group at the column, then over white space.
int wordRightColumn(const QString &text, int column)
{
    const QChar first = text.at(column);
    if (isWordChar(first))
        column = skipForward(text, column, isWordChar);
    else if (isSpace(first))
        column = skipForward(text, column, isSpace);
    else
        column = skipForward(text, column, isNotWordChar);
    return skipForward(text, column, isSpace);
}

// The start of the group before index i, white space before it skipped.
int wordLeftColumn(const QString &text, int i)
{
    i = skipBackward(text, i, isSpace);
    if (i == 0)
        return 0;
    return skipBackward(text, i, isWordChar(text.at(i - 1)) ? isWordChar : isNotWordChar);
}

// The last character of the group before index i.
int wordLeftEndColumn(const QString &text, int i)
{
    if (i > 0) {
        const QChar before = text.at(i - 1);
        if (isWordChar(before))
            i = skipBackward(text, skipBackward(text, i, isWordChar), isSpace);
        else if (isSpace(before))
            i = skipBackward(text, i, isSpace);
        else
            i = skipBackward(text, skipBackward(text, i, isPunctuation), isSpace);
    }
    return std::max(0, i - 1);
}

// Where a word step left starts: (line, index) on the caret's line, or the
// end of the line above from column 0; none at the start of the document or
// from a line that does not exist.
bool wordLeftStart(const CodeEdit &editor, int &line, int &index)
{
    line = editor.caret.position().line;
    const QString *text = lineText(editor, line);
    if (editor.caret.position().column > 0) {
        if (!text)
            return false;
        index = std::min(editor.caret.position().column, int(text->size()));
        return true;
    }
    if (line <= 0)
        return false;
    text = lineText(editor, --line);
    if (!text)
        return false;
    index = int(text->size());
    return true;
}

} // namespace

// --- Shared steps.

namespace {

// Puts the caret at `target` in one transaction opened and closed with the
// flags.
void moveCaretWith(CodeEdit &editor, const CodeEditBufferPosition &target, int openFlags, int closeFlags)
{
    editor.beginTransaction(openFlags, 0);
    editor.setCaretPosition(target);
    editor.endTransaction(closeFlags);
}

// Enters block mode with display ends taken from the present selection ends.
void enterBlockMode(CodeEdit &editor)
{
    if (editor.caret.selectionMode() == 1)
        return;
    editor.caret.enterBlockMode();
}

// One visible row up or down at the preferred column's screen column.
void stepRow(CodeEdit &editor, int rows)
{
    const CodeEditBufferPosition display
        = editor.coordinates.bufferToDisplayPosition(CodeEditBufferPosition(editor.caret.position().line, editor.caret.preferredColumn()));
    const CodeEditBufferPosition target(display.line + rows, display.column);
    editor.setCaretPosition(editor.coordinates.displayToBufferPosition(target));
}

// lineUp, lineDown and their chunk forms: without a selection each row is a
// transaction of its own; with one the caret starts from its end in the
// direction of travel and the selection goes.
void rowCommand(CodeEdit &editor, int direction, int steps)
{
    if (!editor.isSelecting()) {
        for (int step = 0; step < steps; ++step) {
            editor.beginTransaction(DropMultiRowBlock, 0);
            stepRow(editor, direction);
            editor.endTransaction(DropMultiRowBlock);
        }
        return;
    }
    editor.beginTransaction(0, 0);
    editor.setCaretPosition(direction < 0 ? earlierSelectionEnd(editor) : laterSelectionEnd(editor));
    for (int step = 0; step < steps; ++step) {
        editor.beginTransaction(0, 0);
        stepRow(editor, direction);
        editor.endTransaction(0);
    }
    editor.endTransaction(ClearSelection);
}

void extendRow(CodeEdit &editor, int direction)
{
    editor.beginTransaction(ExtendSelection, 0);
    stepRow(editor, direction);
    editor.endTransaction(ExtendSelection);
}

} // namespace

// --- Character commands.

namespace {

// One repetition of charLeft, charRight and their non-wrapping forms: with a
// selection to its end on that side (clearing it), else one step.
void characterStep(CodeEdit &editor, int code, bool leftwards, bool wrapping)
{
    recordMacroCommand(code);
    if (editor.isSelecting()) {
        moveCaretWith(editor, leftwards ? earlierSelectionEnd(editor) : laterSelectionEnd(editor), 0,
                      ClearSelection);
        return;
    }
    const CodeEditBufferPosition &caret = editor.caret.position();
    CodeEditBufferPosition target(caret.line, caret.column + (leftwards ? -1 : 1));
    if (wrapping)
        target = leftwards ? leftWrapping(editor, caret) : rightWrapping(editor, caret);
    moveCaretWith(editor, target, wrapping ? DropMultiRowBlock | 0x4 : DropMultiRowBlock, 0);
}

void repeatCharacterStep(CodeEdit &editor, int code, bool leftwards, bool wrapping)
{
    for (int count = editor.commandOperations.takeArgument(); count > 0; --count)
        characterStep(editor, code, leftwards, wrapping);
}

} // namespace

void CodeEdit::charLeft()
{
    repeatCharacterStep(*this, CharLeftCode, true, true);
}

void CodeEdit::charLeftNoWrap()
{
    repeatCharacterStep(*this, CharLeftCode, true, false);
}

void CodeEdit::charRight()
{
    repeatCharacterStep(*this, CharRightCode, false, !fields.options.virtualSpace);
}

void CodeEdit::charRightNoWrap()
{
    repeatCharacterStep(*this, CharRightCode, false, false);
}

void CodeEdit::charLeftExtend()
{
    recordMacroCommand(CharLeftExtendCode);
    moveCaretWith(*this, leftWrapping(*this, caret.position()), ExtendSelection, ExtendSelection | 0x02);
}

void CodeEdit::charRightExtend()
{
    recordMacroCommand(CharRightExtendCode);
    const int flags = fields.options.virtualSpace ? ExtendSelection : ExtendSelection | 0x4;
    const CodeEditBufferPosition target
        = fields.options.virtualSpace ? CodeEditBufferPosition(caret.position().line, caret.position().column + 1) : rightWrapping(*this, caret.position());
    moveCaretWith(*this, target, flags, flags);
}

void CodeEdit::charLeftBlockExtend()
{
    if (caret.position().column <= 0)
        return;
    recordMacroCommand(CharLeftBlockExtendCode);
    enterBlockMode(*this);
    moveCaretWith(*this, CodeEditBufferPosition(caret.position().line, caret.position().column - 1), ExtendSelection,
                  ExtendSelection | 0x02);
}

void CodeEdit::charRightBlockExtend()
{
    recordMacroCommand(CharRightBlockExtendCode);
    enterBlockMode(*this);
    moveCaretWith(*this, CodeEditBufferPosition(caret.position().line, caret.position().column + 1), ExtendSelection, ExtendSelection);
}

// --- Word commands. They move from the caret, not from a selection's ends.

namespace {

// The target of a word step right; false when there is none (the last line's
// end, or a line past the document).
bool wordRightTarget(const CodeEdit &editor, CodeEditBufferPosition &target)
{
    const int line = editor.caret.position().line;
    const QString *text = lineText(editor, line);
    if (!text)
        return false;
    if (editor.caret.position().column < text->size()) {
        target = CodeEditBufferPosition(line, wordRightColumn(*text, std::max(0, editor.caret.position().column)));
        return true;
    }
    if (line >= editor.buffer.lineCount() - 1)
        return false;
    target = CodeEditBufferPosition(line + 1, skipForward(*lineText(editor, line + 1), 0, isSpace));
    return true;
}

void wordRightMove(CodeEdit &editor, int code, int flags)
{
    recordMacroCommand(code);
    CodeEditBufferPosition target;
    if (wordRightTarget(editor, target))
        moveCaretWith(editor, target, flags, flags);
}

void wordLeftMove(CodeEdit &editor, int code, int flags, int (*column)(const QString &, int))
{
    recordMacroCommand(code);
    int line = 0;
    int index = 0;
    if (!wordLeftStart(editor, line, index))
        return;
    moveCaretWith(editor, CodeEditBufferPosition(line, column(*lineText(editor, line), index)), flags, flags);
}

} // namespace

void CodeEdit::wordRight()
{
    wordRightMove(*this, WordRightCode, PlainWordMove);
}

void CodeEdit::wordRightEnd()
{
    wordRightMove(*this, WordRightCode, PlainWordMove);
}

void CodeEdit::wordRightExtend()
{
    wordRightMove(*this, WordRightExtendCode, ExtendSelection);
}

void CodeEdit::wordRightEndExtend()
{
    wordRightMove(*this, WordRightCode, ExtendSelection);
}

void CodeEdit::wordLeft()
{
    wordLeftMove(*this, WordLeftCode, PlainWordMove, wordLeftColumn);
}

void CodeEdit::wordLeftExtend()
{
    wordLeftMove(*this, WordLeftExtendCode, ExtendSelection, wordLeftColumn);
}

void CodeEdit::wordLeftEnd()
{
    wordLeftMove(*this, WordLeftCode, PlainWordMove, wordLeftEndColumn);
}

void CodeEdit::wordLeftEndExtend()
{
    wordLeftMove(*this, WordLeftCode, ExtendSelection, wordLeftEndColumn);
}

// --- Row commands.

void CodeEdit::lineUp()
{
    recordMacroCommand(LineUpCode);
    rowCommand(*this, -1, 1);
}

void CodeEdit::lineDown()
{
    recordMacroCommand(LineDownCode);
    rowCommand(*this, 1, 1);
}

void CodeEdit::lineUpChunk()
{
    recordMacroCommand(LineUpChunkCode);
    rowCommand(*this, -1, ChunkRows);
}

void CodeEdit::lineDownChunk()
{
    recordMacroCommand(LineDownChunkCode);
    rowCommand(*this, 1, ChunkRows);
}

void CodeEdit::lineUpExtend()
{
    recordMacroCommand(LineUpExtendCode);
    extendRow(*this, -1);
}

void CodeEdit::lineDownExtend()
{
    recordMacroCommand(LineDownExtendCode);
    extendRow(*this, 1);
}

void CodeEdit::lineUpBlockExtend()
{
    recordMacroCommand(LineUpBlockExtendCode);
    enterBlockMode(*this);
    extendRow(*this, -1);
}

void CodeEdit::lineDownBlockExtend()
{
    recordMacroCommand(LineDownBlockExtendCode);
    enterBlockMode(*this);
    extendRow(*this, 1);
}

// --- Deleting a word: the selection first, then the word the extending
// word step selects from the caret, in one undo step of kind "Delete".

namespace {

void deleteWordBy(CodeEdit &editor, int code, void (CodeEdit::*extend)())
{
    recordMacroCommand(code);
    editor.beginTransaction(0, 3);
    if (editor.isSelecting())
        editor.deleteSelection();
    editor.setSelectionEndpoint(0, editor.caret.position());
    (editor.*extend)();
    editor.deleteSelection();
    editor.endTransaction(PlainWordMove);
}

} // namespace

void CodeEdit::deleteWordLeft()
{
    if (!checkEditable() || caret.position() == CodeEditBufferPosition(0, 0))
        return;
    deleteWordBy(*this, DeleteWordLeftCode, &CodeEdit::wordLeftExtend);
}

void CodeEdit::deleteWordRight()
{
    if (!checkEditable() || caret.position() >= endOfDocument())
        return;
    deleteWordBy(*this, DeleteWordRightCode, &CodeEdit::wordRightExtend);
}
