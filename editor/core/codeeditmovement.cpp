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

CodeEditBufferPosition earlierSelectionEnd(const CodeEditCaret &caret)
{
    return std::min(caret.selectionAnchor(), caret.selectionEnd());
}

CodeEditBufferPosition laterSelectionEnd(const CodeEditCaret &caret)
{
    return std::max(caret.selectionAnchor(), caret.selectionEnd());
}

const QString *lineText(const CodeEditBuffer &buffer, int line)
{
    const CodeEditLine *record = buffer.lineAt(line);
    return record ? &record->text : nullptr;
}

// One character right, wrapping to the start of the next visible line; at
// the end of the document the position stays.
CodeEditBufferPosition rightWrapping(const CodeEditCoordinates &coordinates, const CodeEditBuffer &buffer,
                                     const CodeEditBufferPosition &from)
{
    const QString *text = lineText(buffer, from.line);
    if (!text || from.column < text->size())
        return CodeEditBufferPosition(from.line, from.column + 1);
    const int next = coordinates.visibleLineToLine(coordinates.lineToVisibleLine(from.line) + 1);
    if (next >= buffer.lineCount())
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
bool wordLeftStart(const CodeEditCaret &caret, const CodeEditBuffer &buffer, int &line, int &index)
{
    line = caret.position().line;
    const QString *text = lineText(buffer, line);
    if (caret.position().column > 0) {
        if (!text)
            return false;
        index = std::min(caret.position().column, int(text->size()));
        return true;
    }
    if (line <= 0)
        return false;
    text = lineText(buffer, --line);
    if (!text)
        return false;
    index = int(text->size());
    return true;
}

} // namespace

// --- Shared steps.

namespace {

// What the steps below use: the edit brackets around each step, the caret
// they move, and the lines and rows they move over.
struct MovementParts {
    CodeEditBrackets &brackets;
    CodeEditCaret &caret;
    const CodeEditBuffer &buffer;
    const CodeEditCoordinates &coordinates;
};

// Enters block mode with display ends taken from the present selection ends.
void enterBlockMode(CodeEditCaret &caret)
{
    if (caret.selectionMode() == 1)
        return;
    caret.enterBlockMode();
}

// One visible row up or down at the preferred column's screen column.
void stepRow(const MovementParts &parts, int rows)
{
    const CodeEditBufferPosition display = parts.coordinates.bufferToDisplayPosition(
        CodeEditBufferPosition(parts.caret.position().line, parts.caret.preferredColumn()));
    const CodeEditBufferPosition target(display.line + rows, display.column);
    parts.caret.setPosition(parts.coordinates.displayToBufferPosition(target));
}

// lineUp, lineDown and their chunk forms: without a selection each row is a
// transaction of its own; with one the caret starts from its end in the
// direction of travel and the selection goes.
void rowCommand(const MovementParts &parts, int direction, int steps)
{
    CodeEditBrackets &brackets = parts.brackets;
    if (!parts.caret.isSelecting()) {
        for (int step = 0; step < steps; ++step) {
            brackets.beginTransaction(DropMultiRowBlock, 0);
            stepRow(parts, direction);
            brackets.endTransaction(DropMultiRowBlock);
        }
        return;
    }
    brackets.beginTransaction(0, 0);
    parts.caret.setPosition(direction < 0 ? earlierSelectionEnd(parts.caret) : laterSelectionEnd(parts.caret));
    for (int step = 0; step < steps; ++step) {
        brackets.beginTransaction(0, 0);
        stepRow(parts, direction);
        brackets.endTransaction(0);
    }
    brackets.endTransaction(ClearSelection);
}

void extendRow(const MovementParts &parts, int direction)
{
    parts.brackets.beginTransaction(ExtendSelection, 0);
    stepRow(parts, direction);
    parts.brackets.endTransaction(ExtendSelection);
}

} // namespace

// --- Character commands.

namespace {

// One repetition of charLeft, charRight and their non-wrapping forms: with a
// selection to its end on that side (clearing it), else one step.
void characterStep(const MovementParts &parts, int code, bool leftwards, bool wrapping)
{
    recordMacroCommand(code);
    if (parts.caret.isSelecting()) {
        const CodeEditBufferPosition end = leftwards ? earlierSelectionEnd(parts.caret) : laterSelectionEnd(parts.caret);
        parts.caret.moveInBracket(end, 0, ClearSelection);
        return;
    }
    const CodeEditBufferPosition &caret = parts.caret.position();
    CodeEditBufferPosition target(caret.line, caret.column + (leftwards ? -1 : 1));
    if (wrapping)
        target = leftwards ? parts.coordinates.positionBefore(caret)
                           : rightWrapping(parts.coordinates, parts.buffer, caret);
    parts.caret.moveInBracket(target, wrapping ? DropMultiRowBlock | 0x4 : DropMultiRowBlock, 0);
}

void repeatCharacterStep(const MovementParts &parts, CodeEditCommandOperations &commands, int code, bool leftwards,
                         bool wrapping)
{
    for (int count = commands.takeArgument(); count > 0; --count)
        characterStep(parts, code, leftwards, wrapping);
}

} // namespace

void CodeEdit::charLeft()
{
    repeatCharacterStep({*this, caret, buffer, coordinates}, commandOperations, CharLeftCode, true, true);
}

void CodeEdit::charLeftNoWrap()
{
    repeatCharacterStep({*this, caret, buffer, coordinates}, commandOperations, CharLeftCode, true, false);
}

void CodeEdit::charRight()
{
    repeatCharacterStep({*this, caret, buffer, coordinates}, commandOperations, CharRightCode, false,
                        !fields.options.virtualSpace);
}

void CodeEdit::charRightNoWrap()
{
    repeatCharacterStep({*this, caret, buffer, coordinates}, commandOperations, CharRightCode, false, false);
}

void CodeEdit::charLeftExtend()
{
    recordMacroCommand(CharLeftExtendCode);
    caret.moveInBracket(coordinates.positionBefore(caret.position()), ExtendSelection,
                  ExtendSelection | 0x02);
}

void CodeEdit::charRightExtend()
{
    recordMacroCommand(CharRightExtendCode);
    const int flags = fields.options.virtualSpace ? ExtendSelection : ExtendSelection | 0x4;
    const CodeEditBufferPosition target = fields.options.virtualSpace
        ? CodeEditBufferPosition(caret.position().line, caret.position().column + 1)
        : rightWrapping(coordinates, buffer, caret.position());
    caret.moveInBracket(target, flags, flags);
}

void CodeEdit::charLeftBlockExtend()
{
    if (caret.position().column <= 0)
        return;
    recordMacroCommand(CharLeftBlockExtendCode);
    enterBlockMode(caret);
    caret.moveInBracket(CodeEditBufferPosition(caret.position().line, caret.position().column - 1),
                  ExtendSelection, ExtendSelection | 0x02);
}

void CodeEdit::charRightBlockExtend()
{
    recordMacroCommand(CharRightBlockExtendCode);
    enterBlockMode(caret);
    caret.moveInBracket(CodeEditBufferPosition(caret.position().line, caret.position().column + 1),
                  ExtendSelection, ExtendSelection);
}

// --- Word commands. They move from the caret, not from a selection's ends.

namespace {

// The target of a word step right; false when there is none (the last line's
// end, or a line past the document).
bool wordRightTarget(const CodeEditCaret &caret, const CodeEditBuffer &buffer, CodeEditBufferPosition &target)
{
    const int line = caret.position().line;
    const QString *text = lineText(buffer, line);
    if (!text)
        return false;
    if (caret.position().column < text->size()) {
        target = CodeEditBufferPosition(line, wordRightColumn(*text, std::max(0, caret.position().column)));
        return true;
    }
    if (line >= buffer.lineCount() - 1)
        return false;
    target = CodeEditBufferPosition(line + 1, skipForward(*lineText(buffer, line + 1), 0, isSpace));
    return true;
}

void wordRightMove(const MovementParts &parts, int code, int flags)
{
    recordMacroCommand(code);
    CodeEditBufferPosition target;
    if (wordRightTarget(parts.caret, parts.buffer, target))
        parts.caret.moveInBracket(target, flags, flags);
}

void wordLeftMove(const MovementParts &parts, int code, int flags, int (*column)(const QString &, int))
{
    recordMacroCommand(code);
    int line = 0;
    int index = 0;
    if (!wordLeftStart(parts.caret, parts.buffer, line, index))
        return;
    const CodeEditBufferPosition target(line, column(*lineText(parts.buffer, line), index));
    parts.caret.moveInBracket(target, flags, flags);
}

} // namespace

void CodeEdit::wordRight()
{
    wordRightMove({*this, caret, buffer, coordinates}, WordRightCode, PlainWordMove);
}

void CodeEdit::wordRightEnd()
{
    wordRightMove({*this, caret, buffer, coordinates}, WordRightCode, PlainWordMove);
}

void CodeEdit::wordRightExtend()
{
    wordRightMove({*this, caret, buffer, coordinates}, WordRightExtendCode, ExtendSelection);
}

void CodeEdit::wordRightEndExtend()
{
    wordRightMove({*this, caret, buffer, coordinates}, WordRightCode, ExtendSelection);
}

void CodeEdit::wordLeft()
{
    wordLeftMove({*this, caret, buffer, coordinates}, WordLeftCode, PlainWordMove, wordLeftColumn);
}

void CodeEdit::wordLeftExtend()
{
    wordLeftMove({*this, caret, buffer, coordinates}, WordLeftExtendCode, ExtendSelection, wordLeftColumn);
}

void CodeEdit::wordLeftEnd()
{
    wordLeftMove({*this, caret, buffer, coordinates}, WordLeftCode, PlainWordMove, wordLeftEndColumn);
}

void CodeEdit::wordLeftEndExtend()
{
    wordLeftMove({*this, caret, buffer, coordinates}, WordLeftCode, ExtendSelection, wordLeftEndColumn);
}

// --- Row commands.

void CodeEdit::lineUp()
{
    recordMacroCommand(LineUpCode);
    rowCommand({*this, caret, buffer, coordinates}, -1, 1);
}

void CodeEdit::lineDown()
{
    recordMacroCommand(LineDownCode);
    rowCommand({*this, caret, buffer, coordinates}, 1, 1);
}

void CodeEdit::lineUpChunk()
{
    recordMacroCommand(LineUpChunkCode);
    rowCommand({*this, caret, buffer, coordinates}, -1, ChunkRows);
}

void CodeEdit::lineDownChunk()
{
    recordMacroCommand(LineDownChunkCode);
    rowCommand({*this, caret, buffer, coordinates}, 1, ChunkRows);
}

void CodeEdit::lineUpExtend()
{
    recordMacroCommand(LineUpExtendCode);
    extendRow({*this, caret, buffer, coordinates}, -1);
}

void CodeEdit::lineDownExtend()
{
    recordMacroCommand(LineDownExtendCode);
    extendRow({*this, caret, buffer, coordinates}, 1);
}

void CodeEdit::lineUpBlockExtend()
{
    recordMacroCommand(LineUpBlockExtendCode);
    enterBlockMode(caret);
    extendRow({*this, caret, buffer, coordinates}, -1);
}

void CodeEdit::lineDownBlockExtend()
{
    recordMacroCommand(LineDownBlockExtendCode);
    enterBlockMode(caret);
    extendRow({*this, caret, buffer, coordinates}, 1);
}

// --- Deleting a word: the selection first, then the word the extending
// word step selects from the caret, in one undo step of kind "Delete".

namespace {

void deleteWordBy(CodeEdit &editor, const CodeEditCaret &caret, int code, void (CodeEdit::*extend)())
{
    recordMacroCommand(code);
    editor.beginTransaction(0, 3);
    if (editor.isSelecting())
        editor.deleteSelection();
    editor.setSelectionEndpoint(0, caret.position());
    (editor.*extend)();
    editor.deleteSelection();
    editor.endTransaction(PlainWordMove);
}

} // namespace

void CodeEdit::deleteWordLeft()
{
    if (!checkEditable() || caret.position() == CodeEditBufferPosition(0, 0))
        return;
    deleteWordBy(*this, caret, DeleteWordLeftCode, &CodeEdit::wordLeftExtend);
}

void CodeEdit::deleteWordRight()
{
    if (!checkEditable() || caret.position() >= endOfDocument())
        return;
    deleteWordBy(*this, caret, DeleteWordRightCode, &CodeEdit::wordRightExtend);
}
