/*
 * Selects source text by reading and discarding words. A false PBracketIf skips to its [ELSE] or
 * [THEN]; a PBracketElse that gets executed ends a taken part, so it skips on to [THEN]. The two
 * name tests share nameIsDefined and push -1 or 0, ready for PBracketIf.
 */
#include "forth/conditionalwords.h"

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/source.h"

namespace {

// Skips words up to the matching [THEN], or [ELSE] when `elseEnds`; nested
// [IF]s are counted. Reading on past the end of the line asks the source for
// its next one.
void skipConditional(ForthInterpreter &interpreter, bool elseEnds)
{
    int depth = 0;
    for (;;) {
        const QString word = interpreter.word(' ', false, false);
        if (word.isEmpty() || word == QLatin1String("\\")) {
            // The end of a line does not end the skip, but a source that is absent or has no
            // further line does.
            if (!interpreter.source || !interpreter.source->refill(interpreter))
                throw ForthException(-1, QStringLiteral("[IF] has no matching [THEN]"));
            continue;
        }
        if (word == QLatin1String("[IF]")) {
            ++depth;
        } else if (word == QLatin1String("[ELSE]")) {
            // An [ELSE] at a greater depth belongs to a nested [IF] and is passed over.
            if (depth == 0 && elseEnds)
                return;
        } else if (word == QLatin1String("[THEN]")) {
            if (depth == 0)
                return;
            --depth;
        }
    }
}

bool nameIsDefined(ForthInterpreter &interpreter)
{
    // The name is consumed from the input whether or not it is found.
    return interpreter.find(interpreter.word(' ', true, false)) != nullptr;
}

} // namespace

void PBracketIf::execute(ForthInterpreter &interpreter)
{
    const ForthCell flag = interpreter.dataStack.pop();
    // Only the Integer 0 is false; a cell of another kind counts as true.
    if (flag.isInteger() && flag.value() == 0)
        skipConditional(interpreter, true);
}

void PBracketElse::execute(ForthInterpreter &interpreter)
{
    skipConditional(interpreter, false);
}

void PBracketThen::execute(ForthInterpreter &)
{
}

void PBracketDefined::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(qint64(nameIsDefined(interpreter) ? -1 : 0)));
}

void PBracketUndefined::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(qint64(nameIsDefined(interpreter) ? 0 : -1)));
}
