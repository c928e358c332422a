/*
 * Treats arbitrary bytes as an ELF image, loads debugging information from it and drives the
 * look-ups over the result, dropping what they return. The bytes go from a private copy through
 * the ELF parser into a DWARF file object whose messages are formatted and thrown away. Units and
 * type units are then walked one by one, followed by look-ups on the file as a whole. An image the
 * ELF parser rejects ends the run before any of that.
 */
#include "objectfile/dwarffuzz.h"

#include "objectfile/dwarfdump.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Fuzzing produces endless messages; only their formatting is exercised.
class QuietDwarfFile : public DwarfFile
{
public:
    using DwarfFile::DwarfFile;
    void message(const char *format, ...) override __attribute__((format(printf, 2, 3)))
    {
        // A longer message is truncated by vsnprintf to 1023 characters and the NUL.
        char text[1024];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
    }
};

void exerciseUnit(DwarfFile &file, DwarfCompilationUnit &unit)
{
    DwarfDebuggingInformationEntry *first = unit.firstEntry();
    std::size_t visited = 0;
    for (const auto &entry : unit.entries) {
        // Caps the work per unit: entries 1 to 4096 are exercised, the 4097th ends the loop.
        if (++visited > 4096)
            break;
        entry->name();
        entry->enclosingClass();
        file.qualifiedName(entry.get());
        DwarfAttributeValue value;
        entry->findAttribute(0x49, value, true); // DW_AT_type
        for (const DwarfAttributeValue &attribute : entry->attributes) {
            attribute.text();
            attribute.block();
            // Form 0x20 is ref_sig8, resolved here whatever class the decoder gave it.
            if (attribute.formClass == DwarfFormClass::Reference || attribute.form == 0x20)
                resolveReference(attribute, &file);
        }
    }
    if (first) {
        std::vector<const DwarfDebuggingInformationEntry *> list;
        first->collectByTag(0x2e, list);
    }
    for (DwarfDebuggingInformationSubprogram *subprogram : unit.subprograms) {
        unit.findFunctionAt(subprogram->lowPc);
        // highPc is exclusive, so this asks beyond the function's end, where a neighbour or
        // nothing may answer.
        unit.findFunctionAt(subprogram->highPc + 1);
    }
    for (DwarfDebuggingInformationVariable *variable : unit.variables)
        unit.findVariableAt(static_cast<std::uint32_t>(variable->getAddress()));
    for (const QString &name : {QStringLiteral("main"), QStringLiteral("std::string"), QStringLiteral("Foo<Bar*>")}) {
        unit.findExternal(name);
        unit.findType(name);
        unit.hasTemplateInstance(name);
        unit.isNamespace(name);
        unit.findEntryAtLine(name, QStringLiteral("/a.c"), 1);
    }
}

} // namespace

void exerciseDwarfFile(DwarfFile &file)
{
    for (const auto &unit : file.units())
        exerciseUnit(file, *unit);
    for (const auto &unit : file.typeUnits())
        exerciseUnit(file, *unit);
    for (std::uint64_t offset : {0ull, 0xbull, 0x40ull, 0xffffffffull})
        file.entryAtOffset(offset);
    // One byte into the range: a length of 1 must already miss, longer ranges must hit.
    for (const DwarfAddressRange &range : file.addressRanges())
        findAddressRange(file.addressRanges(), range.address + 1);
    for (const DwarfNameEntry &name : file.nameIndex())
        findNameEntry(file.nameIndex(), name.name);
    (void)file.indexedString(nullptr, 1);
}

int fuzzDwarfImage(const std::uint8_t *data, std::size_t size)
{
    // A size of 0 still allocates one byte and skips the memcpy, as `data` may be null then.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    ElfFile elf;
    // Rejected and accepted images both return 0, so the result carries no verdict.
    if (!elf.parseImage(std::move(copy), size))
        return 0;
    QuietDwarfFile dwarf(elf.isBigEndian(), !elf.is64Bit());
    dwarf.load(elf, 0, false, false, elf.e_type == 2);
    exerciseDwarfFile(dwarf);
    exerciseDwarfReaders(dwarf, &elf);
    return 0;
}
