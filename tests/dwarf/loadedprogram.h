#pragma once

// A built program loaded for the evaluator stand-in, and its expressions
// evaluated to the text the oracle tests compare.

#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/gdbanswers.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsymbol.h"

#include <memory>

// The word is the size of int: 4 bytes on every target of the tests.
struct LoadedProgram
{
    explicit LoadedProgram(const QString &path, int wordSize = 4) : e(false, wordSize)
    {
        elf.load(path);
        dwarf = std::make_unique<DwarfFile>(elf.isBigEndian(), !elf.is64Bit());
        dwarf->load(elf, 0, false, false, true);
        e.setFile(&elf, dwarf.get());
    }
    // The value in hexadecimal (an enumerator by its name), or the failure
    // text.
    QString evaluate(const QString &text)
    {
        try {
            DebugValue value = e.evaluate(text);
            value.resolve();
            return value.kind() == DebugValue::String ? value.text().section(QStringLiteral(" ("), 0, 0)
                                                      : hexText(value);
        } catch (const ParserException &error) {
            return error.message();
        }
    }

    ElfFile elf;
    std::unique_ptr<DwarfFile> dwarf;
    EvaluatorStandIn e;
};

// The address of the named ELF symbol, 0 when there is none.
inline std::uint64_t symbolAddress(const ElfFile &elf, const QString &name)
{
    const ElfSymbol *symbol = elf.findSymbol(name);
    return symbol ? symbol->address() : 0;
}

// Evaluates each expression and compares it with what gdb prints for it
// with print/x (after the setup commands); the differences, one a line.
inline QString differencesFromGdb(LoadedProgram &loaded, const QString &path, const QStringList &expressions,
                                  const QStringList &setup = QStringList())
{
    QStringList commands;
    for (const QString &expression : expressions)
        commands << QStringLiteral("print/x ") + expression;
    const QStringList answers = gdbAnswers(path, commands, setup);
    if (answers.size() != expressions.size())
        return QStringLiteral("gdb gave %1 answers").arg(answers.size());
    QString differences;
    for (qsizetype i = 0; i < expressions.size(); ++i) {
        const QString ours = loaded.evaluate(expressions[i]);
        if (ours != gdbValue(answers[i]))
            differences += expressions[i] + QLatin1String(": gdb says ") + answers[i].trimmed()
                + QLatin1String(", we say ") + ours + QLatin1Char('\n');
        loaded.e.clearTemporaries();
    }
    return differences;
}
