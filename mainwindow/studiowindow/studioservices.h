#pragma once

#include <QByteArray>
#include <QString>

class QObject;

// Services of later libraries that the main window hands work to. Each is
// found among the objects of later libraries (laterobjects.h) under the
// name given; without one the step is skipped.

// "PackageSystem": installs a package file; with `interactive` through the
// package system's own dialogs, never silently.
class PackageInstallService
{
public:
    virtual ~PackageInstallService() = default;
    virtual void installPackageFile(const QString &path, const QString &baseName, bool interactive) = 0;
};

// "VerifyDiffDialog" (made by its factory for each comparison): shows two
// titled byte blocks side by side, `width` bytes a row, modally.
class BinaryComparisonView
{
public:
    virtual ~BinaryComparisonView() = default;
    virtual void compare(const QString &firstTitle, const QByteArray &first, const QString &secondTitle,
                         const QByteArray &second, int width) = 0;
};

// "DownloadsWindow": downloads an address into a directory with the given
// download flags and, when it ends (also after a failure), calls the
// receiver's slot of signature "(const DownloadInfo &)" named by `slot`.
class FeedDownloadService
{
public:
    virtual ~FeedDownloadService() = default;
    virtual void download(const QString &url, const QString &directory, int flags, QObject *receiver,
                          const char *slot) = 0;
};

// "PackageUpdateIcon": the status-bar icon that announces package updates.
class StudioPackageUpdateIcon
{
public:
    virtual ~StudioPackageUpdateIcon() = default;
    virtual void refresh() = 0;
};
