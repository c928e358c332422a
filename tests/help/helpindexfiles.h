#pragma once

// Help index files for the help tests, written by data/helpindex.py (an
// independent writer of the format) from a JSON description.

#include "tests/testrequire.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTest>

namespace helpindexfiles {

// Writes the described file to `path`; false (with a test failure) when
// python3 is missing or the writer fails.
inline bool write(const QString &path, const QByteArray &json)
{
    const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
    if (python.isEmpty())
        return false;
    QProcess writer;
    writer.start(python, {QStringLiteral(TESSARY_SOURCE_DIR "/tests/help/data/helpindex.py"), path});
    writer.write(json);
    writer.closeWriteChannel();
    if (!writer.waitForFinished(30000) || writer.exitCode() != 0) {
        qWarning("helpindex.py: %s", writer.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace helpindexfiles
