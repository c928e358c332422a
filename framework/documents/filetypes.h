#pragma once

#include "framework/documents/bookmarkhelper.h"

#include <QStringList>
#include <QString>

#include <map>
#include <memory>

class FileType;
class Path;

// The file types by key: lower-case file extensions without the dot (the
// empty key for names without one) and lower-case XML document type names.
// Owns its types, one object per key. Its owner (the main window) makes it
// the process-wide instance through which lists reach file icons.
class FileTypes : public BookmarkHelper
{
public:
    FileTypes();
    ~FileTypes() override;

    FileTypes(const FileTypes &) = delete;
    FileTypes &operator=(const FileTypes &) = delete;

    // The process-wide registry; null until its owner sets it. A registry
    // that is destroyed while set clears it.
    static FileTypes *instance();
    static void setInstance(FileTypes *registry);

    // Stores the type under the lower-cased key, replacing (and deleting)
    // what was there, and takes ownership; answers the type.
    FileType *registerExtension(const QString &extension, FileType *type);
    // By the file's suffix (an ".xml" file first by its document type);
    // with `contentTest`, else the first type in key order that recognises
    // the content; null when none.
    FileType *fileType(const Path &file, bool contentTest) const;
    // The first type in key order with exactly this type name; null for an
    // empty name.
    FileType *fileTypeByTypeName(const QString &typeName) const;
    // Every registered key (extensions and document types) in key order,
    // without the empty key of names that have no suffix.
    QStringList extensions() const;

    // The icon of the file's type (without content test), else the plain
    // document image.
    QPixmap *pixmapForFile(const Path &file) override;

private:
    FileType *find(const QString &key) const;

    std::map<QString, std::unique_ptr<FileType>> m_types;
};
