/*
 * Answers questions about the running program, its surroundings and its arguments by asking the
 * kernel, the environment and Qt at the time of the call. Two pieces of state last between calls,
 * both in function-local statics: the pair of installation paths, which setInstallDirectory fills
 * and two getters read, and the argument queue, which takeFirstArgument fills and takeNextArgument
 * drains. No lock guards them, so threads that share them have to order their calls. The platform
 * hooks at the end give fixed answers.
 */
#include "support/installation.h"

#include "support/hexception.h"
#include "support/oshelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <ifaddrs.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

struct InstallationPaths
{
    Path executableDirectory;
    Path installDirectory;
};

// Built on first use, so a static initialiser elsewhere can call it whatever the order of
// initialisation.
InstallationPaths &installation()
{
    static InstallationPaths paths;
    return paths;
}

QStringList &argumentQueue()
{
    static QStringList queue;
    return queue;
}

// The argument vector as the kernel holds it, for programs without an
// application object.
QStringList commandLine()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    QStringList arguments;
    if (!file.open(QIODevice::ReadOnly))
        return arguments;
    QByteArray all = file.readAll();
    // The kernel ends each argument with a zero byte. Left in, the last one would make
    // "prog\0-v\0" split into three arguments, the third empty. Just one is dropped, so an empty
    // last argument still counts.
    if (all.endsWith('\0'))
        all.chop(1);
    // Splitting an empty array gives one empty element, not none.
    if (all.isEmpty())
        return arguments;
    for (const QByteArray &argument : all.split('\0'))
        arguments.append(QFile::decodeName(argument));
    return arguments;
}

QString home()
{
    return environmentVariable(QStringLiteral("HOME"));
}

// Resolves links and dot segments; a path that does not exist gives an empty text, which
// setInstallDirectory passes on.
QString canonicalDirectory(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

// --- Program and installation

QString executablePath()
{
    const QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (!target.isEmpty())
        return target;
    const QStringList arguments = commandLine();
    return arguments.isEmpty() ? QString() : arguments.first();
}

QString executableDirectoryPath()
{
    return QFileInfo(executablePath()).absolutePath();
}

void setInstallDirectory(const QString &executable, int levels)
{
    // Links among the folders are resolved, but a link in the executable's own name is not
    // followed: /a/bin/x linked to /opt/p/bin/x gives /a/bin.
    const QString directory = canonicalDirectory(QFileInfo(executable).absolutePath());
    // With /opt/p/bin and one level the text becomes /opt/p/bin/.. and its canonical form /opt/p.
    // At the root, a further ".." stays there.
    QString up = directory;
    for (int level = 0; level < levels && !up.isEmpty(); ++level)
        up += QLatin1String("/..");
    installation().executableDirectory = Path(directory);
    installation().installDirectory = Path(directory.isEmpty() ? QString() : canonicalDirectory(up));
}

Path installDirectory()
{
    return installation().installDirectory;
}

Path executableDirectory()
{
    return installation().executableDirectory;
}

QString rootDirectory()
{
    return QStringLiteral("/");
}

// --- User directories

QString homeDirectory()
{
    return home();
}

QString documentsDirectory()
{
    return home() + QLatin1String("/Documents");
}

QString desktopDirectory()
{
    return home() + QLatin1String("/Desktop");
}

QString userLibraryDirectory()
{
    const QString data = environmentVariable(QStringLiteral("XDG_DATA_HOME"));
    // The base-directory rules ignore a relative value.
    if (data.startsWith(QLatin1Char('/')))
        return data;
    return home() + QLatin1String("/.local/share");
}

QString userLibrarySubdirectory(const QString &name)
{
    return userLibraryDirectory() + QLatin1Char('/') + name;
}

QString userApplicationsDirectory()
{
    return home() + QLatin1String("/Applications");
}

QString applicationsDirectory()
{
    return QString();
}

QString temporaryDirectory()
{
    // An empty value counts as unset, so an empty TMP falls through to TEMP. The value is not
    // checked to be an existing folder.
    for (const char *name : {"TMP", "TEMP", "TMPDIR"}) {
        const QString value = environmentVariable(QLatin1String(name));
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("/tmp");
}

// --- Environment and machine

QString environmentVariable(const QString &name, const QString &defaultValue)
{
    const QByteArray key = name.toLocal8Bit();
    if (!qEnvironmentVariableIsSet(key.constData()))
        return defaultValue;
    QString value = QString::fromLocal8Bit(qgetenv(key.constData()));
    // A variable set to nothing must not come back null: the default value is a null text unless
    // the caller passes another, and isNull() tells the two cases apart.
    if (value.isNull())
        value = QLatin1String("");
    return value;
}

bool setEnvironmentVariable(const QString &name, const QString &value)
{
    return qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
}

QString machineArchitecture()
{
    utsname name{};
    if (uname(&name) != 0)
        return QString(QLatin1String(""));
    return QString::fromLocal8Bit(name.machine);
}

QString operatingSystemVersion()
{
    SystemVersionNumbers numbers;
    systemVersionNumbers(numbers);
    return QStringLiteral("Linux %1.%2.%3").arg(numbers.major).arg(numbers.minor).arg(numbers.patch);
}

int processorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 when it cannot tell; callers get at least 1.
    return count > 0 ? int(count) : 1;
}

bool isParentProcess(pid_t processId)
{
    return getppid() == processId;
}

void ethernetInterfaces(QList<EthernetInterface> &interfaces, bool universalOnly)
{
    ifaddrs *all = nullptr;
    if (getifaddrs(&all) != 0)
        return;
    for (const ifaddrs *entry = all; entry; entry = entry->ifa_next) {
        // An interface may come without an address, so the pointer is tested before the family is
        // read. The hardware address is found in the AF_PACKET entries.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto *link = reinterpret_cast<const sockaddr_ll *>(entry->ifa_addr);
        // The length test also guards the copy of exactly six bytes below.
        if (link->sll_hatype != ARPHRD_ETHER || link->sll_halen != 6)
            continue;
        // A first byte of 0x52 has the bit set and is skipped; 0x00 is kept.
        if (universalOnly && (link->sll_addr[0] & 0x02))
            continue;
        EthernetInterface interface;
        std::memcpy(interface.address, link->sll_addr, 6);
        interface.name = QString::fromLocal8Bit(entry->ifa_name).left(255);
        interfaces.append(interface);
    }
    // Address and name pointed into this list, hence the copies made above.
    freeifaddrs(all);
}

bool isConsoleApplication()
{
    // Asked by class name, which needs no graphical library here. QApplication derives from
    // QGuiApplication, so widget programs count as graphical.
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || !application->inherits("QGuiApplication");
}

QStringList applicationArguments()
{
    // Qt removes options it handles itself from its list, so the answer can differ before and
    // after the application object exists.
    return QCoreApplication::instance() ? QCoreApplication::arguments() : commandLine();
}

double displayScaleFactor()
{
    return 1.0;
}

// --- Argument queue

QString takeFirstArgument(const QStringList &arguments, const QString &message)
{
    // Whatever an earlier list had left is dropped.
    argumentQueue() = arguments;
    return takeNextArgument(message);
}

QString takeNextArgument(const QString &message)
{
    QStringList &queue = argumentQueue();
    if (queue.isEmpty()) {
        if (!message.isEmpty())
            throw HException(message);
        return QString();
    }
    return queue.takeFirst();
}

// --- Platform hooks

void setApplicationProgress(int, int) {}

bool systemProxySettings(QString &, int &)
{
    return false;
}

void fileVersion(const Path &, QString &version, int &number)
{
    version = QString();
    number = 0;
}

bool hasNativeAppearance(QObject *, quint32)
{
    return false;
}

int setNativeAppearance(QObject *, bool)
{
    return 0;
}
