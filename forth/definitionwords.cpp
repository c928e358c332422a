/*
 * Creates, finishes and refers to dictionary words. PColon and PColonNoName open a definition and
 * push a marker that PSemicolon must find again; PCreate leaves its word open so that a DOES> part
 * can be appended. PConstant, PVariable and PValue build sealed words and leave nothing current.
 * The other words look names up or take code addresses, then run them or compile calls, mostly
 * through the shared interpreter fields definition, dataSpace and state.
 */
#include "forth/definitionwords.h"

#include "forth/dataspacewords.h"
#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/pmemory.h"

#include <utility>

namespace {

QString parsedDefinitionName(ForthInterpreter &interpreter)
{
    return interpreter.word(' ', true, false);
}

// A new word remembers where its name was read, for redefinition warnings.
template<class Definition, class... Args>
Definition *newDefinition(ForthInterpreter &interpreter, Args &&...args)
{
    auto *definition = interpreter.make<Definition>(std::forward<Args>(args)...);
    definition->location = interpreter.wordLocation;
    return definition;
}

// Parses a name and finds it in the search order (never among locals).
PCFA *parsedWord(ForthInterpreter &interpreter)
{
    const QString name = interpreter.word(' ', true, false);
    PCFA *found = interpreter.find(name);
    if (!found)
        throw ForthException(-13, name);
    return found;
}

// Starts a definition that ":" or ":NONAME" compiles until ";".
void beginCompiling(ForthInterpreter &interpreter, PCFA *definition)
{
    interpreter.definition = definition;
    interpreter.state = 1;
    // The marker lies beneath the items of any control structure opened later, which is how ";"
    // notices one left open.
    interpreter.controlStack.push(interpreter.make<CSColonSys>());
}

// The end of CONSTANT, VARIABLE and VALUE: no definition or region is left
// current.
void leaveNothingCurrent(ForthInterpreter &interpreter)
{
    interpreter.definition = nullptr;
    interpreter.dataSpace = nullptr;
}

} // namespace

PConstantChild::PConstantChild(QString name, ForthCell value)
    : PCFA(std::move(name))
    , value(std::move(value))
{
}

void PConstantChild::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(value);
}

PValueChild::PValueChild(QString name, PMemory *region)
    : PCFA(std::move(name))
    , region(region)
{
}

void PValueChild::execute(ForthInterpreter &interpreter)
{
    // The cell is read on each run, so a later store into the region shows in the word's next
    // result.
    interpreter.dataStack.push(region->fetch(0));
}

PPostponeRun::PPostponeRun(PCFA *target)
    : target(target)
{
}

void PPostponeRun::execute(ForthInterpreter &interpreter)
{
    // Decided when the containing word runs, not when POSTPONE is compiled: an immediate target
    // acts now, another is added as a call to the definition current at that moment.
    if (target->isImmediate())
        interpreter.runChain(target);
    else
        interpreter.compile(interpreter.make<PCall>(target));
}

void PColon::execute(ForthInterpreter &interpreter)
{
    // Any definition still current is closed before the new name is read and replaces it.
    interpreter.finishDefinition();
    const QString name = parsedDefinitionName(interpreter);
    beginCompiling(interpreter, newDefinition<PColonChild>(interpreter, name));
}

void PSemicolon::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    // An IF without THEN leaves its own item on top, so the cast fails and the definition is
    // neither finished nor added.
    if (!dynamic_cast<CSColonSys *>(interpreter.controlStack.pop()))
        throw ForthException(-22,
                             QStringLiteral("no <colon-sys> on control stack; unterminated control structure?"));
    PCFA *definition = interpreter.finishDefinition();
    // A nameless definition has no entry to be found by, so its code address on the data stack is
    // the way to reach it.
    if (dynamic_cast<PColonNonameChild *>(definition))
        interpreter.dataStack.push(definition->cfa());
    else
        interpreter.addToCurrent(definition);
    interpreter.state = 0;
}

void PColonNoName::execute(ForthInterpreter &interpreter)
{
    interpreter.finishDefinition();
    beginCompiling(interpreter, interpreter.make<PColonNonameChild>(QStringLiteral("(NONAME-CHILD)")));
}

void PCreate::execute(ForthInterpreter &interpreter)
{
    interpreter.finishDefinition();
    const QString name = parsedDefinitionName(interpreter);
    auto *region = newDefinition<PIMemory>(interpreter, name);
    interpreter.dataSpace = region;
    auto *definition = newDefinition<PColonChild>(interpreter, name);
    interpreter.definition = definition;
    // Nothing has been allotted yet, so here() is the start of the region and the new word pushes
    // that address.
    definition->append(interpreter.make<PLiteralChild>(region->here()));
    // The region is also kept as the body, besides its address in the literal.
    definition->body = region;
    interpreter.addToCurrent(definition);
}

void PDoes::execute(ForthInterpreter &interpreter)
{
    interpreter.requireCompiling();
    auto *doesPart = interpreter.make<PDoesChild>(name + QLatin1String("-DOES>"));
    interpreter.compile(interpreter.make<PPostponeRun>(doesPart));
    interpreter.addToCurrent(interpreter.finishDefinition());
    // The text up to ";" now compiles into the DOES> part; the marker pushed by ":" is still there
    // for that ";" to pop.
    interpreter.definition = doesPart;
}

void PVariable::execute(ForthInterpreter &interpreter)
{
    interpreter.finishDefinition();
    const QString name = parsedDefinitionName(interpreter);
    auto *region = newDefinition<PUMemory>(interpreter, name);
    // The single cell is reserved here, and its address is what the variable pushes.
    const ForthCell cell = region->allot(1);
    auto *definition = newDefinition<PColonChild>(interpreter, name);
    definition->append(interpreter.make<PLiteralChild>(cell));
    definition->seal();
    if (interpreter.variablesHaveBody)
        definition->body = region;
    interpreter.addToCurrent(definition);
    leaveNothingCurrent(interpreter);
}

void PConstant::execute(ForthInterpreter &interpreter)
{
    interpreter.finishDefinition();
    const QString name = parsedDefinitionName(interpreter);
    // The name is read before the value is popped, so a failing pop has already used up the name.
    const ForthCell value = interpreter.dataStack.pop();
    auto *constant = newDefinition<PConstantChild>(interpreter, name, value);
    constant->seal();
    interpreter.addToCurrent(constant);
    // With no definition current, IMMEDIATE right after CONSTANT throws -256.
    leaveNothingCurrent(interpreter);
}

void PValue::execute(ForthInterpreter &interpreter)
{
    const ForthCell value = interpreter.dataStack.pop();
    const QString name = parsedDefinitionName(interpreter);
    auto *region = newDefinition<PIMemory>(interpreter, name);
    const ForthCell cell = region->allot(1);
    // The initial value must be in place before the word can run, since PValueChild fetches cell
    // 0.
    region->store(0, value);

    auto *address = interpreter.make<PLiteralChild>(cell);
    auto *fetch = interpreter.make<PPrivateCFA>(name);
    fetch->append(address);
    fetch->seal();
    auto *store = interpreter.make<PPrivateCFA>(name);
    // The store chain expects the new value on the stack: the call to fetch pushes the cell's
    // address above it, and PStore pops address, then value.
    store->append(interpreter.make<PCall>(fetch));
    store->append(interpreter.make<PStore>());
    store->seal();

    auto *valueWord = newDefinition<PValueChild>(interpreter, name, region);
    valueWord->body = address;
    valueWord->privateCfa = store;
    valueWord->seal();
    interpreter.addToCurrent(valueWord);
    leaveNothingCurrent(interpreter);
}

void PTo::execute(ForthInterpreter &interpreter)
{
    const QString name = interpreter.word(' ', false, false);
    // Locals are searched as well, unlike in parsedWord, so TO can assign to them.
    PCFA *found = interpreter.findLocalOrWord(name);
    if (!found)
        throw ForthException(-13, name);
    pcode *store = found->storeMethod();
    // While compiling, the assignment becomes a call made when the definition runs; otherwise it
    // happens at once with the value on the stack.
    if (interpreter.state != 0)
        interpreter.compile(interpreter.make<PCall>(store));
    else
        interpreter.runChain(store);
}

void PImmediate::execute(ForthInterpreter &interpreter)
{
    if (!interpreter.definition)
        throw ForthException(-256);
    interpreter.definition->setImmediate(true);
}

void PRecurse::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    // The call holds the definition itself and needs no name lookup, so it works before ";" has
    // added the word. After DOES> it refers to the DOES> part.
    interpreter.compile(interpreter.make<PCall>(interpreter.definition));
}

void PState::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(interpreter.state));
}

void PLeftBracket::execute(ForthInterpreter &interpreter)
{
    interpreter.requireCompiling();
    // Only the state changes; the definition stays open, and "]" resumes compiling into it.
    interpreter.state = 0;
}

void PRightBracket::execute(ForthInterpreter &interpreter)
{
    interpreter.state = 1;
}

void PTick::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(parsedWord(interpreter)->cfa());
}

void PBracketTick::execute(ForthInterpreter &interpreter)
{
    interpreter.requireCompiling();
    PCFA *found = parsedWord(interpreter);
    // The name is resolved now, and the finished word pushes the code address found here.
    interpreter.compile(interpreter.make<PLiteralChild>(found->cfa()));
}

void PExecute::execute(ForthInterpreter &interpreter)
{
    pcode *word = interpreter.dataStack.pop().codeWord();
    interpreter.runChain(word);
}

void PToBody::execute(ForthInterpreter &interpreter)
{
    pcode *word = interpreter.dataStack.pop().codeWord();
    auto *region = dynamic_cast<PMemory *>(word->pfa());
    // A word without a parameter field and one whose field is not a memory region both end here.
    if (!region)
        throw ForthException(-1, QLatin1String(">BODY not allowed on imported word ") + word->name);
    // The address is offset 0 of the region, its first cell.
    interpreter.dataStack.push(ForthCell(qint64(0), region));
}

void PPostpone::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    PCFA *found = parsedWord(interpreter);
    interpreter.compile(interpreter.make<PPostponeRun>(found));
}

void PBracketCompile::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    PCFA *found = parsedWord(interpreter);
    // The call is compiled even for an immediate word. Unlike POSTPONE, an ordinary word is called
    // when the definition runs instead of being compiled then.
    interpreter.compile(interpreter.make<PCall>(found));
}

void PCompileComma::execute(ForthInterpreter &interpreter)
{
    pcode *word = interpreter.dataStack.pop().codeWord();
    interpreter.compile(interpreter.make<PCall>(word));
}

void PLiteral::execute(ForthInterpreter &interpreter)
{
    interpreter.requireOpenDefinition();
    // The value is taken from the stack during compilation and fixed in the definition.
    const ForthCell value = interpreter.dataStack.pop();
    interpreter.compile(interpreter.make<PLiteralChild>(value));
}
