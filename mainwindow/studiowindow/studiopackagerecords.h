#pragma once

#include "net/downloader.h"
#include "packages/model/packagerecord.h"

#include <QString>

// The records of the package system and the downloads window that the main
// window's slots receive. A package is the package library's record (the
// slots read its name, the key the history lists tag records with, and its
// title); a download is the download queue's record (`DownloadInfo`, whose
// `file` the feed slot reads).
