#pragma once

// The download tests' HTTP server: tests/net/data/httpserver.py on
// 127.0.0.1 (port 0), started and stopped by the test. It records every
// request line and header in order; see the script for its paths.

#include "tests/testrequire.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace nettest {

// One request as the server saw it.
struct RecordedRequest
{
    QString line;
    QList<QPair<QString, QString>> headers;

    QStringList headerNames() const
    {
        QStringList names;
        for (const auto &header : headers)
            names << header.first;
        return names;
    }
    QString header(const QString &name) const
    {
        for (const auto &header : headers)
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                return header.second;
        return QString();
    }
};

// A file's bytes, "<missing>" when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The body the server's scripts send: byte i is i % 251.
inline QByteArray scriptedBody(qint64 count, qint64 start = 0)
{
    QByteArray bytes;
    bytes.reserve(int(qMax<qint64>(0, count - start)));
    for (qint64 i = start; i < count; ++i)
        bytes.append(char(i % 251));
    return bytes;
}

class ScriptedServer
{
public:
    ScriptedServer() = default;
    ~ScriptedServer() { stop(); }

    // False (after reporting) when python3 is missing or the server does not
    // come up. With a certificate and its key (PEM files) it serves https.
    bool start(const QString &certificate = QString(), const QString &key = QString())
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return false;
        const QString script = QStringLiteral(TESSARY_SOURCE_DIR "/tests/net/data/httpserver.py");
        QStringList arguments{script, logPath()};
        if (!certificate.isEmpty())
            arguments << certificate << key;
        m_scheme = certificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
        m_process.start(python, arguments);
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(10000)) {
            QTest::qFail("the scripted HTTP server did not start", __FILE__, __LINE__);
            return false;
        }
        m_port = quint16(m_process.readLine().trimmed().toUInt());
        return m_port != 0;
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    quint16 port() const { return m_port; }
    QUrl url(const QString &pathAndQuery) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(m_port).arg(pathAndQuery));
    }
    QString logPath() const { return m_dir.filePath(QStringLiteral("requests.log")); }

    // The files /files/NAME serves. A held file's answer waits until it is
    // released (or a minute has passed).
    QUrl filesUrl() const { return url(QStringLiteral("/files")); }
    bool putFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = QDir(filesPath()).filePath(name);
        return QDir().mkpath(QFileInfo(path).path()) && writeFile(path, bytes);
    }
    bool hasFile(const QString &name) const { return QFileInfo::exists(QDir(filesPath()).filePath(name)); }
    void removeFile(const QString &name) const { QFile::remove(QDir(filesPath()).filePath(name)); }
    bool hold(const QString &name) const
    {
        return QDir().mkpath(filesPath()) && writeFile(QDir(filesPath()).filePath(name + QStringLiteral(".hold")), {});
    }
    void release(const QString &name) const { QFile::remove(QDir(filesPath()).filePath(name + QStringLiteral(".hold"))); }
    // The request lines that asked for /files/NAME, in order.
    QStringList fileRequests() const
    {
        QStringList names;
        for (const RecordedRequest &request : requests()) {
            const QStringList words = request.line.split(QLatin1Char(' '));
            if (words.size() > 1 && words.at(1).startsWith(QLatin1String("/files/")))
                names << words.at(1).mid(7);
        }
        return names;
    }

    QList<RecordedRequest> requests() const
    {
        QList<RecordedRequest> requests;
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return requests;
        RecordedRequest current;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QString line = QString::fromLatin1(raw);
            if (line.isEmpty()) {
                if (!current.line.isEmpty())
                    requests << current;
                current = RecordedRequest();
            } else if (current.line.isEmpty()) {
                current.line = line;
            } else {
                const qsizetype colon = line.indexOf(QLatin1Char(':'));
                current.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
            }
        }
        return requests;
    }
    void clearRequests() const
    {
        QFile file(logPath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close();
    }

private:
    QString filesPath() const { return m_dir.filePath(QStringLiteral("files")); }

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_scheme = QStringLiteral("http");
};

// `curl -s [extra] url` as the oracle of a body.
inline QByteArray curlBody(const QUrl &url, const QStringList &extra = {})
{
    const QString curl = testrequire::requireProgram(QStringLiteral("curl"), QStringLiteral("curl"));
    if (curl.isEmpty())
        return QByteArray("<no curl>");
    QProcess process;
    process.start(curl, QStringList{QStringLiteral("-s")} + extra + QStringList{url.toString()});
    if (!process.waitForFinished(30000))
        return QByteArray("<curl hung>");
    return process.readAllStandardOutput();
}

} // namespace nettest
