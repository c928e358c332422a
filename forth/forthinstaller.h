#pragma once

#include "forth/pcode.h"

// Fills a new interpreter with the built-in words: the FORTH word list as
// the compilation word list and the only entry of the search order.
void installForthWords(ForthInterpreter &interpreter);
// How many words installForthWords enters.
int installedWordCount();

// The stand-in of a built-in word whose behaviour is not there yet: running
// it throws -267 ("unimplemented word") with the word's name.
class PUnimplementedWord : public pcode
{
public:
    PUnimplementedWord();
    void execute(ForthInterpreter &interpreter) override;
};
