#include "editor/commands/editorcommandnumbers.h"

#include <QMetaMethod>
#include <QObject>

#include <algorithm>
#include <iterator>

namespace {

struct CommandRow
{
    int number;
    const char *signature;
};

// Ascending by number; the gaps are numbers that name no slot.
constexpr CommandRow commandRows[] = {
    {7, "deleteBack()"},
    {8, "deleteForward()"},
    {9, "deleteWordLeft()"},
    {10, "deleteWordRight()"},
    {11, "cut()"},
    {12, "cutAppend()"},
    {13, "cutLines()"},
    {14, "cutLinesAppend()"},
    {15, "cutMarked()"},
    {16, "cutMarkedAppend()"},
    {17, "copy()"},
    {18, "copyAppend()"},
    {19, "copyLines()"},
    {20, "copyLinesAppend()"},
    {21, "copyMarked()"},
    {22, "copyMarkedAppend()"},
    {23, "copyLink()"},
    {31, "paste()"},
    {32, "pasteAsString()"},
    {33, "pasteAsComment()"},
    {34, "pasteAsHTML()"},
    {35, "pasteAll()"},
    {36, "convertToString()"},
    {37, "convertToHTML()"},
    {38, "topOfWindow()"},
    {39, "topOfWindowExtend()"},
    {40, "bottomOfWindow()"},
    {41, "bottomOfWindowExtend()"},
    {42, "undo()"},
    {43, "redo()"},
    {44, "undoAll()"},
    {45, "redoAll()"},
    {46, "enter()"},
    {47, "breakLine()"},
    {48, "downLine()"},
    {49, "charLeft()"},
    {50, "charLeftExtend()"},
    {51, "charLeftBlockExtend()"},
    {52, "charRight()"},
    {53, "charRightExtend()"},
    {54, "charRightBlockExtend()"},
    {55, "wordLeft()"},
    {56, "wordLeftExtend()"},
    {57, "wordRight()"},
    {58, "wordRightExtend()"},
    {59, "lineUp()"},
    {60, "lineUpExtend()"},
    {61, "lineUpBlockExtend()"},
    {62, "lineUpChunk()"},
    {63, "lineDown()"},
    {64, "lineDownExtend()"},
    {65, "lineDownBlockExtend()"},
    {66, "lineDownChunk()"},
    {67, "lineStartToggle()"},
    {68, "lineStartToggleExtend()"},
    {69, "lineEnd()"},
    {70, "lineEndExtend()"},
    {71, "lineIndent()"},
    {72, "lineOutdent()"},
    {73, "lineNextEnd()"},
    {74, "commentSelection()"},
    {75, "uncommentSelection()"},
    {76, "toggleCommentSelection()"},
    {77, "sortAscending()"},
    {78, "sortDescending()"},
    {79, "pageUp()"},
    {80, "pageUpExtend()"},
    {81, "pageDown()"},
    {82, "pageDownExtend()"},
    {83, "documentStart()"},
    {84, "documentStartExtend()"},
    {85, "documentEndExtend()"},
    {86, "documentEnd()"},
    {87, "selectAll()"},
    {88, "selectLine()"},
    {89, "selectWord()"},
    {90, "tab()"},
    {91, "backtab()"},
    {92, "tabify()"},
    {93, "untabify()"},
    {94, "uppercase()"},
    {95, "lowercase()"},
    {96, "uppercaseHex()"},
    {97, "switchcase()"},
    {98, "alignLeft()"},
    {99, "alignRight()"},
    {100, "center()"},
    {101, "insertLineAbove()"},
    {102, "insertLineBelow()"},
    {103, "bookmarkToggle()"},
    {104, "bookmarkNext()"},
    {105, "bookmarkPrev()"},
    {106, "bookmarkFirst()"},
    {107, "bookmarkLast()"},
    {108, "bookmarkClearAll()"},
    {109, "overwriteToggle()"},
    {110, "matchDelimiter()"},
    {111, "matchDelimiterExtend()"},
    {112, "deleteLine()"},
    {113, "deleteWord()"},
    {114, "deleteStartOfLine()"},
    {115, "deleteEndOfLine()"},
    {116, "deleteSentence()"},
    {118, "transposeLines()"},
    {119, "transposeWords()"},
};

} // namespace

const char *editorCommandSignature(int number)
{
    const auto row = std::lower_bound(std::begin(commandRows), std::end(commandRows), number,
                                      [](const CommandRow &each, int wanted) { return each.number < wanted; });
    return row != std::end(commandRows) && row->number == number ? row->signature : nullptr;
}

bool invokeEditorSlot(QObject *target, const QByteArray &signature)
{
    const QMetaObject *meta = target->metaObject();
    const int index = meta->indexOfMethod(signature.constData());
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    if (method.methodType() != QMetaMethod::Slot)
        return false;
    method.invoke(target, Qt::DirectConnection);
    return true;
}
