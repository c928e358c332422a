#pragma once

// Permission bits do not stop the super-user, and the tests run as root in
// CI. A test function that needs a file it may not read or write starts
// with RUN_BOUND_BY_PERMISSIONS(): where the bits would not stop this
// process, the function (with its data row) runs again in a child process
// of the same test executable, started by setpriv without the two
// capabilities that pass over the bits. They leave the bounding set, so the
// new program never gains them and access(2) answers as the bits say; the
// child is still uid 0, so it owns the files the test makes. The child's
// result becomes the function's result.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace permissiontest {

// True when this process cannot open a file of mode 0 that it made.
inline bool bitsBindThisProcess()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("closed"));
    QFile made(path);
    if (!made.open(QIODevice::WriteOnly))
        return false;
    made.close();
    if (!QFile::setPermissions(path, QFileDevice::Permissions()))
        return false;
    QFile probe(path);
    return !probe.open(QIODevice::ReadOnly);
}

struct BoundRun
{
    bool started = false;
    int status = -1;
    QByteArray output;
};

// Runs the current test function and data row of `topic` in a child
// process bound by permission bits.
inline BoundRun runCurrentFunctionBound(const char *topic)
{
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *row = QTest::currentDataTag(); row && *row)
        function += QLatin1Char(':') + QString::fromUtf8(row);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                   QCoreApplication::applicationFilePath(), QString::fromLatin1(topic), function});
    BoundRun run;
    run.started = process.waitForStarted(10000);
    if (!run.started)
        return run;
    if (!process.waitForFinished(300000))
        process.kill();
    process.waitForFinished(10000);
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAll();
    return run;
}

} // namespace permissiontest

#define RUN_BOUND_BY_PERMISSIONS()                                                                     \
    do {                                                                                               \
        if (!permissiontest::bitsBindThisProcess()) {                                                  \
            const permissiontest::BoundRun boundRun_ =                                                 \
                permissiontest::runCurrentFunctionBound(TESSARY_TEST_TOPIC);                           \
            QVERIFY2(boundRun_.started, "setpriv (Debian util-linux) could not be started");           \
            QVERIFY2(boundRun_.status == 0, boundRun_.output.constData());                             \
            return;                                                                                    \
        }                                                                                              \
    } while (false)
