#include "languageserver/server.h"

#include "languageserver/clientinterface.h"
#include "support/diagnosticlog.h"
#include "support/hexception.h"
#include "support/json.h"

#include <QElapsedTimer>

#include <algorithm>

namespace LanguageServer {

UserData::~UserData() = default;

namespace {

constexpr int LogLineBytes = 16384;

qint64 monotonicMilliseconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

Server::Server(const QString &program, const QStringList &arguments, QObject *parent)
    : QObject(parent)
    , process(new QProcess(this))
    , program(program)
    , arguments(arguments)
    , clock(monotonicMilliseconds)
{
    connect(process, &QProcess::readyReadStandardOutput, this, &Server::onStandardOutputReady);
    connect(process, &QProcess::readyReadStandardError, this, &Server::onStandardErrorReady);
    connect(process, &QProcess::errorOccurred, this, &Server::onError);
    connect(process, &QProcess::finished, this, &Server::onFinished);
    process->setReadChannel(QProcess::StandardOutput);
}

Server::~Server()
{
    closing = true;
    // Nothing the process writes from now on is read: the documents and
    // clients it would reach may be going too.
    process->disconnect(this);
    if (isRunning()) {
        exit();
        if (!process->waitForFinished(1000)) {
            if (logMask & LogErrors)
                logMessage("error", LogNewline, "Language server %s did not end within 1000 ms of the exit notification",
                           program.toUtf8().constData());
            process->kill();
            if (!process->waitForFinished(1000)) {
                // A killed server that takes longer to end (a large one on a
                // loaded machine) is not waited for: deleting its process
                // would wait half a minute more, the IDE gone from the
                // screen and still running (its second starts' channel
                // open). The process object goes once the server has
                // ended; an IDE that exits first leaves it to the system.
                process->setParent(nullptr);
                connect(process, &QProcess::finished, process, &QObject::deleteLater);
                return;
            }
        }
    }
    delete process;
}

QChar Server::signatureTriggerCharacter() const
{
    return QLatin1Char('(');
}

bool Server::acceptHighlight(int, const QString &) const
{
    return true;
}

void Server::restart()
{
    if (restartCount >= restartLimit) {
        if (!isRunning()) {
            QString reason = QStringLiteral("%1 ended %2 times and is not started again").arg(program).arg(restartCount + 1);
            if (!m_lastEnd.isEmpty())
                reason += QStringLiteral(": the last time ") + m_lastEnd;
            reportDown(reason);
        }
        return;
    }
    ++restartCount;
    log(3, QStringLiteral("Restarting server"));
    start();
    Q_EMIT restarted();
}

void Server::renewRestarts()
{
    restartCount = 0;
    if (isRunning())
        return;
    m_downReported = false;
    restart();
}

bool Server::start()
{
    // A new process is a new stream: nothing of the last one's is kept.
    framer = MessageFramer();
    m_faultReported = false;
    process->start(program, arguments, QIODevice::ReadWrite);
    if (!process->waitForStarted(30000)) {
        reportDown(QStringLiteral("%1 did not start: %2").arg(program, process->errorString()));
        return false;
    }
    m_downReported = false;
    sendInitializeRequest();
    return true;
}

void Server::reportDown(const QString &reason)
{
    if (m_downReported)
        return;
    m_downReported = true;
    Q_EMIT stayedDown(reason);
}

int Server::sendInitializeRequest()
{
    return sendRequest(QStringLiteral("initialize"), JSON::removeWhitespace(m_initializeParams), nullptr);
}

int Server::sendRequest(const QString &method, const QString &params, ClientInterface *client)
{
    const int id = nextRequestId;
    pendingRequests.push_back(PendingRequest{id, method, client, clock()});
    write(method, params, id);
    ++nextRequestId;
    return id;
}

void Server::sendNotification(const QString &method, const QString &params)
{
    write(method, params, 0);
}

void Server::write(const QString &method, const QString &params, int id)
{
    QString text = QStringLiteral("{\"jsonrpc\":\"2.0\",\"method\":\"") + method + QLatin1Char('"');
    if (id != 0)
        text += QStringLiteral(",\"id\":") + QString::number(id);
    text += QStringLiteral(",\"params\":") + params + QLatin1Char('}');
    if (logFunction && logLevel_ >= 3)
        logJson("Write:\n%s", text);
    const QByteArray body = text.toUtf8();
    const QByteArray framed = "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    if (writer)
        writer(framed);
    else
        process->write(framed);
}

void Server::cancelRequest(int id)
{
    const auto found = std::find_if(pendingRequests.begin(), pendingRequests.end(),
                                    [id](const PendingRequest &request) { return request.id() == id; });
    if (found != pendingRequests.end())
        pendingRequests.erase(found);
}

void Server::cancelRequests(ClientInterface *client)
{
    pendingRequests.remove_if([client](const PendingRequest &request) { return request.client() == client; });
}

void Server::log(int level, const QString &text) const
{
    if (!logFunction || logLevel_ < level)
        return;
    QByteArray line = text.toUtf8();
    if (line.size() >= LogLineBytes)
        line.truncate(LogLineBytes - 1);
    if (!line.isEmpty())
        logFunction(line.constData());
}

// `format` holds one "%s", filled with `text`; the text itself is never a
// format.
void Server::logFormatted(int level, const char *format, const QString &text) const
{
    QString line = QString::fromLatin1(format);
    line.replace(QStringLiteral("%s"), text);
    log(level, line);
}

void Server::logJson(const char *heading, const QString &text) const
{
    try {
        const JSON::Value value(text);
        logFormatted(3, heading, value.toText(false));
    } catch (const HException &error) {
        logFormatted(3, "JSON parse error - %s", error.text());
        log(3, text);
    }
}

void Server::onStandardOutputReady()
{
    process->setReadChannel(QProcess::StandardOutput);
    const QByteArray bytes = process->readAllStandardOutput();
    if (!bytes.isEmpty())
        receiveOutput(bytes);
}

void Server::receiveOutput(const QByteArray &bytes)
{
    for (auto &[uri, document] : documents)
        document->batchCount = 0;
    framer.feed(bytes);
    QByteArray body;
    while (framer.next(body))
        dispatch(body);
    if (!framer.fault().isEmpty())
        endForUnreadableOutput();
    // A document may have been closed by a message of this batch: only those
    // still open are told that it ended.
    std::vector<TextDocumentInterface *> finished;
    for (auto &[uri, document] : documents)
        if (document->batchCount != 0)
            finished.push_back(document);
    for (TextDocumentInterface *document : finished)
        document->endMessages();
    expireRequests();
}

// Nothing after a frame that cannot be read is read: the server is ended,
// and restarted as any server that ends (a new process, a new stream).
void Server::endForUnreadableOutput()
{
    if (m_faultReported)
        return;
    m_faultReported = true;
    if (const quint32 announced = framer.oversizeLength()) {
        m_lastEnd = QStringLiteral("its answer exceeded the frame limit of %1 MiB (%2 bytes announced)")
                        .arg(MessageFramer::maximumBodySize / (1024 * 1024))
                        .arg(announced);
        logMessage("error", LogNewline, "Language server message too large (%u bytes)", announced);
    } else {
        m_lastEnd = QStringLiteral("its output could not be read: ") + framer.fault();
        logMessage("error", LogNewline, "Language server output could not be read: %s",
                   framer.fault().toUtf8().constData());
    }
    Q_EMIT outputUnreadable(QStringLiteral("%1: %2").arg(program, m_lastEnd));
    if (process && process->state() != QProcess::NotRunning)
        process->kill();
}

void Server::expireRequests()
{
    const qint64 now = clock();
    for (auto request = pendingRequests.begin(); request != pendingRequests.end();) {
        if (now - request->sent() > RequestExpiry) {
            if (logMask & LogTrace)
                logMessage(nullptr, LogNewline, "Language server request %d (%s) expired", request->id(),
                           request->method().toUtf8().constData());
            request = pendingRequests.erase(request);
        } else {
            ++request;
        }
    }
}

void Server::dispatch(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    JSON::Value message;
    try {
        message.read(text);
    } catch (const HException &error) {
        if (logMask & LogErrors) {
            logMessage("error", LogNewline, "JSON parse error - %s", error.text().toUtf8().constData());
            logMessage("error", LogNewline, "%s", body.constData());
        }
        // A body cut wrong leaves the stream cut wrong from here on.
        framer.stop(QStringLiteral("a body that is no JSON (%1)").arg(error.text()));
        endForUnreadableOutput();
        return;
    }
    if (logFunction && logLevel_ >= 3)
        logFormatted(3, "Read:\n%s", message.toText(false));
    const QString &method = message.stringAt(QStringLiteral("method"));
    if (method.isEmpty())
        dispatchReply(message);
    else if (message.member(QStringLiteral("params")))
        dispatchNotification(method, message);
}

void Server::deliverTo(ClientInterface *client)
{
    if (auto *document = dynamic_cast<TextDocumentInterface *>(client)) {
        if (document->batchCount++ == 0)
            document->beginMessages();
    }
}

void Server::dispatchReply(const JSON::Value &message)
{
    // Only the very number of a request answers it: a text, a fraction or
    // a number beyond int (held at its end otherwise) answers none.
    const JSON::Value *stated = message.member(QStringLiteral("id"));
    const std::optional<int> exact =
        stated && stated->isNumber() ? JSON::exactInt(stated->toNumber()) : std::optional<int>();
    const auto found = std::find_if(pendingRequests.begin(), pendingRequests.end(),
                                    [exact](const PendingRequest &request) { return exact == request.id(); });
    if (found == pendingRequests.end()) {
        if (logMask & LogTrace)
            logMessage(nullptr, LogNewline, "Unknown language server request id (%s)",
                       stated ? stated->toText(true).toUtf8().constData() : "none");
        return;
    }
    const int id = found->id();
    // Taken out before the client runs, so that whatever the client sends or
    // cancels meanwhile cannot touch it.
    const PendingRequest request = *found;
    pendingRequests.erase(found);
    if (const JSON::Value *result = message.member(QStringLiteral("result"))) {
        if (request.client()) {
            deliverTo(request.client());
            request.client()->resultReceived(request.method(), *result, id);
        } else if (request.method() == QLatin1String("initialize")) {
            readCapabilities(*result);
            // The protocol's handshake ends with this notification; a
            // server may hold back its answers and its own requests until
            // it arrives.
            sendNotification(QStringLiteral("initialized"), QStringLiteral("{}"));
            Q_EMIT initialized();
        }
    } else if (const JSON::Value *error = message.member(QStringLiteral("error"))) {
        if (request.client()) {
            deliverTo(request.client());
            request.client()->errorReceived(readInteger(*error, QStringLiteral("code")),
                                          error->stringAt(QStringLiteral("message")),
                                          error->member(QStringLiteral("data")), id);
        }
    }
}

void Server::dispatchNotification(const QString &method, const JSON::Value &message)
{
    const JSON::Value &params = *message.member(QStringLiteral("params"));
    if (method == QLatin1String("workspace/semanticTokens/refresh")) {
        Q_EMIT workspaceSemanticTokensRefresh();
        std::vector<TextDocumentInterface *> open;
        for (auto &[uri, document] : documents)
            open.push_back(document);
        for (TextDocumentInterface *document : open)
            document->semanticTokensRefresh();
        return;
    }
    const QString &uri = params.stringAt(QStringLiteral("uri"));
    if (uri.isEmpty())
        return;
    const auto found = documents.find(uri);
    if (found == documents.end()) {
        logFormatted(3, "URI not found (%s)", uri);
        return;
    }
    TextDocumentInterface *document = found->second;
    deliverTo(document);
    if (message.member(QStringLiteral("id")))
        document->requestReceived(method, params, readInteger(message, QStringLiteral("id")));
    else
        document->notificationReceived(method, params);
}

void Server::onStandardErrorReady()
{
    process->setReadChannel(QProcess::StandardError);
    while (process->canReadLine()) {
        QByteArray line = process->readLine();
        const qsizetype nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        line.chop(1);
        if (logFunction && logLevel_ >= 2)
            log(2, QString::fromUtf8(line));
    }
    process->setReadChannel(QProcess::StandardOutput);
}

void Server::onError(QProcess::ProcessError error)
{
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "Language server process error %d", int(error));
}

void Server::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (logMask & LogTrace)
        logMessage(nullptr, LogNewline, "Language server process finished %x %d", unsigned(exitCode), int(exitStatus));
    // A kill for output that could not be read keeps that reason. (On a
    // crash QProcess gives the signal as the exit code.)
    if (!m_faultReported)
        m_lastEnd = exitStatus == QProcess::CrashExit ? QStringLiteral("it crashed with signal %1").arg(exitCode)
                                                      : QStringLiteral("it exited with status %1").arg(exitCode);
    if (!closing)
        restart();
}

} // namespace LanguageServer
