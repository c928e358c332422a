#pragma once

// What the package tests share: small file helpers, the message of what a
// call raised, and the independent python3 reader and writer of package
// archives (data/kwq.py), run as a program.

#include "support/hexception.h"
#include "tests/testrequire.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace kwqtest {

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The message of what `call` raised; empty when nothing was raised.
template <typename Call>
QString raised(Call call)
{
    try {
        call();
    } catch (const HException &error) {
        return error.text();
    }
    return QString();
}

// A document whose elements nest `depth` deep, each start tag on its own
// line: the element at depth d opens line d, so a reader's error line tells
// how far it read. The innermost element is `root`'s only leaf.
inline QByteArray nestedXml(const QByteArray &root, int depth)
{
    QByteArray text = "<" + root + ">\n";
    text.reserve(text.size() + qsizetype(depth) * 9);
    for (int level = 1; level < depth; ++level)
        text += "<e>\n";
    for (int level = 1; level < depth; ++level)
        text += "</e>";
    return text + "</" + root + ">\n";
}

// The depths a nesting test reads: the deepest accepted, the first refused,
// and two far deeper, which must be refused at the same place.
inline void nestingDepthRows()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("readable");
    QTest::newRow("256 deep") << 256 << true;
    QTest::newRow("257 deep") << 257 << false;
    QTest::newRow("1,000 deep") << 1000 << false;
    QTest::newRow("100,000 deep") << 100000 << false;
}

// The standard output of a program run to its end; its exit code in
// `status` (a failure is logged when no status is asked for).
inline QByteArray run(const QString &program, const QStringList &arguments, int *status = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QByteArray();
    if (status)
        *status = process.exitCode();
    else if (process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return process.readAllStandardOutput();
}

// The independent reader and writer over python3, which require() looks
// for from a test function (missing: a failure under CI).
class Kwq
{
public:
    bool require()
    {
        m_python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        return available();
    }

    bool available() const { return !m_python.isEmpty(); }
    QString python() const { return m_python; }

    QJsonObject list(const QString &path) const
    {
        return QJsonDocument::fromJson(run(m_python, {script(), QStringLiteral("list"), path})).object();
    }

    // Writes the archive the JSON description describes (see kwq.py).
    bool write(const QString &path, const QJsonObject &description) const
    {
        const QString descriptionPath = path + QStringLiteral(".json");
        if (!writeFile(descriptionPath, QJsonDocument(description).toJson()))
            return false;
        int status = -1;
        run(m_python, {script(), QStringLiteral("write"), path, descriptionPath}, &status);
        QFile::remove(descriptionPath);
        return status == 0;
    }

    // From the source tree, so that tests of other folders use it too.
    static QString script() { return QStringLiteral(TESSARY_SOURCE_DIR "/tests/packages/data/kwq.py"); }

private:
    QString m_python;
};

} // namespace kwqtest
