/*
 * Manages which word lists are searched and which one receives new definitions. The search order
 * is an array in the interpreter with its top at searchOrderDepth - 1, and current holds the
 * compilation list. Words that need a top entry obtain it through one helper, which throws -50
 * when the order is empty. On the stack, lists travel as numbers that the interpreter turns back
 * into word lists.
 */
#include "forth/searchorderwords.h"

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/forthscriptmessageinterface.h"
#include "forth/wordlist.h"

namespace {

// Returns a reference to the slot itself, so that callers can replace the top entry by assigning
// to it.
WordList *&topOfSearchOrder(ForthInterpreter &interpreter)
{
    if (interpreter.searchOrderDepth == 0)
        throw ForthException(-50);
    return interpreter.searchOrder[interpreter.searchOrderDepth - 1];
}

void only(ForthInterpreter &interpreter)
{
    interpreter.searchOrder[0] = interpreter.forthWordList;
    interpreter.searchOrderDepth = 1;
}

// FIND and SEARCH-WORDLIST push what they found the same way.
void pushFound(ForthInterpreter &interpreter, PCFA *definition)
{
    interpreter.dataStack.push(definition->cfa());
    // The flag above the execution token is 1 for an immediate word and -1 for any other.
    interpreter.dataStack.push(qint64(definition->isImmediate() ? 1 : -1));
}

// WORDS: names separated by blanks, a new line before a name that would pass
// column 79.
QString wrappedNames(const QStringList &names)
{
    QString text;
    qsizetype column = 1;
    for (const QString &name : names) {
        // Columns count from 1. At column 70 a name of 9 characters stays on the line (79), while
        // one of 10 moves to the next (80).
        if (column + name.size() > 79) {
            text += u'\n';
            column = 1;
        }
        text += name + u' ';
        column += name.size() + 1;
    }
    return text + u'\n';
}

} // namespace

void FForth::execute(ForthInterpreter &interpreter)
{
    topOfSearchOrder(interpreter) = interpreter.forthWordList;
}

void FDefinitions::execute(ForthInterpreter &interpreter)
{
    // An empty search order selects FORTH here instead of throwing -50.
    interpreter.current = interpreter.searchOrderDepth == 0 ? interpreter.forthWordList
                                                            : topOfSearchOrder(interpreter);
}

void FFind::execute(ForthInterpreter &interpreter)
{
    const QString name = interpreter.popText();
    if (PCFA *definition = interpreter.find(name)) {
        pushFound(interpreter, definition);
        return;
    }
    // A failed FIND gives the name back under the 0, whereas SEARCH-WORDLIST leaves the 0 alone.
    interpreter.dataStack.push(ForthCell(name));
    interpreter.dataStack.push(qint64(0));
}

void FForthWordList::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(interpreter.forthWordList ? interpreter.forthWordList->number : qint64(0));
}

void FGetCurrent::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(interpreter.current ? interpreter.current->number : qint64(0));
}

void FGetOrder::execute(ForthInterpreter &interpreter)
{
    // Pushed from the bottom entry up, so the top of the order ends just below the count, as
    // SET-ORDER expects. A null entry shows as 0.
    for (int entry = 0; entry < interpreter.searchOrderDepth; ++entry) {
        const WordList *list = interpreter.searchOrder[entry];
        interpreter.dataStack.push(list ? list->number : qint64(0));
    }
    interpreter.dataStack.push(qint64(interpreter.searchOrderDepth));
}

void FSearchWordList::execute(ForthInterpreter &interpreter)
{
    const qint64 wid = interpreter.dataStack.pop().toInteger();
    const QString name = interpreter.popText();
    if (PCFA *definition = interpreter.wordList(wid)->find(name))
        pushFound(interpreter, definition);
    else
        interpreter.dataStack.push(qint64(0));
}

void FSetCurrent::execute(ForthInterpreter &interpreter)
{
    interpreter.current = interpreter.wordList(interpreter.dataStack.pop().toInteger());
}

void FSetOrder::execute(ForthInterpreter &interpreter)
{
    const qint64 count = interpreter.dataStack.pop().toInteger();
    if (count == -1) {
        only(interpreter);
        return;
    }
    // The count is checked before the depth changes, so a refused count leaves the search order as
    // it was. Zero is accepted and empties the order.
    if (count > ForthInterpreter::maxSearchOrder)
        throw ForthException(-49);
    if (count < 0)
        throw ForthException(-24, QStringLiteral("SET-ORDER count %1 below -1").arg(count));
    interpreter.setSearchOrderDepth(static_cast<int>(count));
    // The number nearest the top of the stack becomes the top entry: for 0 5 2, entry 1 gets list
    // 5 and entry 0 gets list 0.
    for (qint64 entry = count - 1; entry >= 0; --entry)
        interpreter.searchOrder[entry] = interpreter.wordList(interpreter.dataStack.pop().toInteger());
}

void FWordList::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(interpreter.makeWordList()->number);
}

void FWords::execute(ForthInterpreter &interpreter)
{
    // Looked up before the sink is tested, so an empty order throws -50 even when nothing can be
    // printed.
    const WordList *top = topOfSearchOrder(interpreter);
    if (interpreter.messages && top)
        interpreter.messages->print(wrappedNames(top->names()));
}

void FAlso::execute(ForthInterpreter &interpreter)
{
    // A full order must be refused first, because the new entry is written at index
    // searchOrderDepth. An empty order has nothing to duplicate and throws -50.
    if (interpreter.searchOrderDepth == ForthInterpreter::maxSearchOrder)
        throw ForthException(-49);
    WordList *top = topOfSearchOrder(interpreter);
    interpreter.searchOrder[interpreter.searchOrderDepth] = top;
    ++interpreter.searchOrderDepth;
}

void FOrder::execute(ForthInterpreter &)
{
}

void FOnly::execute(ForthInterpreter &interpreter)
{
    only(interpreter);
}

void FPrevious::execute(ForthInterpreter &interpreter)
{
    // Called for its check alone: without it an empty order would reach depth -1. Removing the
    // last entry is allowed and leaves the order empty.
    topOfSearchOrder(interpreter);
    --interpreter.searchOrderDepth;
}

void FVocabulary::execute(ForthInterpreter &interpreter)
{
    const QString name = interpreter.word(' ', false, false);
    WordList *list = interpreter.makeWordList();
    auto *definition = interpreter.make<PColonChild>(name);
    list->vocabulary = definition;
    // The new word's body is this one element, bound to the new list. It is sealed before the word
    // is entered into the current list, so it is complete once it can be found.
    definition->append(interpreter.make<FVocabularyChild>(list));
    definition->seal();
    interpreter.addToCurrent(definition);
}

FVocabularyChild::FVocabularyChild(WordList *wordList)
    : wordList(wordList)
{
}

void FVocabularyChild::execute(ForthInterpreter &interpreter)
{
    if (interpreter.searchOrderDepth == 0)
        throw ForthException(-50, QStringLiteral("No search order (VOCABULARY)"));
    // Replaces the top entry and leaves the depth alone; running ALSO first keeps the previous
    // list in the order.
    interpreter.searchOrder[interpreter.searchOrderDepth - 1] = wordList;
}
