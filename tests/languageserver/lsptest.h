#pragma once

// Fixtures of the language-server tests: a document that records what the
// connection hands it, and the scripted fake server
// (tests/languageserver/fake_lsp_server.py) run as the server process.

#include "languageserver/clangdserver.h"
#include "languageserver/clientinterface.h"
#include "languageserver/server.h"
#include "support/json.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace lsptest {

// Records every call as one line: "begin", "end", "refresh",
// "notification <method> <params>", "request <method> <id>",
// "result <method> <id> <result>", "error <code> <message> <data>".
class RecordingDocument : public LanguageServer::TextDocumentInterface
{
public:
    void notificationReceived(const QString &method, const JSON::Value &params) override
    {
        events.append(QStringLiteral("notification %1 %2").arg(method, params.toText(true)));
    }
    void requestReceived(const QString &method, const JSON::Value &, int id) override
    {
        events.append(QStringLiteral("request %1 %2").arg(method).arg(id));
    }
    void resultReceived(const QString &method, const JSON::Value &result, int id) override
    {
        events.append(QStringLiteral("result %1 %2 %3").arg(method).arg(id).arg(result.toText(true)));
    }
    void errorReceived(int code, const QString &message, const JSON::Value *data, int) override
    {
        events.append(QStringLiteral("error %1 %2 %3")
                          .arg(code)
                          .arg(message, data ? data->toText(true) : QStringLiteral("(none)")));
    }
    void beginMessages() override { events.append(QStringLiteral("begin")); }
    void endMessages() override { events.append(QStringLiteral("end")); }
    void semanticTokensRefresh() override { events.append(QStringLiteral("refresh")); }

    QStringList events;
};

// One framed message as a server writes it.
inline QByteArray framed(const QByteArray &body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

inline QString fakeServerScript()
{
    return QStringLiteral(TESSARY_SOURCE_DIR "/tests/languageserver/fake_lsp_server.py");
}

// A clangd connection whose messages go to a list instead of a process,
// with a document of the URI file:///src/a.c and a client without one.
struct WritingConnection
{
    WritingConnection()
    {
        server.setWriter([this](const QByteArray &bytes) { written.append(bytes); });
        document.uri = QStringLiteral("file:///src/a.c");
    }
    // The body of each message written.
    QStringList bodies() const
    {
        QStringList out;
        for (const QByteArray &bytes : written)
            out.append(QString::fromUtf8(bytes.mid(bytes.indexOf("\r\n\r\n") + 4)));
        return out;
    }
    QList<QByteArray> written;
    LanguageServer::ClangdServer server{QStringLiteral("unused"), {}};
    RecordingDocument document;
    RecordingDocument client;
};

inline LanguageServer::Position at(int line, int character)
{
    LanguageServer::Position position;
    position.line = line;
    position.character = character;
    return position;
}

// A run of the fake server: its transcript and report files in a temporary
// folder, and the program and arguments that start it.
class FakeServerRun
{
public:
    explicit FakeServerRun(const QString &transcript, const QString &transcriptFile = QString())
    {
        transcriptPath = transcriptFile;
        if (transcriptPath.isEmpty()) {
            transcriptPath = folder.filePath(QStringLiteral("transcript.json"));
            QFile file(transcriptPath);
            if (file.open(QIODevice::WriteOnly))
                file.write(transcript.toUtf8());
        }
        reportPath = folder.filePath(QStringLiteral("report.txt"));
        logPath = folder.filePath(QStringLiteral("messages.log"));
    }

    static QString program() { return QStringLiteral("python3"); }
    QStringList arguments() const
    {
        return {fakeServerScript(), transcriptPath, QStringLiteral("--report"), reportPath, QStringLiteral("--log"),
                logPath};
    }
    // "ok" once every step passed; the account of a mismatch; empty while
    // the run goes on.
    QString report() const { return readText(reportPath); }
    // The messages the server read, one JSON text a line.
    QString messages() const { return readText(logPath); }

    QTemporaryDir folder;
    QString transcriptPath;
    QString reportPath;
    QString logPath;

private:
    static QString readText(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
};

} // namespace lsptest
