/*
 * Runs the input as a script against a software TAP model, with output recorded and steps limited,
 * then aborts if a parser node is left in the registry.
 */
#include "fuzz/staplfuzz.h"

#include "stapl/staplparser.h"
#include "stapl/staplrecordinglog.h"
#include "stapl/staplrunner.h"
#include "stapl/stapltapmodel.h"

#include <QByteArray>

#include <cstdlib>

int fuzzSTAPL(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        staplScriptText(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    STAPLTapModel model;
    // Declared after the model and before the parser, so it is destroyed between them.
    STAPLFixedProvider provider(STAPLJTAGProvider::Status::Available, &model);
    STAPLRecordingLog log;
    log.setLineLimit(2000);
    STAPLParser parser(log, &provider);
    parser.setUp();
    parser.setStepBudget(20000);
    runSTAPLScript(parser, QStringLiteral("fuzz.stp"), text);
    // Every node is released after the run, whatever happened in it.
    if (STAPLNodeRegistry::instance().size() != 0)
        std::abort();
    return 0;
}
