#pragma once

// Running xclip against this process's X clipboard: the event loop keeps
// answering the selection requests while the tool runs.

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

namespace xcliptest {

constexpr int toolTimeout = 5000;

// Runs xclip with `arguments` (and `input` on its standard input); answers
// its standard output. A tool that does not finish is killed; a failure is
// reported through `failure`.
inline QByteArray runXclip(const QStringList &arguments, const QByteArray &input, QString *failure)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("xclip")), arguments);
    if (!process.waitForStarted(toolTimeout)) {
        *failure = QStringLiteral("xclip did not start");
        return {};
    }
    if (!input.isNull())
        process.write(input);
    process.closeWriteChannel();
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, toolTimeout)) {
        process.kill();
        process.waitForFinished(1000);
        *failure = QStringLiteral("xclip %1 did not finish").arg(arguments.join(QLatin1Char(' ')));
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        *failure = QStringLiteral("xclip %1 failed: %2")
                       .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAllStandardError()));
    return process.readAllStandardOutput();
}

} // namespace xcliptest
