/*
 * Routes the actions a user can take on a file to a handler object. The plain action methods pass
 * the type itself, the path and the project element to the matching callback and answer false when
 * there is no handler. One table ties each action bit to its name and method, and its row order
 * settles which action runs when several are offered. The PE type adds a content test that reads
 * the file's header.
 */
#include "framework/documents/filetype.h"

#include "icons/images.h"
#include "support/inputfile.h"
#include "support/path.h"

#include <QFile>


bool FileTypeHandler::onFileView(FileType *, const Path &, ProjectElement *) { return false; }
bool FileTypeHandler::onFileDisassemble(FileType *, const Path &, ProjectElement *) { return false; }
bool FileTypeHandler::extraAction(FileType *, const Path &, ProjectElement *) { return false; }
bool FileTypeHandler::onFileEdit(FileType *, const Path &, ProjectElement *) { return false; }
bool FileTypeHandler::onFileLoad(FileType *, const Path &, ProjectElement *) { return false; }
bool FileTypeHandler::onFileRun(FileType *, const Path &, ProjectElement *) { return false; }
bool FileTypeHandler::onFileCompile(FileType *, const Path &, ProjectElement *) { return false; }
bool FileTypeHandler::onFileBuild(FileType *, const Path &, ProjectElement *) { return false; }

namespace {

struct FileTypeActionRow
{
    int bit;
    const char *name;
    // Called with ->* on a FileType, this still dispatches virtually, so a subclass that overrides
    // the action gets its own version run.
    bool (FileType::*operation)(const Path &, ProjectElement *);
};

// In the order the default action is chosen: Disassemble before View.
const FileTypeActionRow fileTypeActionsByPriority[] = {
    {FileType::Disassemble, "Disassemble", &FileType::disassemble},
    {FileType::View, "View", &FileType::view},
    {FileType::Edit, "Edit", &FileType::edit},
    {FileType::Load, "Load", &FileType::load},
    {FileType::Run, "Run", &FileType::run},
    {FileType::Compile, "Compile", &FileType::compile},
    {FileType::Build, "Build", &FileType::build},
};

} // namespace

// The chosen image is copied into the type, so the caller's pixmap need not outlive it.
FileType::FileType(const QString &name, bool binary, int actions, int defaultAction, bool flag,
                   FileTypeHandler *handler, const QPixmap *image, int languageKind, const QString &typeName)
    : m_name(name),
      m_binary(binary),
      m_pixmap(image ? *image : binary ? *binaryFilePixmap() : *filePixmap()),
      m_actions(actions),
      m_defaultAction(defaultAction),
      m_flag(flag),
      m_handler(handler),
      m_languageKind(languageKind),
      m_typeName(typeName)
{
}

FileType::~FileType() = default;

QString FileType::actionName(int bit)
{
    for (const FileTypeActionRow &row : fileTypeActionsByPriority) {
        // Equality, not a bit test: 0x03 (View and Disassemble together) matches no row and gives
        // the empty name.
        if (row.bit == bit)
            return QString::fromLatin1(row.name);
    }
    return QString(QLatin1String(""));
}

int FileType::chosenDefaultAction() const
{
    // Preferred actions count only if they are also offered. Preferred 0x03 with offered 0x05
    // leaves 0x01, so View runs; with offered 0x07 both bits stay and Disassemble wins by row
    // order.
    const int offered = defaultAction() & m_actions;
    for (const FileTypeActionRow &row : fileTypeActionsByPriority) {
        if (offered & row.bit)
            return row.bit;
    }
    return 0;
}

bool FileType::doDefaultAction(const Path &file, ProjectElement *element)
{
    const int chosen = chosenDefaultAction();
    for (const FileTypeActionRow &row : fileTypeActionsByPriority) {
        // A chosen value of 0 equals no row's bit, so nothing is called.
        if (chosen == row.bit)
            return (this->*row.operation)(file, element);
    }
    return false;
}

bool FileType::disassemble(const Path &file, ProjectElement *element)
{
    return m_handler && m_handler->onFileDisassemble(this, file, element);
}

bool FileType::extraAction(const Path &file, ProjectElement *element)
{
    return m_handler && m_handler->extraAction(this, file, element);
}

bool FileType::view(const Path &file, ProjectElement *element)
{
    return m_handler && m_handler->onFileView(this, file, element);
}

bool FileType::edit(const Path &file, ProjectElement *element)
{
    return m_handler && m_handler->onFileEdit(this, file, element);
}

bool FileType::load(const Path &file, ProjectElement *element)
{
    return m_handler && m_handler->onFileLoad(this, file, element);
}

bool FileType::run(const Path &file, ProjectElement *element)
{
    return m_handler && m_handler->onFileRun(this, file, element);
}

bool FileType::compile(const Path &file, ProjectElement *element)
{
    return m_handler && m_handler->onFileCompile(this, file, element);
}

bool FileType::build(const Path &file, ProjectElement *element)
{
    return m_handler && m_handler->onFileBuild(this, file, element);
}

// The base type recognises no content, so a search by content passes over it unless a subclass
// overrides this.
bool FileType::matchesContent(const Path &)
{
    return false;
}

PEFileType::PEFileType(int actions, int defaultAction, bool flag, FileTypeHandler *handler)
    : FileType(QStringLiteral("Executable File"), true, actions, defaultAction, flag, handler, nullptr, NoLanguage,
               QString())
{
}

bool PEFileType::matchesContent(const Path &file)
{
    // A look at a few bytes: never an open that blocks on a pipe.
    QFile input(file.toString());
    // A non-empty result is taken as failure to open, and the file then simply does not match.
    if (!openRegularFile(input, unboundedInputFileSize).isEmpty())
        return false;
    char magic[4];
    // An empty or one-byte file fails on the read count before its bytes are compared.
    if (input.read(magic, 2) != 2 || magic[0] != 'M' || magic[1] != 'Z')
        return false;
    unsigned char offsetBytes[4];
    // Seeking past the end can succeed in QFile, so it is the count of bytes read that rejects
    // short files.
    if (!input.seek(60) || input.read(reinterpret_cast<char *>(offsetBytes), 4) != 4)
        return false;
    // Built byte by byte, so the host's byte order does not matter; unsigned bytes avoid sign
    // extension. Bytes F8 00 00 00 give 248.
    const quint32 offset = quint32(offsetBytes[0]) | quint32(offsetBytes[1]) << 8 | quint32(offsetBytes[2]) << 16
                         | quint32(offsetBytes[3]) << 24;
    // Widened to 64 bits so that an offset of 0x80000000 or more stays positive.
    if (!input.seek(qint64(offset)) || input.read(magic, 4) != 4)
        return false;
    return magic[0] == 'P' && magic[1] == 'E' && magic[2] == 0 && magic[3] == 0;
}
