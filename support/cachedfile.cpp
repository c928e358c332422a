#include "support/cachedfile.h"

#include "support/hexception.h"
#include "support/inputfile.h"

#include <QFile>
#include <QTextStream>

void CachedFileKey::setKey(const Path &path, const QString &tag)
{
    m_path = path;
    m_tag = tag;
    m_modified = path.lastModified();
}

bool CachedFileKey::isCurrent(const Path &path, const QString &tag) const
{
    if (m_tag != tag || !(m_path == path))
        return false;
    const QDateTime now = path.lastModified();
    return now.isValid() && now == m_modified;
}

QByteArray CachedFileKey::readFile(const Path &path)
{
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    const QString refused = readRegularFile(path.toString(), bytes, unboundedInputFileSize);
    if (!refused.isEmpty())
        throw HException("Cannot open " + path.toUtf8().toStdString()
                         + (path.exists() ? ": " + refused.toStdString() : std::string()));
    return bytes;
}

QString CachedFileText::text(const Path &path, const QString &tag)
{
    if (isCurrent(path, tag))
        return m_text;
    QByteArray bytes = readFile(path);
    // Decoded as a text stream over the file decodes it (UTF-8 unless a
    // byte-order mark says otherwise).
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    m_text = stream.readAll();
    return m_text;
}

QByteArray CachedFileData::data(const Path &path, const QString &tag)
{
    if (isCurrent(path, tag))
        return m_data;
    m_data = readFile(path);
    return m_data;
}
