#include "forth/wordlist.h"

#include "forth/forthinterpreter.h"
#include "forth/forthscriptmessageinterface.h"
#include "forth/pcode.h"

PCFA *WordList::find(const QString &name) const
{
    return words.value(name, nullptr);
}

QStringList WordList::names() const
{
    return words.keys();
}

QString WordList::displayName() const
{
    return vocabulary ? vocabulary->name : QStringLiteral("ANON-WORDLIST");
}

void WordList::add(ForthInterpreter &interpreter, PCFA *definition)
{
    if (definition->name.isEmpty())
        return;
    definition->vocabulary = vocabulary;
    const PCFA *earlier = find(definition->name);
    if (earlier && interpreter.messages) {
        const QString where = QLatin1String(" in vocabulary ") + displayName();
        if (earlier->location.sourceName.isEmpty()) {
            interpreter.messages->warning(definition->location,
                                          QLatin1String("redefining built-in ") + definition->name + where);
        } else {
            interpreter.messages->warning(definition->location,
                                          QLatin1String("redefining ") + definition->name + where);
            interpreter.messages->warning(earlier->location,
                                          definition->name + QLatin1String(" previously defined here"));
        }
    }
    words.insert(definition->name, definition);
}
