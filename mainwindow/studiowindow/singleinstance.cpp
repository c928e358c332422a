#include "mainwindow/studiowindow/singleinstance.h"

#include "settings/macros/studiomacros.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char singleInstanceAck = '\x06';
constexpr int singleInstanceHeaderBytes = 4;

// Whether `path` is a real directory (no link) of this user that no one
// else may enter; one of this user that others may enter is closed when
// `mayClose` allows it.
bool isPrivateDirectory(const QString &path, bool mayClose)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    if ((status.st_mode & 077) == 0)
        return true;
    return mayClose && ::chmod(name.constData(), 0700) == 0;
}

// Makes `path` (and its parents) with the last folder closed to others.
bool makePrivateDirectory(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ::mkdir(QFile::encodeName(path).constData(), 0700);
    }
    return isPrivateDirectory(path, true);
}

// File names keep letters, digits, '.', '-' and '_'.
QString socketFileName(const QString &identity)
{
    QString name;
    for (const QChar c : identity)
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' ? c : QChar(u'_');
    return name + QLatin1Char('-') + QString::number(::geteuid()) + QLatin1String(".socket");
}

// The longest path a local socket can be bound to or reached at (the
// address holds it with its terminating NUL).
constexpr qsizetype socketPathLimit = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;

bool fitsSocketAddress(const QString &path)
{
    return QFile::encodeName(path).size() <= socketPathLimit;
}

// Where the socket of `identity` in `directory` lives; empty when there is
// no private place for it. A deep folder (a user data folder far below the
// root) gives a path no socket can have: the name is then a digest of the
// folder and the identity, in the folder when that fits, else in a private
// folder of the user's in the system's temporary folder. The digest keeps
// the instances of two folders apart.
QString socketPath(const QString &directory, const QString &identity)
{
    if (!makePrivateDirectory(directory))
        return QString();
    const QString named = directory + QLatin1Char('/') + socketFileName(identity);
    if (fitsSocketAddress(named))
        return named;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash((directory + QLatin1Char('\n') + identity).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24));
    const QString user = QString::number(::geteuid());
    const QString beside = directory + QLatin1Char('/') + digest + QLatin1Char('-') + user + QLatin1String(".socket");
    if (fitsSocketAddress(beside))
        return beside;
    const QString shared = QDir::tempPath() + QLatin1String("/tessary-") + user;
    const QString away = shared + QLatin1Char('/') + digest + QLatin1String(".socket");
    return makePrivateDirectory(shared) && fitsSocketAddress(away) ? away : QString();
}

long long peerCredentialUserId(qintptr descriptor)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return credentials.uid;
}

// One incoming connection: collects its one message within the time-out and
// hands it on when it is well formed; anything else closes the connection.
class SingleInstanceReader : public QObject
{
public:
    SingleInstanceReader(QLocalSocket *socket, std::function<void(const QString &)> deliver)
            : QObject(socket), m_socket(socket), m_deliver(std::move(deliver))
    {
        connect(socket, &QLocalSocket::readyRead, this, &SingleInstanceReader::read);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(SingleInstance::readTimeoutMs, this, &SingleInstanceReader::drop);
        read();
    }

private:
    void read()
    {
        if (m_done)
            return;
        constexpr qsizetype limit = singleInstanceHeaderBytes + SingleInstance::maximumMessageBytes;
        m_buffer += m_socket->read(limit + 1 - m_buffer.size());
        if (m_buffer.size() < singleInstanceHeaderBytes)
            return;
        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
        if (length > quint32(SingleInstance::maximumMessageBytes) || m_buffer.size() > singleInstanceHeaderBytes + length)
            return drop();
        if (m_buffer.size() < singleInstanceHeaderBytes + qsizetype(length))
            return;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(m_buffer).sliced(singleInstanceHeaderBytes));
        if (decoder.hasError() || text.contains(QChar(0)))
            return drop();
        m_done = true;
        m_socket->write(&singleInstanceAck, 1);
        m_socket->flush();
        m_socket->disconnectFromServer();
        m_deliver(text);
    }

    void drop()
    {
        if (m_done)
            return;
        m_done = true;
        m_socket->abort();
        m_socket->deleteLater();
    }

    QLocalSocket *m_socket;
    std::function<void(const QString &)> m_deliver;
    QByteArray m_buffer;
    bool m_done = false;
};

} // namespace

SingleInstance::SingleInstance(const QString &identity, const QString &directory, QObject *parent)
        : QObject(parent), m_directory(directory.isEmpty() ? defaultDirectory() : directory),
          m_peerUserId(peerCredentialUserId)
{
    m_serverPath = socketPath(m_directory, identity);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateDirectory(runtime, false))
        return runtime;
    return userDataDirectory() + QLatin1String("/sockets");
}

void SingleInstance::setPeerUserIdReader(PeerUserId reader)
{
    m_peerUserId = std::move(reader);
}

bool SingleInstance::isServing() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::isRunning()
{
    if (m_serverPath.isEmpty() || isServing())
        return false;
    QLocalSocket probe;
    probe.connectToServer(m_serverPath);
    if (probe.waitForConnected(1000)) {
        probe.abort();
        return true;
    }
    startServing();
    return false;
}

bool SingleInstance::startServing()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (m_server->listen(m_serverPath))
        return true;
    // No one answered on it: a socket left by an instance that ended
    // without removing it.
    QLocalServer::removeServer(m_serverPath);
    return m_server->listen(m_serverPath);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_peerUserId(socket->socketDescriptor()) != static_cast<long long>(::geteuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QPointer<SingleInstance> self(this);
        new SingleInstanceReader(socket, [self](const QString &text) {
            if (self)
                Q_EMIT self->messageReceived(text);
        });
    }
}

bool SingleInstance::sendMessage(const QString &text, int timeoutMs)
{
    const QByteArray payload = text.toUtf8();
    if (m_serverPath.isEmpty() || isServing() || payload.size() > maximumMessageBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_serverPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray header(singleInstanceHeaderBytes, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), header.data());
    socket.write(header + payload);
    if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == singleInstanceAck;
}
