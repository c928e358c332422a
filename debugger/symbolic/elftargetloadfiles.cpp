#include "debugger/symbolic/elftargetloadfiles.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"

LoadFileInterface *ElfTargetLoadFiles::open(const QString &path, std::uint64_t offset, std::uint64_t limit)
{
    return m_files->open(Path(path), false, static_cast<std::uint32_t>(offset), false, false, true,
                         static_cast<std::uint32_t>(limit));
}

void ElfTargetLoadFiles::close(LoadFileInterface *file)
{
    if (auto *elf = dynamic_cast<ElfDwarfFile *>(file))
        m_files->close(elf);
}
