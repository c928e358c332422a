#pragma once

// The status-bar badges that announce something newer: a fixed 16 x 16
// green arrow pointing down, hidden until there is news, the news as its
// tool tip, and a click (any button) that acts on it.
//
// ReleaseUpdateIcon reads the maker's release list (fetched at most once a
// day into the user's downloads directory) and announces a newer release
// of the product; PackageUpdateIcon announces updates of installed
// packages. The release list is outside input: only an http or https
// address is taken from it, opened as untrusted (in the external browser).

#include "packages/manager/packagemanagerdownloads.h"
#include "settings/macros/version.h"

#include <QLabel>
#include <QString>

#include <functional>

class PackageManagerHost;
class PackageSystem;

class StudioUpdateIcon : public QLabel
{
    Q_OBJECT

public:
    explicit StudioUpdateIcon(QWidget *parent = nullptr);

    static QPixmap arrowPixmap();

public Q_SLOTS:
    virtual void refresh() = 0;

public:
    virtual void activate() = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The user's downloads directory: the user data directory + "/downloads".
QString userDownloadsDirectory();
// The release list's folder on the download server ("http://" + server +
// "/" + target name in lower case + "/releases"); empty without a server.
QString releaseListUrl(const QString &server);

class ReleaseUpdateIcon : public StudioUpdateIcon
{
    Q_OBJECT

public:
    // The largest release list read or fetched.
    static constexpr qint64 maximumListBytes = 1024 * 1024;

    // `server` is the installation's download server (empty: nothing is
    // fetched, the last list is still read); `running` the product's
    // version as the release list compares it.
    ReleaseUpdateIcon(PackageManagerDownloads *downloads, PackageManagerHost *host, const QString &server,
                      const Version &running, QWidget *parent = nullptr);

    void setServices(PackageManagerDownloads *downloads, PackageManagerHost *host)
    {
        m_downloads = downloads;
        m_host = host;
    }
    static QString releaseListFile();
    // The running version of this build.
    static Version productVersion();
    QString updateUrl() const { return m_updateUrl; }
    Version updateVersion() const { return m_updateVersion; }
    QString localListPath() const;

    void activate() override;

public Q_SLOTS:
    void refresh() override;
    void downloadFinished(const PackageManagerDownloadState &info);

private:
    void readReleaseList(const QString &path);
    bool newer(const Version &candidate) const;

    PackageManagerDownloads *m_downloads;
    PackageManagerHost *m_host;
    QString m_server;
    Version m_running;
    QString m_updateUrl;
    Version m_updateVersion;
};

class PackageUpdateIcon : public StudioUpdateIcon
{
    Q_OBJECT

public:
    // The package system is asked for at each refresh (none: hidden).
    PackageUpdateIcon(std::function<PackageSystem *()> system, PackageManagerHost *host, QWidget *parent = nullptr);

    void setHost(PackageManagerHost *host) { m_host = host; }
    void activate() override;

public Q_SLOTS:
    void refresh() override;

private:
    std::function<PackageSystem *()> m_system;
    PackageManagerHost *m_host;
};
