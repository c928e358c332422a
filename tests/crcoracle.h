#pragma once

// The CRC-32/BZIP2 of files as python3-crcmod computes it: the oracle of
// every CRC-32 the IDE shows or gives to scripts.

#include "tests/testrequire.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cstdint>

namespace crcoracle {

// One value per path; empty, after reporting (a failure under CI), when the
// oracle is missing. Debian's python3 first: the package installs its module
// there.
inline QList<uint32_t> crcs(const QStringList &paths)
{
    static const char script[] =
        "import sys, crcmod.predefined\n"
        "f = crcmod.predefined.mkCrcFun('crc-32-bzip2')\n"
        "for p in sys.argv[1:]:\n"
        "    print('%08x' % f(open(p, 'rb').read()))\n";
    QStringList pythons;
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        pythons.append(QStringLiteral("/usr/bin/python3"));
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        pythons.append(onPath);
    for (const QString &python : std::as_const(pythons)) {
        QProcess process;
        process.start(python, QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + paths);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            continue;
        QList<uint32_t> values;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                values.append(uint32_t(line.toUInt(nullptr, 16)));
        }
        if (values.size() == paths.size())
            return values;
    }
    testrequire::reportMissing(QStringLiteral("python3 with crcmod is missing (Debian package python3-crcmod, in "
                                              "tools/packages.txt)"));
    return {};
}

} // namespace crcoracle
