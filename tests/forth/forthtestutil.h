#pragma once

// Shared pieces of the Forth tests: a message sink that records what an
// interpreter says, running a line the way the console does, and a compact
// text of cells ("I5", "F1.5", "Sdup", "A(ANON#1)+3", "C:DUP", "E") that
// table rows can hold.

#include "forth/forthcell.h"
#include "forth/forthexception.h"
#include "forth/forthinstaller.h"
#include "forth/forthinterpreter.h"
#include "forth/forthnumber.h"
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

// Lines given one by one on request, like a file being included.
class LinesSource : public Source
{
public:
    explicit LinesSource(const QStringList &lines)
        : lines(lines)
    {
        name = QStringLiteral("lines");
    }
    int refill(ForthInterpreter &interpreter) override
    {
        if (next >= lines.size())
            return 0;
        setLine(lines.at(next++).toLatin1());
        ++line;
        position = 0;
        interpreter.toIn = 0;
        return 1;
    }

    QStringList lines;
    qsizetype next = 0;
};

// Interprets the lines as one multi-line source (refilled at each line end).
inline QString runLines(ForthInterpreter &interpreter, const QStringList &lines)
{
    LinesSource source(lines);
    interpreter.source = &source;
    source.refill(interpreter);
    const QString result = interpreter.interpret();
    interpreter.source = nullptr;
    return result;
}

inline QString cellText(const ForthCell &cell)
{
    switch (cell.kind()) {
    case CellKind::Empty:
        return QStringLiteral("E");
    case CellKind::Integer:
        return QLatin1Char('I') + QString::number(cell.value());
    case CellKind::Float:
        return QLatin1Char('F') + QString::number(cell.floatValue(), 'g', 17);
    case CellKind::String:
        return QLatin1Char('S') + cell.text();
    case CellKind::DataAddress:
        return QLatin1Char('A') + (cell.region() ? cell.region()->name : QStringLiteral("null")) + QLatin1Char('+')
               + QString::number(cell.value());
    case CellKind::CodeAddress:
        return QLatin1String("C:") + (cell.word() ? cell.word()->name : QStringLiteral("null"));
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

// An interpreter with the built-in words, a message sink and two data
// regions, X and Y, for the tables of the word sets. Cells are written as
// cellText writes them: "I5", "F1.5", "Sabc", "AX+3", "AY+-2", "C:DUP", "E";
// a string cell cannot hold a blank there.
class WordsFixture
{
public:
    WordsFixture()
    {
        installForthWords(interpreter);
        interpreter.messages = &messages;
    }

    ForthCell cell(const QString &text)
    {
        const QString rest = text.mid(1);
        switch (text.at(0).unicode()) {
        case u'I':
            return ForthCell(rest.toLongLong());
        case u'F':
            return ForthCell(rest.toDouble());
        case u'S':
            return ForthCell(rest);
        case u'A': {
            const qsizetype plus = rest.indexOf(u'+');
            PMemory *region = rest.left(plus) == QLatin1String("X") ? &regionX : &regionY;
            return ForthCell(rest.mid(plus + 1).toLongLong(), region);
        }
        case u'C':
            return interpreter.find(text.mid(2))->cfa();
        default:
            return ForthCell();
        }
    }

    void push(const QString &cells)
    {
        for (const QString &text : cells.split(u' ', Qt::SkipEmptyParts))
            interpreter.dataStack.push(cell(text));
    }

    // The line's words run one by one as the outer interpreter runs them in
    // interpretation state; the throw that ends it is answered as thrownCode
    // gives it, or empty.
    QString run(const QString &line)
    {
        const QString thrown = thrownCode([&] {
            for (const QString &name : line.split(u' ', Qt::SkipEmptyParts)) {
                if (PCFA *found = interpreter.find(name.toUpper()))
                    interpreter.runChain(found);
                else
                    interpreter.dataStack.push(narrowedLiteral(forthNumber(name)));
            }
        });
        return thrown == QLatin1String("no throw") ? QString() : thrown;
    }

    // Console lines separated by line feeds, each run as runLine runs it;
    // answers the errors of the lines that failed, joined by "|".
    QString console(const QString &lines)
    {
        QStringList errors;
        for (const QString &line : lines.split(u'\n')) {
            const QString error = runLine(interpreter, line);
            if (!error.isEmpty())
                errors.append(error);
        }
        return errors.join(u'|');
    }

    QString stack() const { return stackText(interpreter.dataStack); }
    QString returnStack() const { return stackText(interpreter.returnStack); }

    ForthInterpreter interpreter;
    RecordingMessages messages;
    PIMemory regionX{QStringLiteral("X")};
    PIMemory regionY{QStringLiteral("Y")};
};

// The columns and the check of a table of phrases: the cells before, the
// line, the data stack after and the throw ("-24 float required", or empty).
inline void addPhraseColumns()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("thrown");
}

// The columns and the check of a table of console lines: the lines
// ("|" between two lines), the data stack after them and the errors.
inline void addConsoleColumns()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("errors");
}

inline void checkConsoleRow(WordsFixture &fixture)
{
    QFETCH(QString, lines);
    QFETCH(QString, after);
    QFETCH(QString, errors);

    QCOMPARE(fixture.console(lines), errors);
    QCOMPARE(fixture.stack(), after);
}

inline void checkPhraseRow(WordsFixture &fixture)
{
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, after);
    QFETCH(QString, thrown);

    fixture.push(before);
    QCOMPARE(fixture.run(line), thrown);
    QCOMPARE(fixture.stack(), after);
}

} // namespace forthtest
