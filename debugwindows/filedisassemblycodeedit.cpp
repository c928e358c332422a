/*
 * Turns a program file into a read-only disassembly listing with an index between addresses and
 * lines. The base class decides when to build, by comparing file stamps, and each derived editor
 * supplies disassemble: one runs objdump, one walks the sections of an ELF file, one reads a load
 * image through a format reader. A successful build takes a fresh index from newIndex, appends
 * text and index entries side by side, sorts the index and then installs the text with setLines.
 * lineAddress and locateAddress answer from that index afterwards.
 */
#include "debugwindows/filedisassemblycodeedit.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/filedisassemblyservices.h"
#include "debugwindows/model/filedisassemblytext.h"
#include "editor/parsers/disassemblycodeeditparser.h"
#include "icons/images.h"
#include "support/addresslineindex.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "settings/environment/environmentsettings.h"
#include "support/cnumber.h"
#include "support/hexception.h"
#include "support/runcommand.h"
#include "target/loadfile.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>

// A derived class's disassemble cannot be reached from a base constructor, so the first build
// waits for a later refreshMarks or load.
FileDisassemblyCodeEdit::FileDisassemblyCodeEdit(QWidget *parent, const Path &path, Qt::WindowFlags flags)
    : CodeEdit(parent, nullptr, flags, 2, true), m_parser(std::make_unique<DisassemblyCodeEditParser>())
{
    setWindowIcon(QIcon(*disassemblyPixmap()));
    setReadOnly(Edit::NeverEditable, true);
    setLineNumberMode(5);
    setPath(path, false);
    setParser(m_parser.get());
    displayOptions.updateFoldMarginWidth();
}

FileDisassemblyCodeEdit::~FileDisassemblyCodeEdit()
{
    // The editor's own teardown may still colour: it keeps no pointer to
    // the parser that goes with this object.
    parser = nullptr;
    // The buffer has its own copy of the pointer. m_parser is destroyed after this body but before
    // the CodeEdit base, so both copies have to be dropped here.
    buffer.parser = nullptr;
}

// Destroys the previous index, so a reference from an earlier call is dead. The new one is valid
// until the next call.
AddressLineIndex &FileDisassemblyCodeEdit::newIndex()
{
    m_index = std::make_unique<AddressLineIndex>();
    return *m_index;
}

void FileDisassemblyCodeEdit::refreshMarks(bool reportErrors)
{
    // Taken before the build: a program linked again meanwhile is built
    // again at the next refresh.
    const FileStamp stamp = FileStamp::of(path().toString());
    // A null stamp, or the stamp of the last successful build, leaves the present listing alone.
    if (stamp.isNull() || stamp == m_fileStamp)
        return;
    if (!disassemble(reportErrors))
        return; // the stamp stays: the next refresh tries again
    m_fileStamp = stamp;
    // A listing without any indexed address has nothing for the constructor's mode 5 to work from
    // and gets mode 0. A later build with addresses switches it back.
    setLineNumberMode(m_index && !m_index->isEmpty() ? 5 : 0);
}

bool FileDisassemblyCodeEdit::load(const Path &path)
{
    setPath(path, false);
    refreshMarks();
    // The outcome of the build is not part of the result.
    return true;
}

void FileDisassemblyCodeEdit::setLines(const QStringList &texts)
{
    // The folds are marked on the buffer's lines, so the text must be in first. One transaction
    // holds both steps.
    beginTransaction(0, 0);
    CodeEdit::setLines(texts);
    markDisassemblyFoldsOf(buffer, texts);
    requestRepaint();
    endTransaction(0);
}

qint64 FileDisassemblyCodeEdit::lineAddress(int lineIndex)
{
    std::uint64_t address = 0;
    std::uint32_t length = 0;
    if (!m_index || !m_index->addressOfLine(lineIndex + 1, &address, &length))
        return -1;
    return qint64(address);
}

bool FileDisassemblyCodeEdit::locateAddress(quint64 address)
{
    int line = 0;
    // On failure the execution line stays where it was.
    if (!m_index || !m_index->lineContaining(address, &line))
        return false;
    setExecutionLine(line);
    return true;
}

// An empty program name falls back to "objdump". The time and output limits start at the general
// ones for running processes.
ObjdumpDisassemblyCodeEdit::ObjdumpDisassemblyCodeEdit(QWidget *parent, const Path &path, const QString &program,
                                                       bool showSource, Qt::WindowFlags flags)
    : FileDisassemblyCodeEdit(parent, path, flags),
      m_program(program.isEmpty() ? QStringLiteral("objdump") : program), m_showSource(showSource),
      m_timeBudget(runProcessTimeLimit), m_outputLimit(runProcessOutputLimit)
{
}

// The report flag is unused because failures are shown as text in the editor itself. Returning
// false keeps the old stamp, so the next refresh runs the program again.
bool ObjdumpDisassemblyCodeEdit::disassemble(bool)
{
    QStringList arguments{QDir::cleanPath(m_program), QStringLiteral("-d")};
    if (m_showSource)
        arguments << QStringLiteral("-S");
    arguments << path().toString();
    QStringList output;
    QStringList errors;
    // The budget bounds the run, so a program that hangs cannot hold the editor for good.
    Cancellation token = Cancellation::withBudget(m_timeBudget, 0, arguments.first());
    const int status = runProcess(arguments, true, QString(), &output, &errors, QByteArray(), token, m_outputLimit);
    // Checked before the status, because a run that was stopped is explained by the token's
    // message and not by its exit status.
    if (token.stopped()) {
        setLines({token.message()});
        return false;
    }
    // A cut output is shown as far as it goes, its last line saying so.
    if (status != 0 && status != runProcessOutputCut) {
        setLines(objdumpFailureLines(QDir::cleanPath(m_program), status, errors));
        return false;
    }
    QStringList text;
    AddressLineIndex &index = newIndex();
    appendObjdumpLines(output, text, index);
    index.sort();
    setLines(text);
    return true;
}

namespace {

constexpr std::uint32_t programDataType = 1; // SHT_PROGBITS
constexpr std::uint64_t allocatedFlag = 2;   // SHF_ALLOC
constexpr std::uint64_t executableFlag = 4;  // SHF_EXECINSTR

// The bytes of the section that the file really holds: a truncated file,
// or a header that points past its end, gives fewer than its size.
QByteArrayView presentBytes(const ElfFile &elf, const ElfSection &section)
{
    const std::span<const std::uint8_t> image = elf.image();
    // Also protects the subtraction below, which is unsigned and would wrap for an offset past the
    // end. In an image of 1000 bytes, a section at 900 with size 300 gives the last 100 bytes, and
    // one at 1000 gives none.
    if (section.sh_offset >= image.size())
        return {};
    const std::uint64_t available = image.size() - section.sh_offset;
    const std::uint64_t length = std::min<std::uint64_t>(section.sh_size, available);
    // The view borrows the image and is valid only while the ELF file stays open.
    return QByteArrayView(reinterpret_cast<const char *>(image.data() + section.sh_offset), qsizetype(length));
}

void reportFailure(int icon, const QString &heading, const QString &text)
{
    StudioMessageBox::message(icon, nullptr, QString(), heading, text, StudioDialog::Ok);
}

} // namespace

// The services are kept by reference and used in each build, so they must outlive the editor.
ElfDisassemblyCodeEdit::ElfDisassemblyCodeEdit(QWidget *parent, const Path &path, FileDisassemblyServices &services,
                                               Qt::WindowFlags flags)
    : FileDisassemblyCodeEdit(parent, path, flags), m_services(services)
{
}

bool ElfDisassemblyCodeEdit::disassemble(bool reportErrors)
{
    try {
        ElfDwarfFile *file = m_services.openElfFile(path());
        // A file that cannot be opened takes the same way out as a failed build, with its absolute
        // path as the error text.
        if (!file || !file->elfFile())
            throw HException(QFileInfo(path().toString()).absoluteFilePath());
        // The use goes back however the build ends.
        const std::unique_ptr<ElfDwarfFile, std::function<void(ElfDwarfFile *)>> use(
            file, [this](ElfDwarfFile *opened) { m_services.releaseElfFile(opened); });
        QStringList text;
        AddressLineIndex &index = newIndex();
        // Runs while `use` still holds the file, since the section bytes are read straight from
        // its image.
        build(file, text, index);
        index.sort();
        setLines(text);
        return true;
    } catch (const HException &error) {
        // The flag decides only about the message box. The text is cleared either way, and false
        // makes refreshMarks try again next time.
        if (reportErrors)
            reportFailure(StudioMessageBox::Warning, QStringLiteral("Error disassembling"), error.text());
        clear();
        return false;
    }
}

void ElfDisassemblyCodeEdit::build(ElfDwarfFile *file, QStringList &text, AddressLineIndex &index)
{
    const ElfFile &elf = *file->elfFile();
    // The header dump comes before the sections and gets no index entries. It still takes up
    // lines, so the sections' entries depend on `text` being the same list throughout.
    if (environmentSettingOn(QStringLiteral("ElfDwarf/Environment/Show ELF Header"))) {
        m_services.elfHeaderText(file, text);
        elf.dumpProgramHeaders(text);
        elf.dumpSectionHeaders(text);
        elf.dumpStackSizes(text);
        text << QString();
    }
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
        const ElfSection *section = elf.getSection(i);
        // Only sections with contents in the file are listed, which leaves out .bss and the symbol
        // and string tables.
        if (!section || section->sh_type != programDataType || section->sh_size == 0)
            continue;
        // Code is tested first because it normally has the allocated flag too. Flags 6 (4 + 2) are
        // disassembled, flags 2 alone give hex rows, and flags 0, usual for debug sections, match
        // neither branch and are left out.
        if (section->sh_flags & executableFlag) {
            text << QStringLiteral("section ") + section->name;
            m_services.disassembleSection(file, *section, text, index);
            text << QString();
        } else if ((section->sh_flags & allocatedFlag) && section->name != QLatin1String(".interp")) {
            text << QStringLiteral("section ") + section->name;
            // The section's full size goes along with the bytes, which can be fewer in a truncated
            // file.
            appendHexRows(std::uint32_t(section->sh_addr), section->sh_size, presentBytes(elf, *section), text, index);
            text << QString();
        }
    }
}

// The services and the project element are borrowed and used again at each build, so both must
// stay alive as long as the editor can refresh.
LoadFileDisassemblyCodeEdit::LoadFileDisassemblyCodeEdit(QWidget *parent, const Path &path,
                                                         FileDisassemblyServices &services,
                                                         const QByteArray &formatName, ProjectElement *element,
                                                         const QString &configuration, Qt::WindowFlags flags)
    : FileDisassemblyCodeEdit(parent, path, flags), m_services(services), m_formatName(formatName),
      m_element(element), m_configuration(configuration)
{
}

bool LoadFileDisassemblyCodeEdit::disassemble(bool reportErrors)
{
    try {
        // Owned here: released on every way out.
        std::unique_ptr<LoadFileInterface> image = m_services.openLoadFile(path(), m_formatName.constData());
        if (!image)
            throw HException(QStringLiteral("no reader for the format ") + QString::fromLatin1(m_formatName));
        // A raw binary has no addresses of its own, so the load address comes from the project. It
        // has to be set before the sections are asked for theirs. An empty or unreadable property
        // leaves the image's address as it is.
        if (m_formatName == "bin") {
            const QString address = m_services.projectProperty(m_element, m_configuration, "external_load_address");
            quint64 value = 0;
            if (!address.isEmpty() && parseCNumber(address, value))
                image->setLoadAddress(value);
        }
        LoadFileSections &sections = image->sections();
        QStringList text;
        AddressLineIndex &index = newIndex();
        for (int i = 0; i < sections.count(); ++i) {
            const LoadFileSectionInterface &section = sections.at(i);
            // Null data becomes an empty view, and the section is still passed on with its
            // address.
            const std::uint8_t *data = section.data(false);
            const QByteArrayView bytes = data ? QByteArrayView(reinterpret_cast<const char *>(data), section.size())
                                              : QByteArrayView();
            // The same text and index go through all the sections, so they form one continuous
            // listing.
            m_services.disassembleBytes(m_element, m_configuration, section.address(), bytes, text, index);
        }
        index.sort();
        setLines(text);
        return true;
    } catch (const HException &error) {
        if (reportErrors)
            reportFailure(StudioMessageBox::Critical, QStringLiteral("Disassembly failure"),
                          QStringLiteral("Disassembler returned status: ") + error.text());
        clear();
        return false;
    }
}
