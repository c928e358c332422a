#pragma once

#include "packages/model/packagerecord.h"

#include <QString>

// The records of the package system and the downloads window that the main
// window's slots receive. A package is the package library's record (the
// slots read its name, the key the history lists tag records with, and its
// title); the downloads window's record is read as far as the slots need.

// A finished download: the file it wrote (also after a failure, when the
// file may be missing or partial).
struct DownloadInfo
{
    QString url;
    QString filePath;
};
