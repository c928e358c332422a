#pragma once

#include <QString>

// The records of the package system and the downloads window that the main
// window's slots receive, as far as it reads them; their libraries fill
// them.

// One package: its name (the key the history lists tag records with) and
// its title.
struct PackageSystemPackageInfo
{
    QString name;
    QString title;
};

// A finished download: the file it wrote (also after a failure, when the
// file may be missing or partial).
struct DownloadInfo
{
    QString url;
    QString filePath;
};
