#pragma once

#include "support/path.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The key under which a file's contents were kept: the file, its
// modification time when the key was set, and a caller-chosen tag. Reading
// never changes the key; only setKey does.
class CachedFileKey
{
public:
    // Takes the file's current modification time.
    void setKey(const Path &path, const QString &tag);
    // The path and tag match and the file still has the kept modification
    // time. A file that no longer exists is never current.
    bool isCurrent(const Path &path, const QString &tag) const;

    const Path &path() const { return m_path; }
    const QDateTime &modified() const { return m_modified; }
    const QString &tag() const { return m_tag; }

protected:
    // The file's bytes; throws HException "Cannot open <path>" when it cannot
    // be opened.
    static QByteArray readFile(const Path &path);

private:
    Path m_path;
    QDateTime m_modified;
    QString m_tag;
};

// A file's text, read again whenever the key does not match.
class CachedFileText : public CachedFileKey
{
public:
    QString text(const Path &path, const QString &tag);
    const QString &contents() const { return m_text; }

private:
    QString m_text;
};

// A file's bytes, read again whenever the key does not match.
class CachedFileData : public CachedFileKey
{
public:
    QByteArray data(const Path &path, const QString &tag);
    const QByteArray &contents() const { return m_data; }

private:
    QByteArray m_data;
};
