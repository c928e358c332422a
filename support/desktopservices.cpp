#include "support/desktopservices.h"

#include "support/path.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>
#include <cerrno>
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

// Whether a desktop entry's text lists the MIME type among its types.
bool entryHandles(const QByteArray &entry, const QByteArray &type)
{
    for (const QByteArray &line : entry.split('\n')) {
        if (line.startsWith("MimeType=") && line.mid(9).split(';').contains(type))
            return true;
    }
    return false;
}

bool desktopEntryHandles(const QByteArray &type)
{
    for (const QString &data : dataDirectories()) {
        const QDir applications(data + QStringLiteral("/applications"));
        const QStringList entries = applications.entryList({QStringLiteral("*.desktop")}, QDir::Files);
        for (const QString &name : entries) {
            QFile entry(applications.filePath(name));
            if (entry.open(QIODevice::ReadOnly) && entryHandles(entry.read(64 * 1024), type))
                return true;
        }
    }
    return false;
}

} // namespace

bool hasFileManager()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()
           && desktopEntryHandles(QByteArrayLiteral("inode/directory"));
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
    return desktopEntryHandles(QByteArrayLiteral("x-scheme-handler/https"))
           || desktopEntryHandles(QByteArrayLiteral("x-scheme-handler/http"))
           || desktopEntryHandles(QByteArrayLiteral("text/html"));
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
