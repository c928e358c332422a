#pragma once

// Runs script texts through the whole runner with a recording log and a
// software TAP, and picks out the parts of the transcript a test looks at.

#include "stapl/staplparser.h"
#include "stapl/staplrecordinglog.h"
#include "stapl/staplrunner.h"
#include "stapl/stapltapmodel.h"

#include <QStringList>

struct STAPLTestRun
{
    QStringList transcript;
    QList<STAPLTapModel::Clock> trace;
    // The player's and the model's state differed after some statement.
    bool stateMismatch = false;
    int misplacedScans = 0;
    int errorCount = 0;
};

inline STAPLTestRun runSTAPLText(const QString &text, const QString &path = QStringLiteral("t.stp"),
                                 STAPLJTAGProvider::Status status = STAPLJTAGProvider::Status::Available,
                                 qint64 stepBudget = 1000000, STAPLTapModel *port = nullptr)
{
    STAPLTapModel ownModel;
    STAPLTapModel &model = port ? *port : ownModel;
    STAPLFixedProvider provider(status, &model);
    STAPLRecordingLog log;
    STAPLParser parser(log, &provider);
    parser.setUp();
    parser.setStepBudget(stepBudget);
    STAPLTestRun result;
    parser.setStatementObserver([&] {
        if (parser.currentState() != 91 + int(model.state()))
            result.stateMismatch = true;
    });
    runSTAPLScript(parser, path, text);
    result.transcript = log.transcript();
    result.trace = model.trace();
    result.misplacedScans = model.misplacedScans();
    result.errorCount = log.errorCount();
    return result;
}

// The compilation errors of a transcript, as "<file>(<line>): error: <message>".
inline QStringList errorLines(const QStringList &transcript)
{
    QStringList errors;
    for (const QString &line : transcript) {
        if (line.contains(QLatin1String("): error: ")))
            errors << line;
    }
    return errors;
}

// The entries of the "Executing script" group ("message ..." and "error ...").
inline QStringList executed(const QStringList &transcript)
{
    const qsizetype begin = transcript.indexOf(QStringLiteral("begin Executing script"));
    if (begin < 0)
        return {QStringLiteral("(not run)")};
    QStringList lines;
    for (qsizetype i = begin + 1; i < transcript.size() && transcript.at(i) != QLatin1String("end"); ++i)
        lines << transcript.at(i);
    return lines;
}

// One procedure P run by one action.
inline QString inProcedure(const QString &body)
{
    return QStringLiteral("ACTION A = P;\nPROCEDURE P;\n") + body + QStringLiteral("\nENDPROC;\n");
}

// A trace as text: one "<tms><tdi>" pair per clock, separated by blanks.
inline QString traceText(const QList<STAPLTapModel::Clock> &trace)
{
    QStringList pairs;
    for (const STAPLTapModel::Clock &clock : trace)
        pairs << QString::number(int(clock.tms)) + QString::number(int(clock.tdi));
    return pairs.join(QLatin1Char(' '));
}
