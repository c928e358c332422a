/*
 * Builds a document with folds and then changes it one random step at a time, with every choice
 * drawn from the generator the caller passes in. Two kinds of position feed the edits: buffer
 * positions, which count the document's lines, and display positions, which count the rows visible
 * in view 0, so the two differ below a collapsed fold. A step begins and ends with no selection
 * and selection mode 0, and its edits sit inside one transaction. The editor's document is the
 * only state carried from one step to the next.
 */
#pragma once

// Random runs of the editor's recorded edit primitives, over stream and
// block selections and a document with collapsed folds: each call makes one
// undo step of one primitive at random places (also past the end of lines
// and of the document).

#include "editor/core/codeedit.h"
#include "editor/document/codeedittransaction.h"
#include "tests/codeeditinspector.h"

#include <QRandomGenerator>
#include <QStringList>

namespace randomedits {

inline QString randomText(QRandomGenerator &random)
{
    // The upper bound of bounded() is exclusive, so one to three pieces are joined and the text is
    // never empty.
    static const QStringList pieces = {QStringLiteral("a"),   QStringLiteral("bc"),  QStringLiteral(" "),
                                       QStringLiteral("\t"),  QStringLiteral("\n"),  QStringLiteral("x y"),
                                       QStringLiteral("  "),  QStringLiteral("{"),   QStringLiteral("}\n"),
                                       QStringLiteral("int"), QStringLiteral(";\n"), QStringLiteral("//")};
    QString text;
    const int count = random.bounded(1, 4);
    for (int index = 0; index < count; ++index)
        text += pieces[random.bounded(int(pieces.size()))];
    return text;
}

// Text without line breaks, for the column primitives' single rows.
inline QString randomRowText(QRandomGenerator &random)
{
    QString text = randomText(random);
    // A draw such as "\n" alone is empty once its breaks are gone; "q" then stands in, so callers
    // always get at least one character.
    text.remove(QLatin1Char('\n'));
    return text.isEmpty() ? QStringLiteral("q") : text;
}

// With `beyond` 0 the position lies in the text, the end of the line included, and the document
// needs at least one line. A larger value widens both ranges: with 2, a line of five characters
// gives columns 0 to 7, and a line past the last one counts as empty and gives 0 to 2.
inline CodeEditBufferPosition randomPosition(const CodeEdit &editor, QRandomGenerator &random, int beyond = 0)
{
    const int line = random.bounded(inspect(editor).buffer().lineCount() + beyond);
    const CodeEditLine *record = inspect(editor).buffer().lineAt(line);
    const int length = record ? int(record->text.size()) : 0;
    return CodeEditBufferPosition(line, random.bounded(length + 1 + beyond));
}

inline CodeEditBufferPosition randomDisplayPosition(const CodeEdit &editor, QRandomGenerator &random)
{
    // The column is 0 to 11 whatever the row holds, so on short rows it often lies past the end of
    // the text.
    const int rows = inspect(editor).buffer().visibleLineCount(0);
    return CodeEditBufferPosition(random.bounded(rows), random.bounded(12));
}

// One selection in three is a block (mode 1), given in display positions; the others are streams,
// given in buffer positions. The mode is stored first because the branch reads it back from the
// caret.
inline void randomSelection(CodeEdit &editor, QRandomGenerator &random)
{
    editor.clearSelection();
    inspect(editor).caret().storeSelectionMode(random.bounded(3) == 0 ? 1 : 0);
    if (inspect(editor).caret().selectionMode() == 1) {
        const CodeEditBufferPosition anchor = randomDisplayPosition(editor, random);
        inspect(editor).caret().storeBlockSelection({anchor, randomDisplayPosition(editor, random)});
        editor.setCaretPosition(inspect(editor).caret().selectionEnd(), true);
    } else {
        // Both ends are drawn independently, so the selection may be empty or have its second end
        // before its first.
        inspect(editor).caret().storeSelection({randomPosition(editor, random), randomPosition(editor, random)});
        editor.setCaretPosition(inspect(editor).caret().selectionEnd(), true);
    }
}

// One random primitive as one undo step.
inline void randomPrimitive(CodeEdit &editor, QRandomGenerator &random)
{
    editor.clearSelection();
    inspect(editor).caret().storeSelectionMode(0);
    editor.beginTransaction(0, random.bounded(24));
    // Values 0 to 14 have their own case and 15 falls to the default. Each case leaves by break,
    // since a return would skip endTransaction below.
    switch (random.bounded(16)) {
    case 0:
        // The one case that passes `beyond`: in a document of 10 lines the line drawn is 0 to 11.
        editor.insertTextAt(randomPosition(editor, random, 2), randomText(random), true);
        break;
    case 1: {
        CodeEditBufferPosition from = randomPosition(editor, random);
        CodeEditBufferPosition to = randomPosition(editor, random);
        // The draws come in either order, so they are sorted here; equal ones give an empty range.
        inspect(editor).editOperations().deleteText(std::min(from, to), std::max(from, to), true);
        break;
    }
    case 2:
        // The number runs from -1 to 3, so zero and a negative value are tried too, and the text
        // may hold line breaks.
        inspect(editor).editOperations().insertColumnText(randomDisplayPosition(editor, random), random.bounded(-1, 4),
                                                          random.bounded(2) ? randomRowText(random)
                                                                            : randomText(random),
                                                          random.bounded(2), true);
        break;
    case 3:
        inspect(editor).editOperations().overwriteColumnText(randomDisplayPosition(editor, random),
                                                             random.bounded(-1, 4),
                                                             randomRowText(random) + QLatin1Char('\n')
                                                                 + randomRowText(random),
                                                             true);
        break;
    case 4:
        inspect(editor).editOperations().deleteBlock(randomDisplayPosition(editor, random),
                                                     randomDisplayPosition(editor, random), true);
        break;
    case 5:
        inspect(editor).editOperations().deleteColumnText(randomDisplayPosition(editor, random), random.bounded(1, 4),
                                                          random.bounded(1, 4), true);
        break;
    case 6:
        inspect(editor).editOperations().deleteBlockWhitespace(randomPosition(editor, random), random.bounded(-4, 5),
                                                               random.bounded(1, 4), true);
        break;
    case 7:
        inspect(editor).editOperations().insertWhitespace(inspect(editor).fields().options.useTabs,
                                                          randomPosition(editor, random), random.bounded(1, 9), true);
        break;
    case 8: {
        // One to three changes are made to a copy of the lines, which is then handed over whole.
        // An index equal to the size appends; otherwise one time in four the line is removed,
        // unless it is the last one left, and else text is put in front of it.
        QStringList texts = inspect(editor).buffer().lineList();
        for (int change = random.bounded(1, 4); change > 0; --change) {
            const int line = random.bounded(int(texts.size()) + 1);
            if (line == texts.size())
                texts.append(randomRowText(random));
            else if (random.bounded(4) == 0 && texts.size() > 1)
                texts.removeAt(line);
            else
                texts[line] = randomRowText(random) + texts[line];
        }
        inspect(editor).editOperations().updateLines(texts, true);
        break;
    }
    case 9:
        editor.moveLines(random.bounded(inspect(editor).buffer().lineCount()), random.bounded(1, 4),
                         random.bounded(-3, 4), true);
        break;
    case 10:
        editor.setCaretPosition(randomPosition(editor, random));
        inspect(editor).editOperations().overwriteText(randomRowText(random));
        break;
    case 11:
        // Deletion and insertion share the enclosing transaction, and so one undo step.
        randomSelection(editor, random);
        editor.deleteSelection();
        editor.insertText(randomText(random));
        break;
    case 12:
        randomSelection(editor, random);
        editor.deleteSelection();
        break;
    case 13:
        editor.setCaretPosition(randomPosition(editor, random));
        // The text mixes a CR LF pair with a lone CR.
        inspect(editor).editOperations().insertPlainText(QStringLiteral("p\r\nq\rr"));
        break;
    case 14:
        randomSelection(editor, random);
        editor.cast(QStringLiteral("long"));
        break;
    default:
        editor.setCaretPosition(randomPosition(editor, random));
        inspect(editor).editOperations().typeCharacter(random.bounded(2) ? QLatin1Char('z') : QLatin1Char('\n'));
        break;
    }
    editor.endTransaction(0);
    editor.clearSelection();
    inspect(editor).caret().storeSelectionMode(0);
}

// A starting document of `count` lines with fold marks every few lines and
// some folds collapsed in the first view.
inline QStringList foldedStart(CodeEdit &editor, int count)
{
    QStringList texts;
    for (int index = 0; index < count; ++index)
        texts.append(index % 5 == 0 ? QStringLiteral("f%1 {").arg(index) : QStringLiteral("\tline %1").arg(index));
    inspect(editor).buffer().setLines(texts);
    int index = 0;
    for (const auto &line : inspect(editor).buffer().lines) {
        line->foldLevel = index % 5 == 0 ? 0 : 1;
        if (index % 5 == 0)
            line->flags |= CodeEditLine::FoldStart;
        ++index;
    }
    inspect(editor).buffer().collapsed[0] = {5, 15};
    return texts;
}

} // namespace randomedits
