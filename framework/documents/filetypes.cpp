/*
 * Looks up file types by lower-case key in an ordered map that owns them. Registration fills the
 * map; lookups try an XML document type first, then the suffix, then optionally the content, and
 * hand out pointers that stay owned here.
 */
#include "framework/documents/filetypes.h"

#include "framework/documents/filetype.h"

#include "icons/images.h"
#include "support/path.h"
#include "support/xmldocument.h"

namespace {

FileTypes *fileTypesInstance = nullptr;

} // namespace

FileTypes::FileTypes() = default;

FileTypes::~FileTypes()
{
    // Destroying a registry that is not the current instance leaves the current one in place.
    if (fileTypesInstance == this)
        fileTypesInstance = nullptr;
}

FileTypes *FileTypes::instance()
{
    return fileTypesInstance;
}

void FileTypes::setInstance(FileTypes *registry)
{
    fileTypesInstance = registry;
}

FileType *FileTypes::registerExtension(const QString &extension, FileType *type)
{
    std::unique_ptr<FileType> &slot = m_types[extension.toLower()];
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep a
    // dangling pointer, so repeating a registration does nothing.
    if (slot.get() != type)
        slot.reset(type);
    return type;
}

FileType *FileTypes::find(const QString &key) const
{
    // The key is compared as given; callers lower-case it first.
    const auto it = m_types.find(key);
    return it == m_types.end() ? nullptr : it->second.get();
}

FileType *FileTypes::fileType(const Path &file, bool contentTest) const
{
    const QString path = file.toString();
    const QString key = file.suffix().toLower();
    if (key == QLatin1String("xml")) {
        const QByteArray doctype = xmlFileDoctype(path);
        if (!doctype.isEmpty()) {
            // A document type nobody registered falls through to the plain "xml" key.
            if (FileType *type = find(QString::fromUtf8(doctype).toLower()))
                return type;
        }
    }
    if (FileType *type = find(key))
        return type;
    if (contentTest) {
        for (const auto &entry : m_types) {
            if (entry.second->matchesContent(file))
                return entry.second.get();
        }
    }
    return nullptr;
}

FileType *FileTypes::fileTypeByTypeName(const QString &typeName) const
{
    if (typeName.isEmpty())
        return nullptr;
    for (const auto &entry : m_types) {
        if (entry.second->typeName() == typeName)
            return entry.second.get();
    }
    return nullptr;
}

QStringList FileTypes::extensions() const
{
    QStringList keys;
    for (const auto &entry : m_types) {
        if (!entry.first.isEmpty())
            keys.append(entry.first);
    }
    return keys;
}

QPixmap *FileTypes::pixmapForFile(const Path &file)
{
    if (FileType *type = fileType(file, false))
        return type->pixmap();
    return documentPixmap();
}
