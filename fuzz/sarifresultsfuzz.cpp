#include "fuzz/sarifresultsfuzz.h"

#include "project/buildlogmodel.h"
#include "project/sarifresults.h"
#include "support/texthelpers.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The diagnostics below the step, each echoed with its location on a text
// line of its own; results of a SARIF log have the kinds of its levels.
void checkResults(const BuildLogModel &log, const BuildLogEntry *step, bool fromSarif)
{
    int located = 0;
    for (int i = 0; i < log.textLines().count(); ++i)
        located += log.textLines().at(i).location().title().isNull() ? 0 : 1;
    int entries = 0;
    const auto walk = [&entries, fromSarif](const auto &self, const BuildLogEntry *parent) -> void {
        for (const auto &child : parent->children()) {
            const int kind = child->location().severity();
            check(!fromSarif || kind == 0 || kind == 2 || kind == 3 || kind == 4);
            ++entries;
            self(self, child.get());
        }
    };
    walk(walk, step);
    check(entries == located);
}

} // namespace

int fuzzSarifResults(const std::uint8_t *data, std::size_t size)
{
    const QString line = decodeUtf8WithReplacement(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    {
        BuildLogModel log;
        BuildLogEntry *step = log.beginGroup(nullptr, QStringLiteral("Step"), 0, 1);
        addSarifResults(log, 1, step, line, ToolCC1, QStringLiteral("/w"));
        checkResults(log, step, true);
        // A line that read as no log is shown as it came.
        check(!step->children().empty() || log.textLines().count() <= 1
              || log.textLines().at(0).text().startsWith(QStringLiteral("1> ")));
    }
    {
        BuildLogModel log;
        log.commandStarted(1, QStringLiteral("/w"), {QStringLiteral("/usr/lib/gcc/x/cc1")});
        BuildLogEntry *step = log.beginGroup(nullptr, QStringLiteral("Step"), 0, 1);
        log.addOutput(1, step, line, true, LinePiece::Whole);
        checkResults(log, step, line.startsWith(QLatin1Char('{')));
    }
    return 0;
}
