#pragma once

// What the package manager tests share: a small package list (a list
// widget with one row per package, in name order), downloads from a local
// HTTP server through a download queue, and a package system filled from a
// package list text.

#include "packages/archive/packagearchive.h"
#include "packages/manager/packagelistview.h"
#include "net/downloadqueue.h"
#include "packages/manager/packagemanagerqueuedownloads.h"
#include "packages/model/packagesystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "tests/net/scriptedserver.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace packagesuitest {

class FakePackageList : public PackageListView
{
public:
    explicit FakePackageList(PackageSystem &system) : m_system(system)
    {
        auto *layout = new QVBoxLayout(this);
        m_view = new QListWidget(this);
        m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        layout->addWidget(m_view);
        connect(m_view, &QListWidget::itemSelectionChanged, this, &PackageListView::itemSelectionChanged);
    }

    QListWidget *view() const { return m_view; }
    int refreshes = 0;
    int clickAction = 0;
    QMap<QString, int> presets;

    QStringList packageNames() const override
    {
        QStringList names;
        for (int i = 0; i < m_view->count(); ++i)
            names.append(m_view->item(i)->text());
        return names;
    }
    bool isPackageHidden(const QString &name) const override
    {
        const QList<QListWidgetItem *> items = m_view->findItems(name, Qt::MatchExactly);
        return items.isEmpty() || items.first()->isHidden();
    }
    QStringList selectedPackageNames() const override
    {
        QStringList names;
        for (int i = 0; i < m_view->count(); ++i)
            if (m_view->item(i)->isSelected() && !m_view->item(i)->isHidden())
                names.append(m_view->item(i)->text());
        return names;
    }
    bool selectPackage(const QString &name) override
    {
        const QList<QListWidgetItem *> items = m_view->findItems(name, Qt::MatchExactly);
        if (items.isEmpty())
            return false;
        m_view->setCurrentItem(items.first());
        return true;
    }
    void showSelectedVersion(const QString &) override {}
    void refresh(bool) override
    {
        ++refreshes;
        m_view->clear();
        for (PackageSystemPackageInfo *record : m_system.table().byName()) {
            if (presets.contains(record->name))
                record->setAction(presets.take(record->name));
            m_view->addItem(record->name);
        }
        refilter();
    }
    void refreshPackageList() override { m_system.refreshPackageList(); }
    void filterStringChanged(const QString &text) override
    {
        m_filter = text;
        refilter();
    }
    void setStatusFilter(bool on, int status) override
    {
        m_statusOn = on;
        m_status = status;
    }
    bool statusFilterOn() const override { return m_statusOn; }
    int statusFilter() const override { return m_status; }
    bool legacyShown() const override { return m_legacy; }
    void setLegacyShown(bool on) override { m_legacy = on; }
    void refilter() override
    {
        for (int i = 0; i < m_view->count(); ++i) {
            QListWidgetItem *item = m_view->item(i);
            const PackageSystemPackageInfo *record = m_system.packageByName(item->text());
            bool shown = item->text().contains(m_filter, Qt::CaseInsensitive);
            if (shown && m_statusOn && record)
                shown = m_status == 2 ? record->isUpdateAvailable()
                                      : (m_status == 1) == bool(record->installed);
            item->setHidden(!shown);
        }
    }
    void setEmptyMessage(const QString &text) override { emptyMessage = text; }
    void setClickAction(int action) override { clickAction = action; }
    void presetActions(int action, const QStringList &names) override
    {
        for (const QString &name : names)
            presets.insert(name, action);
    }
    void markInstall(const QString &name) override { mark(name, 1); }
    void markUpdate(const QString &name) override { mark(name, 3); }

    // What a click in the row's action cell does.
    void mark(const QString &name, int action)
    {
        if (PackageSystemPackageInfo *record = m_system.packageByName(name))
            record->setAction(action);
        Q_EMIT actionsChanged();
    }

    QString emptyMessage;

private:
    PackageSystem &m_system;
    QListWidget *m_view = nullptr;
    QString m_filter;
    bool m_statusOn = false;
    int m_status = 0;
    bool m_legacy = false;
};

// Archives served over HTTP on 127.0.0.1 by the download tests' server
// and fetched through a download queue of the test's own, as the IDE
// fetches them; every request is recorded first.
class ServedDownloads : public PackageManagerDownloads
{
public:
    struct Request {
        QUrl url;
        QString directory;
        int flags;
    };
    QList<Request> requests;
    // Runs when a request arrives, before it starts (a test's hook).
    std::function<void(int index)> onRequest;
    nettest::ScriptedServer server;
    DownloadQueue queue;

    ServedDownloads() : m_started(server.start()) {}

    bool started() const { return m_started; }
    // Where the served files are: the folder of package lists and archives.
    QUrl url() const { return server.filesUrl(); }

    void download(const QUrl &url, const QString &directory, int flags, Progress progress,
                  Cancellation token) override
    {
        requests.append({url, directory, flags});
        if (onRequest)
            onRequest(int(requests.size()) - 1);
        m_downloads.download(url, directory, flags, std::move(progress), std::move(token));
    }

private:
    bool m_started;
    PackageManagerQueueDownloads m_downloads {&queue};
};

// Environment settings in a temporary directory, for a test's lifetime.
struct TemporarySettings {
    QTemporaryDir root;
    EnvironmentSettings settings {false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                  QStringList{QStringLiteral("UTF-8")}};
};

inline void setSetting(const QString &key, const QString &value)
{
    if (EnvironmentPropertyValue *setting = environmentSetting(key))
        setting->setPropertyValue(value);
}

inline QByteArray archiveBytes(const QString &directory, const QString &name, const QStringList &files)
{
    // "Name-Version.kwq": the package description goes in first.
    const QString base = QFileInfo(name).completeBaseName();
    const QString package = base.section(QLatin1Char('-'), 0, 0);
    const QString version = base.section(QLatin1Char('-'), 1);
    PackageArchive archive;
    archive.addData(QStringLiteral("<package name=\"%1\" version=\"%2\"/>").arg(package, version).toUtf8(),
                    QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), 0100644,
                    package.toLower() + QStringLiteral("_package.xml"));
    for (const QString &file : files)
        archive.addData(file.toUtf8(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), 0100644, file);
    const QString path = QDir(directory).filePath(name);
    archive.write(path);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The MD5 sum of the bytes as md5sum (coreutils) writes it: the oracle of
// the checksums the package lists give, never the code's own digest. Empty,
// after reporting, without md5sum.
inline QString md5Of(const QByteArray &bytes)
{
    const QString md5sum = testrequire::requireProgram(QStringLiteral("md5sum"), QStringLiteral("coreutils"));
    if (md5sum.isEmpty())
        return QString();
    QProcess process;
    process.start(md5sum, {QStringLiteral("-")});
    if (!process.waitForStarted(30000))
        return QString();
    process.write(bytes);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    // "<32 hex digits>  -"
    return QString::fromLatin1(process.readAllStandardOutput().left(32));
}

// A package system over a packages directory in a temporary directory.
struct Fixture {
    QTemporaryDir root;
    MacroTable macros;
    PackageSystem system {nullptr, macros};
    ScriptedPackageUi ui;

    Fixture()
    {
        system.setUi(&ui);
        QDir().mkpath(root.filePath(QStringLiteral("packages")));
        system.setDestinationDirectory(root.filePath(QStringLiteral("packages")), true);
        system.setDownloadsDirectory(root.filePath(QStringLiteral("downloads")));
    }

    // The list text's "pkg" elements as offered by the source.
    void addList(const QUrl &source, const QString &packages)
    {
        QDomDocument document;
        document.setContent(QStringLiteral("<packages>") + packages + QStringLiteral("</packages>"));
        system.addPackageList(source, document.documentElement(), false, false);
        system.chooseVersions(true);
    }
};

} // namespace packagesuitest
