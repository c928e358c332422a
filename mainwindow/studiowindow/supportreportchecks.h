#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The checks of the support report that need no window: the installation's
// manifest, one file against its recorded checksum, the line of a changed
// option and the command line as the report writes it.

// One "file" element of the manifest: its two attributes as written.
struct ManifestEntry
{
    QString fileName;
    QString crc32;
};

// The manifest "/bin/manifest.xml" below an installation: the status text
// ("NO MANIFEST FILE", also without an installation directory, "CANNOT
// READ MANIFEST", "ERROR IN MANIFEST", else empty) and every "file" element
// in document order (none on a failure).
struct InstallationManifest
{
    QString status;
    QList<ManifestEntry> entries;

    static InstallationManifest read(const QString &installDirectory);
};

// The file's checksum against the expected one: "" when they match, else
// ": MISSING", ": UNREADABLE" or ": MODIFIED (read 0x........ expected
// 0x........)".
QString fileCheckSuffix(const QString &path, uint32_t expected);

// A manifest entry checked below the installation: "" when there is nothing
// to say (an empty name or a match), else the name and what is wrong,
// including ": NO CRC-32 IN MANIFEST" and ": INVALID CRC-32 IN MANIFEST".
QString manifestEntryLine(const QString &installDirectory, const ManifestEntry &entry);

// "0x" and eight upper-case hexadecimal digits.
QString crcText(uint32_t crc);

// "page > group > title: value", and " (default value is D)" when the
// default is not empty.
QString modifiedOptionLine(const QString &page, const QString &group, const QString &title, const QString &value,
                           const QString &defaultValue);

// "Command Line:" and each argument after a space, in double quotes when
// it holds a space.
QString commandLineText(const QStringList &arguments);
