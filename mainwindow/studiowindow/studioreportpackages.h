#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// What the support report reads of the package system: every package it
// knows, installed or not, with the files recorded at installation. The
// package system registered as "PackageSystem" among the later objects
// offers it by also deriving from SupportReportPackageSource; without one
// the report lists no packages.
struct SupportReportPackageFile
{
    QString fileName; // relative to the package's directory
    uint32_t crc32 = 0;
};

struct SupportReportPackage
{
    QString title;
    // The installed version as dotted text, revision included; empty when
    // the package is not installed.
    QString installedVersion;
    bool updateAvailable = false;
    // The recorded installation directory; empty means "$(PackagesDir)".
    // The report expands the system macros in it.
    QString directory;
    // In file-name order.
    QList<SupportReportPackageFile> files;
};

class SupportReportPackageSource
{
public:
    virtual ~SupportReportPackageSource() = default;
    // In the package system's list order.
    virtual QList<SupportReportPackage> supportReportPackages() const = 0;
};
