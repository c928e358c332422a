#pragma once

// Shared pieces of the Forth tests: a message sink that records what an
// interpreter says, running a line the way the console does, and a compact
// text of cells ("I5", "F1.5", "Sdup", "A(ANON#1)+3", "C:DUP", "E") that
// table rows can hold.

#include "forth/forthcell.h"
#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/forthscriptmessageinterface.h"
#include "forth/pcode.h"
#include "forth/pmemory.h"
#include "forth/source.h"

#include <QStringList>
#include <QTest>

#include <functional>

namespace forthtest {

class RecordingMessages : public ForthScriptMessageInterface
{
public:
    void print(const QString &text) override { printed += text; }
    void error(const QString &text) override { errors.append(text); }
    void warning(const ForthLocation &location, const QString &text) override
    {
        warnings.append(text);
        warningLocations.append(location);
    }

    QString printed;
    QStringList errors;
    QStringList warnings;
    QList<ForthLocation> warningLocations;
};

// One line as the console runs it: a string source made current for one
// interpret() call, then dropped. Returns interpret()'s result.
inline QString runLine(ForthInterpreter &interpreter, const QString &line)
{
    StringSource source(line);
    interpreter.source = &source;
    const QString result = interpreter.interpret();
    interpreter.source = nullptr;
    return result;
}

inline QString cellText(const ForthCell &cell)
{
    switch (cell.kind) {
    case CellKind::Empty:
        return QStringLiteral("E");
    case CellKind::Integer:
        return QLatin1Char('I') + QString::number(cell.value);
    case CellKind::Float:
        return QLatin1Char('F') + QString::number(cell.floatValue, 'g', 17);
    case CellKind::String:
        return QLatin1Char('S') + cell.text;
    case CellKind::DataAddress:
        return QLatin1Char('A') + (cell.region ? cell.region->name : QStringLiteral("null")) + QLatin1Char('+')
               + QString::number(cell.value);
    case CellKind::CodeAddress:
        return QLatin1String("C:") + (cell.word ? cell.word->name : QStringLiteral("null"));
    }
    return QStringLiteral("?");
}

// The data stack from the bottom up, blank-separated.
inline QString stackText(const ForthStack &stack)
{
    QStringList cells;
    for (int u = stack.depth() - 1; u >= 0; --u)
        cells.append(cellText(stack.pick(u)));
    return cells.join(QLatin1Char(' '));
}

// The display text of what `action` threw, or "no throw".
inline QString thrownText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ForthException &exception) {
        return throwText(exception);
    }
    return QStringLiteral("no throw");
}

// The code and message of what `action` threw ("-24 float required").
inline QString thrownCode(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ForthException &exception) {
        return exception.message.isEmpty() ? QString::number(exception.code)
                                            : QString::number(exception.code) + QLatin1Char(' ') + exception.message;
    }
    return QStringLiteral("no throw");
}

// A sealed definition of the given elements, entered into no word list.
inline PColonChild *definitionOf(ForthInterpreter &interpreter, const QString &name, const QList<pcode *> &elements)
{
    auto *definition = interpreter.make<PColonChild>(name);
    for (pcode *element : elements)
        definition->append(element);
    definition->seal();
    return definition;
}

} // namespace forthtest
