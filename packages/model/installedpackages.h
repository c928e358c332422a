#pragma once

// The kept descriptions of installed packages read into the package table:
// each "package" element creates or finds its record and gives it its
// installed version, release notes, installed files, installation directory
// and, when asked, its documentation; the dependencies no record provides
// are collected on request; replacing and replaced packages are linked.

#include <QDomDocument>
#include <QDomNodeList>
#include <QString>
#include <QStringList>

class PackageTable;
struct PackageSystemPackageInfo;

// Every "package" element of the document, in document order. With
// checkRequirements an element whose supported versions this IDE does not
// meet is passed over. The record of the last element read; none when none
// was.
PackageSystemPackageInfo *addInstalledPackage(PackageTable &table, const QDomDocument &document,
                                              bool checkRequirements, bool readDocumentation,
                                              QStringList *missingDependencies = nullptr);
PackageSystemPackageInfo *addInstalledPackageElements(PackageTable &table, const QDomNodeList &elements,
                                                      bool checkRequirements, bool readDocumentation,
                                                      QStringList *missingDependencies = nullptr);
// "kwr" or "qxArchive" in any letter case.
bool isPackagedSolutionType(const QString &filetype);
