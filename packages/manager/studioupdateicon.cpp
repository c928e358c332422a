/*
 * Draws the arrow badges and decides when they show. The release badge's refresh first clears the
 * old news, then either reads the local release list or starts a download whose completion reads
 * it; readReleaseList picks a release, stores its address and shows the badge, and a click opens
 * that address. The package badge keeps no news of its own and asks the package table at each
 * refresh.
 */
#include "packages/manager/studioupdateicon.h"

#include "packages/manager/packagemanagerdialogsettings.h"
#include "packages/manager/packagemanagerhost.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/studiomacros.h"
#include "support/domreader.h"
#include "support/inputfile.h"
#include "support/productidentity.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

StudioUpdateIcon::StudioUpdateIcon(QWidget *parent) : QLabel(parent)
{
    setPixmap(arrowPixmap());
    setFixedSize(16, 16);
    // An explicit hide keeps the badge hidden when its parent is shown; only a later show or
    // setVisible brings it up.
    hide();
}

QPixmap StudioUpdateIcon::arrowPixmap()
{
    QPixmap pixmap(16, 16);
    // A new pixmap's contents are undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // The half-pixel coordinates centre the one-pixel outline on whole pixels, which keeps
    // straight edges sharp. Shaft (5.5 to 10.5) and head (1.5 to 14.5) share the middle x = 8,
    // where the tip lies.
    arrow.moveTo(5.5, 1.5);
    arrow.lineTo(10.5, 1.5);
    arrow.lineTo(10.5, 7.5);
    arrow.lineTo(14.5, 7.5);
    arrow.lineTo(8, 14.5);
    arrow.lineTo(1.5, 7.5);
    arrow.lineTo(5.5, 7.5);
    arrow.closeSubpath();
    painter.setPen(QPen(QColor(0x1e, 0x7a, 0x1e), 1));
    painter.setBrush(QColor(0x3c, 0xb4, 0x3c));
    painter.drawPath(arrow);
    return pixmap;
}

void StudioUpdateIcon::mousePressEvent(QMouseEvent *)
{
    // The event is not passed on to QLabel, so it stays accepted and does not reach the parent
    // widget.
    activate();
}

QString userDownloadsDirectory()
{
    return userDataDirectory() + QStringLiteral("/downloads");
}

QString releaseListUrl(const QString &server)
{
    // The empty result tells refresh that there is nothing to download.
    if (server.isEmpty())
        return QString();
    return QStringLiteral("http://") + server + QLatin1Char('/')
        + QString::fromLatin1(productTargetName()).toLower() + QStringLiteral("/releases");
}

ReleaseUpdateIcon::ReleaseUpdateIcon(PackageManagerDownloads *downloads, PackageManagerHost *host,
                                     const QString &server, const Version &running, QWidget *parent)
    : StudioUpdateIcon(parent), m_downloads(downloads), m_host(host), m_server(server), m_running(running)
{
    setObjectName(QStringLiteral("ReleaseUpdateIcon"));
}

QString ReleaseUpdateIcon::releaseListFile()
{
    // The name serves twice: refresh appends it to the server's folder, localListPath to the
    // downloads directory.
    return QStringLiteral("latest_linux_x64_downloads.xml");
}

Version ReleaseUpdateIcon::productVersion()
{
    // Joins the parts with dots before parsing: texts "4.2", "7" and "99" with patch 1 give
    // "4.2.1.7.99".
    return Version::fromText(QString::fromLatin1(productVersionText()) + QLatin1Char('.')
                             + QString::number(productPatchVersion()) + QLatin1Char('.')
                             + QLatin1String(productBuildNumberText()) + QLatin1Char('.')
                             + QLatin1String(productBuildIdText()));
}

QString ReleaseUpdateIcon::localListPath() const
{
    return userDownloadsDirectory() + QLatin1Char('/') + releaseListFile();
}

void ReleaseUpdateIcon::refresh()
{
    // Cleared before anything is read, so a missing or unusable list leaves the badge hidden and a
    // click without effect.
    hide();
    setToolTip(QString());
    m_updateUrl.clear();
    m_updateVersion = Version();
    const QString path = localListPath();
    const QFileInfo file(path);
    // daysTo counts midnights, not spans of 24 hours: a list saved at 23:55 is stale at 00:05,
    // while one saved at 00:05 still counts as current at 23:55.
    const bool stale = !file.exists() || file.lastModified().daysTo(QDateTime::currentDateTime()) > 0;
    const QString folder = releaseListUrl(m_server);
    if (packageManagerSettingIsYes("Environment/Internet/Check Updates") && stale && m_downloads
        && !folder.isEmpty()) {
        // The badge may be destroyed before the download reports back; the guarded pointer is then
        // null and the report is dropped.
        QPointer<ReleaseUpdateIcon> self(this);
        m_downloads->download(QUrl(folder + QLatin1Char('/') + releaseListFile()), userDownloadsDirectory(),
                              PackageManagerDownloads::Hidden | PackageManagerDownloads::Overwrite,
                              [self](const PackageManagerDownloadState &state) {
                                  if (self && state.finished)
                                      self->downloadFinished(state);
                              },
                              Cancellation());
        // The old list is not read meanwhile, so the badge stays hidden until the finished report
        // arrives.
        return;
    }
    readReleaseList(path);
}

void ReleaseUpdateIcon::downloadFinished(const PackageManagerDownloadState &info)
{
    // A report that names no file falls back to the list already on disk.
    readReleaseList(info.file.isEmpty() ? localListPath() : info.file);
}

bool ReleaseUpdateIcon::newer(const Version &candidate) const
{
    // Compares part by part, and the first difference decides: against 5.2.1, 5.3.0 is newer and
    // 5.1.9 is not. Once the majors are equal, a negative part on either side ends the comparison
    // as not newer, and so do equal versions.
    const Version &r = m_running;
    if (candidate.major() != r.major())
        return candidate.major() > r.major();
    if (candidate.minor() < 0 || r.minor() < 0)
        return false;
    if (candidate.minor() != r.minor())
        return candidate.minor() > r.minor();
    if (candidate.revision() < 0 || r.revision() < 0)
        return false;
    if (candidate.revision() != r.revision())
        return candidate.revision() > r.revision();
    if (candidate.buildId() < 0 || r.buildId() < 0)
        return false;
    return candidate.buildId() > r.buildId();
}

void ReleaseUpdateIcon::readReleaseList(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file, maximumListBytes).isEmpty())
        return;
    QDomDocument document;
    if (!setBoundedXmlContent(document, file.read(maximumListBytes)))
        return;
    QString urlA, urlB;
    Version versionA, versionB;
    bool haveB = false;
    const QDomNodeList downloads = document.elementsByTagName(QStringLiteral("download"));
    for (int i = 0; i < downloads.size(); ++i) {
        const QDomElement element = downloads.at(i).toElement();
        const Version version = Version::fromText(element.attribute(QStringLiteral("version")));
        // Entries whose version cannot be read are passed over, as are those not newer than the
        // running product.
        if (version.isNull() || !newer(version))
            continue;
        if (version.major() == m_running.major()) {
            urlA = element.attribute(QStringLiteral("url"));
            versionA = version;
        } else if (!haveB || version.major() > versionB.major()) {
            // Keeps the highest major: running 4, a list of 5.0, 6.0 and 5.1 leaves 6.0. The flag
            // lets the first find in without comparing it to the empty versionB.
            urlB = element.attribute(QStringLiteral("url"));
            versionB = version;
            haveB = true;
        }
    }
    // A release of the running major goes before a higher major: running 4.1 with 4.2 and 5.0
    // listed, 4.2 is announced.
    QString url = !urlA.isEmpty() ? urlA : urlB;
    const Version version = !urlA.isEmpty() ? versionA : versionB;
    // Only a web address: the list must not name IDE commands or files.
    const QString scheme = QUrl(url).scheme().toLower();
    // An address without a scheme is refused as well.
    if (url.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    m_updateUrl = url;
    m_updateVersion = version;
    setToolTip(QStringLiteral("<p><b>") + QLatin1String(productFullName()) + QStringLiteral(" Version ")
               + versionToString(version, true, false, false)
               + QStringLiteral(" Available</b></p><p>Click here to download the new update.</p>"));
    show();
}

void ReleaseUpdateIcon::activate()
{
    if (!m_updateUrl.isEmpty() && m_host)
        m_host->openLink(m_updateUrl, false);
}

PackageUpdateIcon::PackageUpdateIcon(std::function<PackageSystem *()> system, PackageManagerHost *host,
                                     QWidget *parent)
    : StudioUpdateIcon(parent), m_system(std::move(system)), m_host(host)
{
    setObjectName(QStringLiteral("PackageUpdateIcon"));
    setToolTip(QStringLiteral("<p><b>Package Updates Available</b></p><p>Click here to see updates.</p>"));
}

void PackageUpdateIcon::refresh()
{
    PackageSystem *system = m_system ? m_system() : nullptr;
    // Sets both states, so the badge also disappears once no update is left or there is no package
    // system.
    setVisible(system && PackageTable::anyUpdateAvailable(system->table().byName()));
}

void PackageUpdateIcon::activate()
{
    if (m_host)
        m_host->updatePackages();
    // Runs after updatePackages returns, so the badge follows the package table as it stands then.
    refresh();
}
