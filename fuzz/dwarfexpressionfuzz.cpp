#include "fuzz/dwarfexpressionfuzz.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/dwarfscope.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsymbol.h"
#include "tests/dwarf/evaluatorstandin.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace DwarfNames;

namespace {

constexpr std::uint64_t stackTop = 0x70000000;
constexpr int stackBytes = 0x1000;

// The program, loaded once; each evaluation gets an evaluator of its own, so
// that the entries casts make up do not pile up from input to input.
struct Program
{
    Program()
    {
        const QString path = QStringLiteral(TESSARY_SOURCE_DIR "/fuzz/data/dwarfexpression/program.elf");
        elf.load(path);
        dwarf = std::make_unique<DwarfFile>(elf.isBigEndian(), !elf.is64Bit());
        dwarf->load(elf, 0, false, false, true);
        innermostPc = innermostBlockStart();
        if (!innermostPc) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            std::abort();
        }
    }

    // The start of the deepest block of work().
    std::uint64_t innermostBlockStart()
    {
        const ElfSymbol *work = elf.findSymbol(QStringLiteral("_Z4workii"));
        const DwarfDebuggingInformationEntry *function = work ? dwarf->findFunctionAt(work->address()) : nullptr;
        const DwarfDebuggingInformationEntry *block = function;
        for (int depth = 0; block && depth < 2; ++depth) {
            const DwarfDebuggingInformationEntry *child = block->firstChild;
            while (child && child->tag != TagLexicalBlock)
                child = child->nextSibling;
            block = child;
        }
        DwarfAttributeValue lowPc;
        return block && block->findOwnAttribute(AtLowPc, lowPc) ? lowPc.value : 0;
    }

    // In a synthetic frame (the stand-in's stack).
    void evaluate(const QString &text, std::uint64_t pc)
    {
        EvaluatorStandIn evaluator(false, 4);
        evaluator.setFile(&elf, dwarf.get());
        evaluator.useStack(stackTop, stackBytes);
        evaluator.pc = pc;
        try {
            DebugValue value = evaluator.evaluate(text);
            value.resolve();
            (void)value.toString(16, false, false, QString(), 0);
            (void)value.toString(10, false, true, QStringLiteral("%g"), 0);
        } catch (const ParserException &) {
        }
        evaluator.clearTemporaries();
    }

    ElfFile elf;
    std::unique_ptr<DwarfFile> dwarf;
    std::uint64_t innermostPc = 0;
};

} // namespace

int fuzzDwarfExpression(const std::uint8_t *data, std::size_t size)
{
    static Program program;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    program.evaluate(text, 0);
    program.evaluate(text, program.innermostPc);
    return 0;
}
