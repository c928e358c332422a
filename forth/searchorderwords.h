#pragma once

#include "forth/forthword.h"

class WordList;

// The search-order and word-list words, VOCABULARY and WORDS. A word list is
// identified on the stack by its number (an Integer), FORTH being 0.

FORTH_DECLARE_WORD(FForth)
FORTH_DECLARE_WORD(FDefinitions)
FORTH_DECLARE_WORD(FFind)
FORTH_DECLARE_WORD(FForthWordList)
FORTH_DECLARE_WORD(FGetCurrent)
FORTH_DECLARE_WORD(FGetOrder)
FORTH_DECLARE_WORD(FSearchWordList)
FORTH_DECLARE_WORD(FSetCurrent)
FORTH_DECLARE_WORD(FSetOrder)
FORTH_DECLARE_WORD(FWordList)
FORTH_DECLARE_WORD(FWords)
FORTH_DECLARE_WORD(FAlso)
FORTH_DECLARE_WORD(FOrder)
FORTH_DECLARE_WORD(FOnly)
FORTH_DECLARE_WORD(FPrevious)
FORTH_DECLARE_WORD(FVocabulary)

// The code of a vocabulary word: selects its word list as the top of the
// search order.
class FVocabularyChild : public pcode
{
public:
    explicit FVocabularyChild(WordList *wordList);
    void execute(ForthInterpreter &interpreter) override;
    WordList *wordList;
};
