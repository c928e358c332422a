/*
 * Feeds the same bytes to the minidump reader, to the diagnostic parser once per tool name, and to
 * the readers of size and nm output. It aborts when a result contradicts itself or leaves its
 * range.
 */
#include "fuzz/toolparsersfuzz.h"

#include "debugger/host/tools/gccdiagnosticparser.h"
#include "debugger/host/tools/hosttooloutput.h"
#include "debugger/host/tools/minidumpreader.h"

#include <QStringList>

#include <cstdlib>

int fuzzToolParsers(const std::uint8_t *data, std::size_t size)
{
    // The same bytes as a dump for the crash reporter's reader.
    const MinidumpSummary dump = readMinidumpSummary(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Exactly one of the two must hold: a valid summary without an error text, or an invalid one
    // with it.
    if (dump.isValid() == !dump.error.isEmpty())
        std::abort();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const char *const tools[] = {"gcc", "g++", "cc1", "clang", "ld", "iccarm", "iasmarm", "ilinkarm",
                                        "ltollvm", "other"};
    for (const char *tool : tools) {
        // The parser lives for all lines of one tool, so what it remembers from one line can act
        // on the next, but never on another tool.
        GCCDiagnosticParser parser;
        parser.setDirectory(QStringLiteral("/tmp"));
        parser.setToolName(QLatin1String(tool));
        for (const QString &line : lines) {
            Bookmark diagnostic;
            if (parser.ignoreLine(line))
                continue;
            parser.parse(line, diagnostic, true);
            // -1 is the lowest line or column accepted, and severity runs from 0 to 4.
            if (diagnostic.line() < -1 || diagnostic.column() < -1 || diagnostic.severity() < 0 || diagnostic.severity() > 4)
                std::abort();
        }
    }
    readSizeOutput(lines);
    for (const auto &symbol : readNmOutput(lines)) {
        if (symbol->getName().isEmpty())
            std::abort();
    }
    return 0;
}
