/*
 * Turns an installation's manifest into report lines about files that differ from it.
 * InstallationManifest::read comes first; its entries then go to manifestEntryLine, which parses
 * the recorded checksum and hands path and number to fileCheckSuffix, which reads the file on
 * disk. An empty string travels back up that chain as nothing to report, so a caller can skip it.
 * The option and command line texts are independent of this, and nothing here keeps state between
 * calls.
 */
#include "mainwindow/studiowindow/supportreportchecks.h"

#include "support/compressedfile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

InstallationManifest InstallationManifest::read(const QString &installDirectory)
{
    InstallationManifest manifest;
    QFile file(installDirectory + QStringLiteral("/bin/manifest.xml"));
    // Without an installation directory the path would name the file
    // system's own /bin: there is no manifest then.
    if (installDirectory.isEmpty() || !file.exists()) {
        manifest.status = QStringLiteral("NO MANIFEST FILE");
        return manifest;
    }
    // A directory opens but reads nothing: it counts as unreadable too.
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly)) {
        manifest.status = QStringLiteral("CANNOT READ MANIFEST");
        return manifest;
    }
    QDomDocument document;
    if (!document.setContent(file.readAll())) {
        manifest.status = QStringLiteral("ERROR IN MANIFEST");
        return manifest;
    }
    // Elements are found at any depth below the root, and a missing attribute reads as an empty
    // string, which manifestEntryLine then sorts out.
    const QDomNodeList files = document.elementsByTagName(QStringLiteral("file"));
    for (int i = 0; i < files.size(); ++i) {
        const QDomElement element = files.at(i).toElement();
        manifest.entries.append({element.attribute(QStringLiteral("file_name")),
                                 element.attribute(QStringLiteral("crc32"))});
    }
    return manifest;
}

QString crcText(uint32_t crc)
{
    // The prefix is joined after toUpper so its x stays lower case: 0x1a2b is padded with zeros to
    // 0x00001A2B.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

QString fileCheckSuffix(const QString &path, uint32_t expected)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral(": MISSING");
    uint32_t crc = 0;
    if (info.isDir() || !fileCrc32(path, &crc))
        return QStringLiteral(": UNREADABLE");
    if (crc == expected)
        return QString();
    return QStringLiteral(": MODIFIED (read ") + crcText(crc) + QStringLiteral(" expected ") + crcText(expected)
           + QLatin1Char(')');
}

QString manifestEntryLine(const QString &installDirectory, const ManifestEntry &entry)
{
    if (entry.fileName.isEmpty())
        return QString();
    if (entry.crc32.isEmpty())
        return entry.fileName + QStringLiteral(": NO CRC-32 IN MANIFEST");
    bool ok = false;
    // Base 16 takes the digits with or without a 0x prefix, so 1a2b gives 6699; other characters
    // or a value above 32 bits clear ok.
    const uint expected = entry.crc32.toUInt(&ok, 16);
    if (!ok)
        return entry.fileName + QStringLiteral(": INVALID CRC-32 IN MANIFEST");
    const QString suffix = fileCheckSuffix(installDirectory + QLatin1Char('/') + entry.fileName, expected);
    // A match must stay empty; joining the name to an empty suffix would list an intact file.
    return suffix.isEmpty() ? QString() : entry.fileName + suffix;
}

QString modifiedOptionLine(const QString &page, const QString &group, const QString &title, const QString &value,
                           const QString &defaultValue)
{
    QString line = page + QStringLiteral(" > ") + group + QStringLiteral(" > ") + title + QStringLiteral(": ") + value;
    if (!defaultValue.isEmpty())
        line += QStringLiteral(" (default value is ") + defaultValue + QLatin1Char(')');
    return line;
}

QString commandLineText(const QStringList &arguments)
{
    QString text = QStringLiteral("Command Line:");
    for (const QString &argument : arguments) {
        if (argument.contains(QLatin1Char(' ')))
            text += QStringLiteral(" \"") + argument + QLatin1Char('"');
        else
            text += QLatin1Char(' ') + argument;
    }
    return text;
}
