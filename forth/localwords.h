#pragma once

#include "forth/forthinstaller.h"
#include "forth/forthword.h"

// Named locals: (LOCAL), (TEMP), LOCALS| and TEMPS|. Locals exist for the
// compiler only: their names are found while their definition is compiled
// (a local hides a word of the same name until the definition ends), but a
// compiled read throws -1 and a compiled store -265 when it runs. The locals
// of a definition live in a word list of their own, which takes one of the
// interpreter's word-list numbers for good.

// A local of the definition being compiled, numbered from 0 in the order
// the locals were made. Its store method is a private definition whose one
// element stores into it.
class PLocalChild : public PCFA
{
public:
    PLocalChild(QString name, qint32 slot);
    void execute(ForthInterpreter &interpreter) override;
    qint32 slot;
};

// Stores into a local; running it throws -265, as for every host-only word.
class PLocalStore : public pcode
{
public:
    explicit PLocalStore(PLocalChild *local);
    PLocalChild *local;
};

FORTH_DECLARE_WORD(PParenLocalParen)
FORTH_DECLARE_WORD(PLocalsBar)
FORTH_DECLARE_WORD(PTempsBar)
