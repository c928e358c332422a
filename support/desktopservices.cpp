#include "support/desktopservices.h"

#include "support/path.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <initializer_list>
#include <mutex>
#include <thread>

#include <sys/wait.h>

namespace {

std::atomic<AlertSoundHandler> alertSoundHandler{nullptr};

// The child is not waited for, but it must not stay a zombie once it ends:
// a thread of its own collects its status.
void reapLater(pid_t child)
{
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Runs xdg-open with the one URL. The program is looked up first, so that
// its absence is an answer and not a child that fails unseen.
bool openWithDesktop(const QByteArray &encodedUrl)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return false;
    QStringList arguments{program, QString::fromLatin1(encodedUrl)};
    QTxProcess process(nullptr, nullptr);
    if (process.start(arguments, QString(), false, false) < 0)
        return false;
    if (process.isRunning())
        reapLater(process.processId());
    return true;
}

QUrl urlOf(const QString &text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.scheme().isEmpty())
        return url; // may be invalid: then nothing is opened
    // No scheme: a file name, which may hold '#', '?' or '%' of its own.
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

// The XDG data directories, the user's first.
QStringList dataDirectories()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    return QStringList{home} + system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The MIME types a desktop entry's text lists.
void addEntryTypes(const QByteArray &entry, QSet<QByteArray> &types)
{
    for (const QByteArray &line : entry.split('\n')) {
        if (!line.startsWith("MimeType="))
            continue;
        for (const QByteArray &type : line.mid(9).split(';'))
            if (!type.isEmpty())
                types.insert(type);
    }
}

// The "applications" directories of the data directories with their times
// of change: an entry added, removed or renamed there changes its time.
QStringList applicationsStamp(const QStringList &directories)
{
    QStringList stamp;
    for (const QString &data : directories) {
        const QFileInfo applications(data + QStringLiteral("/applications"));
        stamp.append(applications.absoluteFilePath() + QLatin1Char('@')
                     + (applications.isDir() ? QString::number(applications.lastModified().toMSecsSinceEpoch())
                                             : QStringLiteral("-")));
    }
    return stamp;
}

// The MIME types the desktop entries handle, read in one pass over the
// entries and kept until their directories change (or others are named):
// the menus ask at every window construction and every page opened.
class HandledTypes
{
public:
    bool handlesAny(std::initializer_list<QByteArrayView> types)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const QStringList directories = dataDirectories();
        const QStringList stamp = applicationsStamp(directories);
        if (stamp != m_stamp) {
            m_types = readTypes(directories);
            m_stamp = stamp;
        }
        for (const QByteArrayView type : types)
            if (m_types.contains(type.toByteArray()))
                return true;
        return false;
    }

private:
    static QSet<QByteArray> readTypes(const QStringList &directories)
    {
        QSet<QByteArray> types;
        for (const QString &data : directories) {
            const QDir applications(data + QStringLiteral("/applications"));
            const QStringList entries = applications.entryList({QStringLiteral("*.desktop")}, QDir::Files);
            for (const QString &name : entries) {
                QFile entry(applications.filePath(name));
                if (entry.open(QIODevice::ReadOnly))
                    addEntryTypes(entry.read(64 * 1024), types);
            }
        }
        return types;
    }

    std::mutex m_mutex;
    QStringList m_stamp;
    QSet<QByteArray> m_types;
};

bool desktopEntryHandles(std::initializer_list<QByteArrayView> types)
{
    static HandledTypes handled;
    return handled.handlesAny(types);
}

} // namespace

bool hasFileManager()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()
           && desktopEntryHandles({"inode/directory"});
}

bool hasWebBrowser()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    // $BROWSER may list several programs separated by ':', each possibly
    // with arguments; one found is enough.
    const QStringList browsers = qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &browser : browsers) {
        const QString program = browser.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!program.isEmpty() && !QStandardPaths::findExecutable(program).isEmpty())
            return true;
    }
    return desktopEntryHandles({"x-scheme-handler/https", "x-scheme-handler/http", "text/html"});
}

bool openUrl(const QString &url)
{
    const QUrl parsed = urlOf(url);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return false;
    return openWithDesktop(parsed.toEncoded());
}

bool sendMail(const QString &address, const QString &subject, const QString &body)
{
    // Everything but the unreserved characters is encoded, '+' included (a
    // query decoder reads it as a blank); '@' is left readable in the address.
    const QByteArray url = "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject="
                           + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    return openWithDesktop(url);
}

bool revealInFinder(const Path &path)
{
    const QString directory = QFileInfo(path.toString()).absolutePath();
    return openWithDesktop(QUrl::fromLocalFile(directory).toEncoded());
}

void playAlertSound()
{
    if (AlertSoundHandler handler = alertSoundHandler.load())
        handler();
}

AlertSoundHandler setAlertSoundHandler(AlertSoundHandler handler)
{
    return alertSoundHandler.exchange(handler);
}
