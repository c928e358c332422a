#include "debugger/symbolic/elfdwarfloadfilefactory.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "objectfile/elffile.h"
#include "support/path.h"

#include <cstring>

ElfDwarfLoadFileFactory::ElfDwarfLoadFileFactory(ElfDwarfLoadFileFactoryHelpers *helper, ElfDwarfFiles *files,
                                                 const QString &patterns)
    : m_helper(helper), m_files(files), m_patterns(patterns.toUtf8())
{
    formats.insert(formats.begin(), LoadFileFormat{"elf", m_patterns.constData(), "Elf"});
}

std::unique_ptr<LoadFileInterface> ElfDwarfLoadFileFactory::open(const QString &path, const char *format)
{
    if (!format || std::strcmp(format, "elf") != 0)
        return LoadFileFactory::open(path, format);
    if (!m_files)
        return nullptr;
    std::uint32_t offset = 0;
    bool ignoreAranges = false;
    bool ignoreFrame = false;
    bool useSections = false;
    std::uint32_t limit = 0;
    if (m_helper) {
        offset = m_helper->loadOffset();
        ignoreAranges = m_helper->ignoreAranges();
        ignoreFrame = m_helper->ignoreFrame();
        useSections = m_helper->loadSections();
        // The cache keeps 32-bit limits: the low half is the limit.
        limit = static_cast<std::uint32_t>(m_helper->loadOffsetLimit());
    }
    ElfDwarfFile *file = m_files->open(Path(path), true, offset, ignoreAranges, ignoreFrame, useSections, limit);
    if (!file)
        return nullptr;
    return std::make_unique<ElfDwarfLoadFileHandle>(m_files, file);
}

const char *ElfDwarfLoadFileFactory::formatForFile(const QString &path) const
{
    // The content decides; the name plays no part for ELF images.
    if (ElfFile::isElfFile(path, nullptr))
        return "elf";
    return LoadFileFactory::formatForFile(path);
}

ElfDwarfFile *ElfDwarfLoadFileFactory::elfFile(LoadFileInterface *file)
{
    auto *handle = dynamic_cast<ElfDwarfLoadFileHandle *>(file);
    return handle ? handle->file() : dynamic_cast<ElfDwarfFile *>(file);
}

namespace {

// A section over another load file's bytes; made again for each handle, so
// it does not count towards the progress total a second time.
class SharedElfSection : public StandardLoadFileSection
{
public:
    explicit SharedElfSection(const LoadFileSectionInterface &section)
        : StandardLoadFileSection(Uncounted{}, QByteArray(section.name()), section.address())
    {
        setBytes(section.data(false), section.size());
    }
};

} // namespace

ElfDwarfLoadFileHandle::ElfDwarfLoadFileHandle(ElfDwarfFiles *files, ElfDwarfFile *file)
    : m_files(files), m_file(file)
{
}

ElfDwarfLoadFileHandle::~ElfDwarfLoadFileHandle()
{
    discardSections();
    m_files->close(m_file);
}

bool ElfDwarfLoadFileHandle::hasEntryPoint() const { return m_file->hasEntryPoint(); }
void ElfDwarfLoadFileHandle::setEntryPoint(std::uint64_t address) { m_file->setEntryPoint(address); }
std::uint64_t ElfDwarfLoadFileHandle::entryPoint() const { return m_file->entryPoint(); }
bool ElfDwarfLoadFileHandle::hasAddresses() const { return m_file->hasAddresses(); }
void ElfDwarfLoadFileHandle::setLoadAddress(std::uint64_t address) { m_file->setLoadAddress(address); }
bool ElfDwarfLoadFileHandle::hasLoadOffset() const { return m_file->hasLoadOffset(); }
std::uint32_t ElfDwarfLoadFileHandle::loadOffset() const { return m_file->loadOffset(); }

bool ElfDwarfLoadFileHandle::readSections()
{
    LoadFileSections &shared = m_file->sections();
    for (int i = 0; i < shared.count(); ++i)
        sectionList().add(std::make_unique<SharedElfSection>(shared.at(i)));
    return true;
}
