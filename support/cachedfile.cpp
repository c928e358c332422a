#include "support/cachedfile.h"

#include "support/hexception.h"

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
    QFile file(path.toString());
    if (!file.open(QIODevice::ReadOnly))
        throw HException("Cannot open " + path.toUtf8().toStdString());
    return file.readAll();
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
