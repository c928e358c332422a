#include "forth/localwords.h"

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/wordlist.h"

#include <utility>

namespace {

void requireDefinition(ForthInterpreter &interpreter)
{
    if (!interpreter.definition)
        throw ForthException(-256);
}

// Makes a local of the current definition and answers its store method.
pcode *makeLocal(ForthInterpreter &interpreter, const QString &name)
{
    PCFA *definition = interpreter.definition;
    auto *local = interpreter.make<PLocalChild>(name, definition->localsCount++);
    auto *store = interpreter.make<PPrivateCFA>(name);
    store->append(interpreter.make<PLocalStore>(local));
    store->seal();
    local->privateCfa = store;
    if (!interpreter.locals)
        interpreter.locals = interpreter.makeWordList();
    interpreter.locals->add(interpreter, local);
    return store;
}

// Parses names up to "|" or the end of the line and makes a local of each;
// `initialise` compiles a store into each, in the order of the names.
void makeLocalsUpToBar(ForthInterpreter &interpreter, bool initialise)
{
    requireDefinition(interpreter);
    for (;;) {
        const QString name = interpreter.word(' ', true, false);
        if (name.isEmpty() || name == QLatin1String("|"))
            return;
        pcode *store = makeLocal(interpreter, name);
        if (initialise)
            interpreter.compile(interpreter.make<PCall>(store));
    }
}

} // namespace

PLocalChild::PLocalChild(QString name, qint32 slot)
    : PCFA(std::move(name))
    , slot(slot)
{
}

void PLocalChild::execute(ForthInterpreter &)
{
    throw ForthException(-1, QStringLiteral("local variable execution not supported"));
}

PLocalStore::PLocalStore(PLocalChild *local)
    : pcode(local->name)
    , local(local)
{
}

void PParenLocalParen::execute(ForthInterpreter &interpreter)
{
    requireDefinition(interpreter);
    const QString name = interpreter.popText();
    pcode *store = makeLocal(interpreter, name);
    interpreter.compile(interpreter.make<PCall>(store));
}

void PLocalsBar::execute(ForthInterpreter &interpreter)
{
    makeLocalsUpToBar(interpreter, true);
}

void PTempsBar::execute(ForthInterpreter &interpreter)
{
    makeLocalsUpToBar(interpreter, false);
}
