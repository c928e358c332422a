#include "net/downloader.h"

#include "net/qhttpdownloader.h"

DownloadSettings DownloadSettings::read()
{
    return DownloadSettings();
}

Downloader *createDownloader(const DownloadSettings &, QObject *parent)
{
    // Linux has no platform downloader of its own: the Qt stack serves.
    return new QHttpDownloader(parent);
}
