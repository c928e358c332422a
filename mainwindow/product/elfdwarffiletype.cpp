#include "mainwindow/product/elfdwarffiletype.h"

#include "objectfile/elffile.h"
#include "support/path.h"

ElfDwarfFileType::ElfDwarfFileType(const QString &name, int actions, int defaultAction, FileTypeHandler *handler)
    : FileType(name, true, actions, defaultAction, true, handler, nullptr, NoLanguage, QString())
{
}

bool ElfDwarfFileType::matchesContent(const Path &file)
{
    bool is64Bit = false;
    return ElfFile::isElfFile(file.toString(), &is64Bit);
}
