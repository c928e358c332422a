/*
 * Answers a debugger's questions about addresses, source lines, symbols, code bytes and
 * expressions from a list of open ELF images, newest first. Address questions pick an image with
 * imageAt and then ask its ELF symbols or its DWARF data; questions by file or name walk the list
 * in order, so a newer image wins where the first match decides. Variables and expressions go
 * through one shared evaluator, which must be set before the first load and is given its frame or
 * context before each use. Listing memory is read from the target page by page, after a check
 * against the target's ranges and the image's segments.
 */
#include "debugger/symbolic/elfdwarfdebugger.h"

#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/expression.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/elfdwarfbreakpoint.h"
#include "debugger/symbolic/elfdwarfdebuggerdwarfexpressionevaluator.h"
#include "debugger/symbolic/elfdwarfdebuggerprojecthelperfunctions.h"
#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarftags.h"
#include "objectfile/dwarfunit.h"
#include "objectfile/elffile.h"
#include "support/byteorder.h"
#include "support/hexception.h"
#include "support/memoryrange.h"
#include "support/xmldocument.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetmemoryinterface.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// The ELF format's PT_LOAD segment type and, below it, its STT_FUNC symbol type.
constexpr std::uint32_t loadableSegment = 1;
constexpr std::uint8_t functionSymbolType = 2;
// The property's default, taken when the project gives no usable page size.
constexpr quint64 defaultUploadPageSize = 1024;
// Filler for listing bytes that are refused or fail to read; a real 0xFE in memory looks the same.
constexpr unsigned char unreadableByte = 0xFE;

// [address, address + count) inside [low, low + size); false when either
// span wraps past the top of the address space.
bool spanHolds(quint64 low, quint64 size, quint64 address, quint64 count)
{
    // Both ends are exclusive. With low 0x1000 and size 0x100, four bytes at 0x10FC end at 0x1100
    // and fit, while four at 0x10FE end at 0x1102 and do not. A span ending exactly at 2^64
    // overflows to 0 and so counts as wrapping.
    quint64 spanEnd = 0;
    quint64 rangeEnd = 0;
    if (__builtin_add_overflow(low, size, &spanEnd) || __builtin_add_overflow(address, count, &rangeEnd))
        return false;
    return address >= low && rangeEnd <= spanEnd;
}

// A plain cast would turn 0x100001000 into a limit of 0x1000 and cut off nearly everything; here
// it becomes 0. 0xFFFFFFFF still passes unchanged.
quint32 limitOf(quint64 limit)
{
    // The cache keeps 32-bit limits; one beyond every 32-bit address moves
    // them all, which is what "no limit" (0) means.
    return limit > 0xFFFFFFFFu ? 0 : quint32(limit);
}

} // namespace

ElfDwarfDebugger::ElfDwarfDebugger(StudioWindowDebuggerHelperFunctions *owner, ElfDwarfDebuggerHelpers *settings,
                                   ElfDwarfFiles *files, TargetInterface *target, int functionSymbolOption)
    : LumoraDebugger(owner, target), m_files(files), m_functionSymbolOption(functionSymbolOption),
      m_settings(settings), m_target(target)
{
    // Without settings the type file stays null, and typeFileRoot then answers null.
    if (m_settings)
        m_typeFile = m_settings->typeInterpretationDocument();
}

ElfDwarfDebugger::~ElfDwarfDebugger()
{
    m_typeFile.reset();
    // The images are forgotten, not given back: the cache may already be gone
    // when the product window tears its debugger down.
    m_images.clear();
}

void ElfDwarfDebugger::setEvaluator(std::unique_ptr<ElfDwarfDebuggerDwarfExpressionEvaluator> evaluator)
{
    m_evaluator = std::move(evaluator);
}

// ---- program images

void ElfDwarfDebugger::loadSymbols(const Path &image, quint64 loadOffset, quint64)
{
    // Checked before the cache is asked for the file, so that the exception leaves no reference
    // behind.
    if (!m_evaluator)
        throw HException(QStringLiteral("Debugger has no expression evaluator"));
    // A successful open takes one cache reference. From here each way out must either keep the
    // file in m_images or close it again.
    ElfDwarfFile *file = m_files->open(image, true, quint32(loadOffset), m_settings->ignoreAranges(),
                                       m_settings->ignoreFrame(), m_settings->loadSections(),
                                       limitOf(m_settings->loadOffsetLimit()));
    if (!file)
        return;
    if (!isSupportedMachine(file->elfFile()->e_machine)) {
        if (m_target && m_target->helperFunctions())
            m_target->helperFunctions()->errorMessage(QStringLiteral("Elf file not compatible with debugger"));
        // The image never enters the list, so its reference goes back at once.
        m_files->close(file);
        return;
    }
    for (auto it = m_images.begin(); it != m_images.end(); ++it) {
        // The cache returned a file that is already listed. The second reference is given back to
        // keep one per image; the image keeps its place in the list, and neither the evaluator nor
        // imageLoaded hears of this load.
        if (*it == file) {
            m_files->close(file);
            return;
        }
        // Same path but another file object: the new one replaces the old, so a path is not listed
        // twice. The break is needed because erase invalidates the iterator.
        if ((*it)->path() == file->path()) {
            m_files->close(*it);
            m_images.erase(it);
            break;
        }
    }
    // The front position makes this the current image and the first one asked in each search by
    // list order.
    m_images.insert(m_images.begin(), file);
    // The evaluator must know the new files before imageLoaded runs, since the concrete debugger
    // may rely on it there.
    m_evaluator->setFile(file->elfFile(), file->dwarfFile());
    imageLoaded(file->elfFile());
}

void ElfDwarfDebugger::unloadSymbols(const Path &image)
{
    // An empty path stands for all images; a path that is not loaded closes nothing.
    if (image.isEmpty()) {
        releaseAll();
    } else {
        const auto found = std::find_if(m_images.begin(), m_images.end(),
                                        [&](const ElfDwarfFile *file) { return file->path() == image; });
        if (found != m_images.end()) {
            m_files->close(*found);
            m_images.erase(found);
        }
    }
    if (m_evaluator)
        m_evaluator->setFile(nullptr, nullptr);
}

void ElfDwarfDebugger::releaseAll()
{
    // Gives back the single reference each entry holds, then empties the list so that no closed
    // pointer stays in it.
    for (ElfDwarfFile *file : m_images)
        m_files->close(file);
    m_images.clear();
}

QStringList ElfDwarfDebugger::loadFileNames()
{
    QStringList names;
    for (const ElfDwarfFile *file : m_images)
        names.append(file->path().toString());
    return names;
}

QStringList ElfDwarfDebugger::sourceFiles()
{
    // Files are listed image by image without merging, so a source file recorded in two images
    // appears twice.
    QStringList files;
    for (const ElfDwarfFile *image : m_images) {
        if (const DwarfFile *dwarf = image->dwarfFile())
            for (const SourceFileRecord *record : dwarf->sourceMap().files())
                files.append(record->path().toString());
    }
    return files;
}

bool ElfDwarfDebugger::loadFilesOfSource(const Path &file, QStringList &loadFiles)
{
    // Adds at most one load file, the first image in list order that knows the source. The result
    // only tells whether the list has entries, so it means "found" when the caller passes an empty
    // list.
    if (!file.isEmpty()) {
        for (const ElfDwarfFile *image : m_images) {
            const DwarfFile *dwarf = image->dwarfFile();
            if (dwarf && dwarf->sourceMap().findFile(file)) {
                loadFiles.append(image->path().toString());
                break;
            }
        }
    }
    return !loadFiles.isEmpty();
}

void ElfDwarfDebugger::linesWithCode(const QString &loadFile, const Path &file, QList<int> &lines)
{
    const ElfDwarfFile *chosen = nullptr;
    const QString sourceText = file.toString();
    for (const ElfDwarfFile *image : m_images) {
        const DwarfFile *dwarf = image->dwarfFile();
        // A named load file is matched by path alone and ends the search, even if that image has
        // no DWARF data; nothing is then listed. Without a name, the first image whose source map
        // holds exactly this path text is taken.
        if (!loadFile.isEmpty()) {
            if (image->path().toString() == loadFile) {
                chosen = image;
                break;
            }
            continue;
        }
        if (!dwarf)
            continue;
        const auto files = dwarf->sourceMap().files();
        if (std::any_of(files.begin(), files.end(),
                        [&](const SourceFileRecord *record) { return record->path().toString() == sourceText; })) {
            chosen = image;
            break;
        }
    }
    const DwarfFile *dwarf = chosen ? chosen->dwarfFile() : nullptr;
    const SourceFileRecord *record = dwarf ? dwarf->sourceMap().findFile(file) : nullptr;
    if (!record)
        return;
    bool any = false;
    int last = 0;
    for (const SourceLineRecord *row : record->lines()) {
        if (any && row->line == last)
            continue;
        lines.append(row->line);
        last = row->line;
        any = true;
    }
}

QStringList ElfDwarfDebugger::symbolNames(const QString &loadFile, bool functionsOnly)
{
    QStringList names;
    for (const ElfDwarfFile *image : m_images) {
        // An empty name takes the symbols of each image, one image after another; a given name
        // stops after the first image with that path.
        if (!loadFile.isEmpty() && image->path().toString() != loadFile)
            continue;
        for (const ElfSymbol *symbol : image->elfFile()->symbolsByName())
            if (!functionsOnly || symbol->type() == functionSymbolType)
                names.append(symbol->name);
        if (!loadFile.isEmpty())
            break;
    }
    return names;
}

// ---- images of addresses and paths

ElfDwarfFile *ElfDwarfDebugger::imageAt(quint64 address) const
{
    for (ElfDwarfFile *image : m_images) {
        // The test uses the memory size, so addresses in the zero-filled tail of a segment, past
        // its file bytes, still belong to the image. A segment with no file bytes at all does not
        // count.
        for (const auto &program : image->elfFile()->programs()) {
            if (program->p_type == loadableSegment && program->p_filesz != 0
                && spanHolds(program->p_vaddr, program->p_memsz, address, 1))
                return image;
        }
    }
    // With this fallback the returned image need not contain the address, so callers that read
    // bytes check the segments again, as readCode does.
    return m_images.size() == 1 ? m_images.front() : nullptr;
}

ElfDwarfFile *ElfDwarfDebugger::imageOfPath(const QString &path) const
{
    if (path.isEmpty())
        return currentImage();
    for (ElfDwarfFile *image : m_images)
        if (image->path().toString() == path)
            return image;
    return nullptr;
}

// The most recently loaded image, or null when none is loaded.
ElfDwarfFile *ElfDwarfDebugger::currentImage() const
{
    return m_images.empty() ? nullptr : m_images.front();
}

ElfDwarfFile *ElfDwarfDebugger::sourcePositionAt(quint64 address, Path &file, int &line, quint64 &spanStart,
                                                 quint64 &spanEnd) const
{
    ElfDwarfFile *image = imageAt(address);
    DwarfFile *dwarf = image ? image->dwarfFile() : nullptr;
    if (!dwarf)
        return nullptr;
    // The function and type names are required by the call and dropped here. The numbers go
    // through std types because references cannot bind to quint64 where the two are distinct
    // types.
    QString function;
    QString typeName;
    QString path;
    std::int32_t found = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    if (!dwarf->describeAddress(address, function, typeName, path, found, start, end))
        return nullptr;
    // The outputs are written only after success; on failure the caller's values stay as they
    // were.
    file = Path(path);
    line = found;
    spanStart = start;
    spanEnd = end;
    return image;
}

// ---- symbols and source lines

bool ElfDwarfDebugger::lineAt(quint64 address, QString &loadFile, Path &file, int &line, quint64 &spanStart,
                              quint64 &spanEnd)
{
    const ElfDwarfFile *image = sourcePositionAt(address, file, line, spanStart, spanEnd);
    if (!image)
        return false;
    loadFile = image->path().toString();
    return true;
}

int ElfDwarfDebugger::lineOfAddress(quint64 address, QString &loadFile, Path &file)
{
    int line = 0;
    quint64 start = 0;
    quint64 end = 0;
    // -1 means that no source position is known for the address.
    return lineAt(address, loadFile, file, line, start, end) ? line : -1;
}

bool ElfDwarfDebugger::lineStartingAt(quint64 address, Path &file, int &line)
{
    Path found;
    int foundLine = 0;
    quint64 start = 0;
    quint64 end = 0;
    // Only the first address of a line's span qualifies: for a span starting at 0x100, address
    // 0x100 succeeds and 0x104 fails. The lookup fills locals so that a failure leaves file and
    // line untouched.
    if (!sourcePositionAt(address, found, foundLine, start, end) || start != address)
        return false;
    file = found;
    line = foundLine;
    return true;
}

QList<quint64> ElfDwarfDebugger::addressesOfLine(const QString &loadFile, const Path &file, int line) const
{
    // The addresses keep list order and are neither sorted nor merged.
    QList<quint64> addresses;
    for (const ElfDwarfFile *image : m_images) {
        if (!loadFile.isEmpty() && image->path().toString() != loadFile)
            continue;
        QList<std::uint64_t> found;
        if (const DwarfFile *dwarf = image->dwarfFile(); dwarf && dwarf->sourceMap().findAddresses(file, line, found))
            for (std::uint64_t address : found)
                addresses.append(address);
    }
    return addresses;
}

quint64 ElfDwarfDebugger::lowestAddressOfLine(const QString &loadFile, const Path &file, int line) const
{
    const QList<quint64> addresses = addressesOfLine(loadFile, file, line);
    // The minimum runs over all matching images, unlike addressOfLine. If the newest image has the
    // line at 0x8000 and an older one at 0x400, this gives 0x400 and addressOfLine gives 0x8000.
    return addresses.isEmpty() ? ~quint64(0) : *std::min_element(addresses.begin(), addresses.end());
}

quint64 ElfDwarfDebugger::addressOfLine(const QString &loadFile, const Path &file, int line)
{
    // The first image that has code for the line decides.
    for (const ElfDwarfFile *image : m_images) {
        if (!loadFile.isEmpty() && image->path().toString() != loadFile)
            continue;
        const DwarfFile *dwarf = image->dwarfFile();
        QList<std::uint64_t> addresses;
        if (dwarf && dwarf->sourceMap().findAddresses(file, line, addresses) && !addresses.isEmpty())
            return *std::min_element(addresses.begin(), addresses.end());
    }
    // All bits set means "no address", because 0 can be a real code address.
    return ~quint64(0);
}

void ElfDwarfDebugger::functionAt(quint64 address, QString &name, quint64 &start)
{
    // The "no address" result of addressOfLine can be passed straight in and finds nothing.
    if (address == ~quint64(0))
        return;
    const ElfDwarfFile *image = imageAt(address);
    if (!image)
        return;
    // When no symbol is found, name and start are not written, so the caller must set them
    // beforehand.
    if (const ElfSymbol *symbol = image->elfFile()->functionAt(address, true, m_functionSymbolOption != 0)) {
        name = symbol->name;
        start = symbol->address();
    }
}

void ElfDwarfDebugger::dataSymbolAt(quint64 address, QString &name, quint64 &value)
{
    const ElfDwarfFile *image = imageAt(address);
    if (!image)
        return;
    if (const ElfSymbol *symbol = image->elfFile()->objectAt(address, false)) {
        name = symbol->name;
        // This is the symbol's address, not the contents of memory there.
        value = symbol->address();
    }
}

bool ElfDwarfDebugger::labelAt(quint64 address, QString &name)
{
    const ElfDwarfFile *image = imageAt(address);
    if (!image)
        return false;
    const ElfSymbol *symbol = image->elfFile()->functionAt(address, true, m_functionSymbolOption != 0);
    // The lookup can return a function that merely contains the address. Only its start is a
    // label: for a function at 0x200, address 0x200 has one and 0x204 has none.
    if (!symbol || symbol->address() != address)
        return false;
    name = symbol->name;
    return true;
}

bool ElfDwarfDebugger::functionDeclarationAt(quint64 address, Path &file, int &line)
{
    const ElfDwarfFile *image = imageAt(address);
    DwarfFile *dwarf = image ? image->dwarfFile() : nullptr;
    const DwarfDebuggingInformationEntry *function = dwarf ? dwarf->findFunctionAt(address) : nullptr;
    // The unit is needed as well, because the file number in the entry has a meaning only in the
    // unit's own file table.
    if (!function || !function->unit)
        return false;
    DwarfAttributeValue fileIndex;
    DwarfAttributeValue declaredLine;
    // Both attributes must be present; a file without a line, or the reverse, gives no position.
    if (!function->findAttribute(DwarfAt::decl_file, fileIndex) || !function->findAttribute(DwarfAt::decl_line, declaredLine))
        return false;
    // The unit's line table numbers its files from 0 in DWARF 5, from 1 before.
    const QString name = function->unit->fileName(fileIndex.value);
    if (name.isEmpty())
        return false;
    file = Path(name);
    line = int(declaredLine.value);
    return true;
}

// ---- code and listing memory

bool ElfDwarfDebugger::readCode(quint64 address, bool halfword, unsigned &value)
{
    // Reads from the image's file contents, not from the target, so code changed in target memory
    // is not seen here.
    const quint64 count = halfword ? 2 : 4;
    quint64 end = 0;
    if (__builtin_add_overflow(address, count, &end))
        return false;
    const ElfDwarfFile *image = imageAt(address);
    if (!image)
        return false;
    const ElfFile &elf = *image->elfFile();
    for (const auto &program : elf.programs()) {
        // The file size is used rather than the memory size, because only bytes stored in the file
        // can be returned; the zero-filled tail of a segment fails.
        if (program->p_type != loadableSegment || !spanHolds(program->p_vaddr, program->p_filesz, address, count))
            continue;
        const quint64 offset = address - program->p_vaddr;
        // The header may promise more than the file holds.
        if (!program->data || offset + count > program->fileBytes())
            return false;
        // Bytes are combined in the image's own order: 12 34 gives 0x1234 in a big-endian file and
        // 0x3412 in a little-endian one.
        value = unsigned(getUintN(program->data, int(offset), int(count), elf.isBigEndian()));
        return true;
    }
    return false;
}

void ElfDwarfDebugger::loadedRanges(MemoryRangeList &ranges)
{
    for (ElfDwarfFile *image : m_images) {
        ElfDwarfObjectFileInterface view(image);
        std::vector<const SectionInformation *> sections;
        view.getSections(sections);
        for (const SectionInformation *section : sections) {
            const quint64 size = quint64(quint32(section->getSize()));
            quint64 last = 0;
            // The range end is inclusive: address 0x1000 with size 0x100 ends at 0x10FF. The zero
            // test must come before the addition, since size - 1 would wrap to the largest value.
            // Data sections are left out.
            if (section->getIsData() || size == 0
                || __builtin_add_overflow(section->getAddress(), size - 1, &last))
                continue;
            ranges.add(section->getAddress(), last, true);
        }
    }
}

bool ElfDwarfDebugger::segmentSpans(const ElfDwarfFile &image, quint64 address, quint64 count) const
{
    const auto &programs = image.elfFile()->programs();
    // One segment must hold the whole range; two adjoining segments that hold it only together do
    // not count.
    return std::any_of(programs.begin(), programs.end(), [&](const auto &program) {
        return spanHolds(program->p_vaddr, program->p_memsz, address, count);
    });
}

const MemoryRangeList *ElfDwarfDebugger::restrictingRanges()
{
    // Null means "no restriction", for three cases: the setting is off, there is no data memory,
    // or its range list is empty. A non-null result points at the list memoryRanges refers to, so
    // use it at once and do not store it.
    if (!m_settings || !m_settings->restrictMemoryAccess())
        return nullptr;
    TargetMemoryInterface *memory = m_target ? m_target->memory() : nullptr;
    if (!memory)
        return nullptr;
    const MemoryRangeList &ranges = memory->memoryRanges();
    return ranges.count() == 0 ? nullptr : &ranges;
}

bool ElfDwarfDebugger::isRestrictedBy(const MemoryRangeList *ranges, quint64 address, quint64 count) const
{
    // The order of the tests matters. An empty read is never refused, and count - 1 below relies
    // on that. A wrapping range is refused even without a restriction, before the ranges are
    // looked at.
    if (count == 0)
        return false;
    quint64 last = 0;
    if (__builtin_add_overflow(address, count - 1, &last))
        return true;
    if (!ranges || ranges->covers(address, last))
        return false;
    // Bytes outside the target's ranges are still allowed when a segment of the address's image
    // holds them all.
    const ElfDwarfFile *image = imageAt(address);
    return !image || !segmentSpans(*image, address, count);
}

bool ElfDwarfDebugger::isRestricted(quint64 address, quint64 count)
{
    return isRestrictedBy(restrictingRanges(), address, count);
}

bool ElfDwarfDebugger::isReadableAddress(quint64 address)
{
    // Address 0 is never readable. The width is raised to at least 1 because a count of 0 is never
    // refused and a negative one would become huge when unsigned.
    return address != 0 && !isRestricted(address, quint64(std::max(wordSize(), 1)));
}

void ElfDwarfDebugger::setDisassemblyRangeAround(quint64 address)
{
    quint64 start = addressBefore(address, 256);
    quint64 end = addressAfter(address, 256);
    TargetMemoryInterface *memory = m_target ? m_target->memory() : nullptr;
    // The window is clipped to the memory range that holds the address, so the listing does not
    // run outside it. If no range holds the address, the window stays as computed.
    if (const MemoryRange *range = memory ? memory->memoryRanges().findAddress(address) : nullptr) {
        start = std::max<quint64>(start, range->low());
        end = std::min<quint64>(end, range->high());
    }
    setDisassemblyRange(start, end);
}

void ElfDwarfDebugger::readMemoryForDisassembly(quint64 address, quint32 count, unsigned char *buffer)
{
    // Declared outside the try block so that the handler fills only the part not yet done and
    // keeps the bytes already read.
    quint32 done = 0;
    try {
        // The setting and the ranges are asked once, not once a byte.
        const MemoryRangeList *ranges = restrictingRanges();
        if (isRestrictedBy(ranges, address, count)) {
            // Fills the refused bytes at the front, one at a time, up to the first allowed one. If
            // memory starts at 0x1000 and no segment helps, 8 bytes from 0xFFC begin with four
            // fillers and the read starts at 0x1000.
            while (done < count && isRestrictedBy(ranges, address + done, 1))
                buffer[done++] = unreadableByte;
        }
        TargetMemoryInterface *memory = m_target ? m_target->memory() : nullptr;
        const int setting = m_settings ? m_settings->memoryUploadPageSize() : 0;
        // An unset or broken page size would divide by zero or never advance.
        const quint64 page = setting > 0 ? quint64(setting) : defaultUploadPageSize;
        std::vector<unsigned char> chunk;
        while (done < count) {
            const quint64 at = address + done;
            // Each block ends at a page boundary. With a page of 1024, a read of 100 bytes at 1008
            // takes 16 bytes first and then 84 from 1024. The result is at least 1, so the loop
            // always advances.
            const quint64 toPageEnd = page - at % page;
            const quint32 length = quint32(std::min<quint64>(count - done, toPageEnd));
            // The block is read into a separate buffer and copied only on success, so a failed
            // read leaves no partial bytes in the listing. A failed block does not stop the next
            // one.
            chunk.resize(length);
            if (memory && memory->readBlock(at, length, chunk.data()))
                std::copy(chunk.begin(), chunk.end(), buffer + done);
            else
                std::fill(buffer + done, buffer + done + length, unreadableByte);
            done += length;
        }
    } catch (const std::exception &) {
        std::fill(buffer + done, buffer + count, unreadableByte);
    }
}

// ---- variables and expressions

void ElfDwarfDebugger::globals(Frame *frame, VariableListBuilder *builder)
{
    if (!m_evaluator || !builder)
        return;
    // The evaluator is shared by all requests, so the frame must be set before each listing, or
    // variables would be read in the frame of an earlier request.
    m_evaluator->setFrame(frame);
    // The number selects the kind of variable: 2 for globals, 1 in locals and 0 in arguments.
    m_evaluator->listVariables(2, builder);
}

void ElfDwarfDebugger::locals(Frame *frame, VariableListBuilder *builder)
{
    if (!m_evaluator || !builder)
        return;
    m_evaluator->setFrame(frame);
    m_evaluator->listVariables(1, builder);
}

void ElfDwarfDebugger::arguments(Frame *frame, VariableListBuilder *builder)
{
    if (!m_evaluator || !builder)
        return;
    m_evaluator->setFrame(frame);
    m_evaluator->listVariables(0, builder);
}

std::unique_ptr<Expression> ElfDwarfDebugger::parseExpression(DebugContext *context, const QString &expression)
{
    if (!m_evaluator)
        return nullptr;
    // Set on each call, with a default context for null, so that the context of an earlier
    // expression does not carry over.
    m_evaluator->setContext(context ? *context : DebugContext());
    try {
        return m_evaluator->parse(expression);
    } catch (const ParserException &) {
        return nullptr;
    }
}

bool ElfDwarfDebugger::evaluateInto(DebugContext *context, const QString &name, const QString &expression,
                                    VariableListBuilder *builder)
{
    if (!builder)
        return false;
    const std::unique_ptr<Expression> tree = parseExpression(context, expression);
    if (!tree)
        return false;
    const DebugValue value = tree->evaluate();
    builder->setContext(context ? *context : DebugContext());
    // A VarInfo marker means that the expression names a variable, which the evaluator then
    // displays itself. Any other result is added as a plain value with its type name. A tree
    // exists only if there is an evaluator, so m_evaluator needs no test here.
    if (VarInfo *variable = dynamic_cast<VarInfo *>(value.marker())) {
        m_evaluator->displayVariable(name, expression, variable, builder);
        return true;
    }
    builder->addValue(name, expression, value, value.typeName(false), QString());
    return true;
}

bool ElfDwarfDebugger::evaluate(DebugContext *context, const QString &expression, DebugValue &value)
{
    const std::unique_ptr<Expression> tree = parseExpression(context, expression);
    if (!tree)
        return false;
    value = tree->evaluate();
    // Resolved while the expression tree still exists; the tree is freed on return, but the value
    // lives on with the caller.
    value.resolve();
    return true;
}

void ElfDwarfDebugger::assign(DebugContext *context, const QString &expression, const DebugValue &value)
{
    const std::unique_ptr<Expression> tree = parseExpression(context, expression);
    if (!tree)
        return;
    const DebugValue target = tree->evaluate();
    // Only an expression that ends in a variable can be written. Any other, and one that does not
    // parse, is ignored without a report to the caller.
    if (dynamic_cast<VarInfo *>(target.marker()))
        m_evaluator->assign(target.marker(), value);
}

const ElfSymbol *ElfDwarfDebugger::findSymbol(const QString &name, const QString &loadFile) const
{
    for (const ElfDwarfFile *image : m_images) {
        if (!loadFile.isEmpty() && image->path().toString() != loadFile)
            continue;
        // When several images define the name, the most recently loaded one wins.
        if (const ElfSymbol *symbol = image->elfFile()->findSymbol(name))
            return symbol;
    }
    return nullptr;
}

// ---- project settings and the owner

bool ElfDwarfDebugger::restrictMemoryAccess()
{
    // Without settings nothing is restricted; the accessors below likewise fall back to an empty
    // name and to the text unchanged.
    return m_settings && m_settings->restrictMemoryAccess();
}

QString ElfDwarfDebugger::reservedMemberName()
{
    return m_settings ? m_settings->reservedMemberName() : QString();
}

QString ElfDwarfDebugger::expandProjectMacros(const MacroMap &macros, const QString &text)
{
    return m_settings ? m_settings->expandMacros(macros, text) : text;
}

const XMLElement *ElfDwarfDebugger::typeFileRoot() const
{
    return m_typeFile ? m_typeFile->rootElement() : nullptr;
}

quint64 ElfDwarfDebugger::threadLocalStorage()
{
    // Without an owner the answer is 0.
    return owner() ? owner()->threadLocalStorage() : 0;
}
