#pragma once

#include "framework/documents/filetype.h"

// The file type of ELF files (executables and object files): a binary type
// with the built-in binary icon, recognised by the ELF magic at its start.
class ElfDwarfFileType : public FileType
{
public:
    ElfDwarfFileType(const QString &name, int actions, int defaultAction, FileTypeHandler *handler);

    bool matchesContent(const Path &file) override;
};
