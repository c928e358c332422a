#include "mainwindow/product/script/elffileesclass.h"

#include "mainwindow/product/script/hostmethods.h"
#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "support/byteorder.h"
#include "support/digests.h"

#include <cstring>
#include <memory>
#include <new>

enum ElfFileESClass::Method : int {
    Load, Save, PeekUint32, PokeUint32, PeekBytes, PokeBytes, Crc32, SymbolValue, IsLittleEndian, GetEntryPoint,
    FindProgram, GetSection
};

namespace {

const HostMethodRow elfMethods[] = {
    {"load", "ElfFile.prototype.load", 1, ElfFileESClass::Load, "<b>ElfFile.load(path)</b> loads Elf file from <i>path</i>."},
    {"save", "ElfFile.prototype.save", 1, ElfFileESClass::Save, "<b>ElfFile.save(path)</b> saves Elf file to <i>path</i>."},
    {"peekUint32", "ElfFile.prototype.peekUint32", 2, ElfFileESClass::PeekUint32,
     "<b>ElfFile.peekUint32(address, virtualNotPhysical)</b> returns a 32-bit word peeked from <i>address</i>. If "
     "<i>virtualNotPhysical</i> is true or undefined, <i>address</i> is a virtual address otherwise it is a "
     "physical address."},
    {"pokeUint32", "ElfFile.prototype.pokeUint32", 3, ElfFileESClass::PokeUint32,
     "<b>ElfFile.pokeUint32(address, value, virtualNotPhysical)</b> poke a <i>value</i> to 32-bit word located at "
     "<i>address</i>. If <i>virtualNotPhysical</i> is true or undefined, <i>address</i> is a virtual address "
     "otherwise it is a physical address."},
    {"peekBytes", "ElfFile.prototype.peekBytes", 5, ElfFileESClass::PeekBytes,
     "<b>ElfFile.peekBytes(address, length, virtualNotPhysical, padding, programNotSection)</b> returns byte array "
     "containing <i>length</i> bytes peeked from <i>address</i>. If <i>virtualNotPhysical</i> is true or undefined, "
     "<i>address</i> is a virtual address otherwise it is a physical address. If <i>padding</i> is defined, it "
     "specifies the byte value used to fill gaps in the program. If <i>programNotSection</i> is true or undefined, "
     "data is read using program headers rather than section headers."},
    {"pokeBytes", "ElfFile.prototype.pokeBytes", 3, ElfFileESClass::PokeBytes,
     "<b>ElfFile.pokeBytes(address, byteArray, virtualNotPhysical)</b> poke byte array <i>byteArray</i> to "
     "<i>address</i>. If <i>virtualNotPhysical</i> is true or undefined, <i>address</i> is a virtual address "
     "otherwise it is a physical address."},
    {"crc32", "ElfFile.prototype.crc32", 5, ElfFileESClass::Crc32,
     "<b>ElfFile.crc32(address, length, virtualNotPhysical, padding, programNotSection)</b> returns the CRC-32 "
     "checksum of an address range <i>length</i> bytes long, located at <i>address</i>. If "
     "<i>virtualNotPhysical</i> is true or undefined, <i>address</i> is a virtual address otherwise it is a "
     "physical address. If <i>padding</i> is defined, it specifies the byte value used to fill gaps in the "
     "program. If <i>programNotSection</i> is true or undefined, data is read using program headers rather than "
     "section headers. This function computes a CRC-32 checksum on a block of data using the standard CRC-32 "
     "polynomial (0x04C11DB7) with an initial value of 0xFFFFFFFF. Note that this implementation doesn't reflect "
     "the input or the output and the result is inverted."},
    {"symbolValue", "ElfFile.prototype.symbolValue", 1, ElfFileESClass::SymbolValue,
     "<b>ElfFile.symbolValue(symbol)</b> returns the value of <i>symbol</i> in Elf file."},
    {"isLittleEndian", "ElfFile.prototype.isLittleEndian", 0, ElfFileESClass::IsLittleEndian,
     "<b>ElfFile.isLittleEndian()</b> returns true if the Elf file has numbers encoded as little endian."},
    {"getEntryPoint", "ElfFile.prototype.getEntryPoint", 0, ElfFileESClass::GetEntryPoint,
     "<b>ElfFile.getEntryPoint()</b> returns the entry point in the ELF file."},
    {"findProgram", "ElfFile.prototype.findProgram", 1, ElfFileESClass::FindProgram,
     "<b>ElfFile.findProgram(address)</b> returns an object with <i>start</i>, the <i>data</i> and the "
     "<i>size</i> to allocate of the Elf program that contains <i>address</i>."},
    {"getSection", "ElfFile.prototype.getSection", 1, ElfFileESClass::GetSection,
     "<b>ElfFile.getSection(name)</b> returns an object with <i>start</i> and the <i>data</i> of the Elf section "
     "corresponding to the <i>name</i>."},
};

bool isCandidate(const ElfProgram &program)
{
    return program.p_type == elf::PT_LOAD && program.p_filesz != 0;
}

void store(ESContext *context, ESObject *object, const char *name, const ESValue &value)
{
    context->put(object, esIntern(QLatin1String(name)), value);
}

} // namespace

ElfFileESClass::ElfFileESClass() : ESClass("ElfFile") {}

ElfFileESClass::~ElfFileESClass() = default;

ESObject *ElfFileESClass::makePrototype(ESContext *context)
{
    return makeHostObject(context, this, elfMethods);
}

void ElfFileESClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments)
{
    Q_UNUSED(thisObject);
    writeHostResult(arguments, dispatch(context, function->methodId, argumentCount, arguments));
}

ElfProgram *ElfFileESClass::programHolding(std::uint64_t address, std::uint64_t count, bool virtualAddress) const
{
    for (const std::unique_ptr<ElfProgram> &program : m_file.programs()) {
        if (!isCandidate(*program))
            continue;
        const std::uint64_t base = virtualAddress ? program->p_vaddr : program->p_paddr;
        // 64-bit sums: a range near 2^32 must not wrap into the program.
        if (address < base || address + count > base + program->p_filesz)
            continue;
        if (!program->data || address + count > base + program->dataSize)
            return nullptr;
        return program.get();
    }
    return nullptr;
}

ESValue ElfFileESClass::readRange(ESContext *context, int argumentCount, const ESValue *arguments, bool checksum)
{
    auto argument = [&](int index) { return ESContext::argument(argumentCount, arguments, index); };
    const qint32 count = context->toInt32(argument(1));
    if (count < 1)
        return ESValue::undefined();
    if (!checksum && quint32(count) > ESContext::MaximumArrayArgumentLength)
        context->throwError(ESErrorKind::RangeError, QStringLiteral("byte array too long"));
    const std::uint64_t address = context->toUint32(argument(0));
    const ESValue padding = argument(3);
    const std::uint8_t fill = padding.isUndefined() ? 0 : std::uint8_t(context->toInt32(padding));
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[std::size_t(count)]);
    if (!buffer)
        context->throwError(ESErrorKind::RangeError, QStringLiteral("length too large"));
    m_file.readImage(address, count, hostvalue::flagOrTrue(context, argument(2)), buffer.get(), fill,
                     hostvalue::flagOrTrue(context, argument(4)));
    if (checksum)
        return hostvalue::uint32(crc32(buffer.get(), std::size_t(count)));
    return hostvalue::byteArray(context, buffer.get(), quint64(count));
}

HostResult ElfFileESClass::dispatch(ESContext *context, int methodId, int argumentCount, const ESValue *arguments)
{
    auto argument = [&](int index) { return ESContext::argument(argumentCount, arguments, index); };
    const bool big = m_file.isBigEndian();
    switch (methodId) {
    case Load: m_file.load(hostvalue::text(context, argument(0))); return ESValue::undefined();
    case Save: m_file.save(hostvalue::text(context, argument(0))); return ESValue::undefined();
    case PeekUint32:
    case PokeUint32: {
        const bool peek = methodId == PeekUint32;
        const bool virtualAddress = hostvalue::flagOrTrue(context, argument(peek ? 1 : 2));
        const std::uint64_t address = context->toUint32(argument(0));
        ElfProgram *program = programHolding(address, 4, virtualAddress);
        if (!program)
            return ESValue::undefined();
        const std::uint64_t offset = address - (virtualAddress ? program->p_vaddr : program->p_paddr);
        // The program's bytes lie in the file's own (writable) image.
        auto *place = const_cast<std::uint8_t *>(program->data + offset);
        if (peek)
            return hostvalue::uint32(getUint32(place, 0, big));
        putUint32(place, 0, quint32(context->toInt32(argument(1))), big);
        return ESValue::undefined();
    }
    case PeekBytes: return readRange(context, argumentCount, arguments, false);
    case Crc32: return readRange(context, argumentCount, arguments, true);
    case PokeBytes: {
        int count = 0;
        const std::unique_ptr<char[]> bytes = context->byteArrayArgument(argument(1), &count);
        const bool virtualAddress = hostvalue::flagOrTrue(context, argument(2));
        const std::uint64_t address = context->toUint32(argument(0));
        ElfProgram *program = programHolding(address, std::uint64_t(qMax(count, 0)), virtualAddress);
        if (!program || count <= 0)
            return ESValue::boolean(false);
        const std::uint64_t offset = address - (virtualAddress ? program->p_vaddr : program->p_paddr);
        std::memcpy(const_cast<std::uint8_t *>(program->data + offset), bytes.get(), std::size_t(count));
        return ESValue::boolean(true);
    }
    case SymbolValue: {
        const ElfSymbol *symbol = m_file.findSymbol(hostvalue::text(context, argument(0)));
        return symbol ? ESValue::number(double(symbol->st_value)) : ESValue::undefined();
    }
    case IsLittleEndian: return ESValue::boolean(!big);
    case GetEntryPoint: return ESValue::number(double(m_file.e_entry));
    case FindProgram: {
        const std::uint64_t address = context->toUint32(argument(0));
        for (const std::unique_ptr<ElfProgram> &program : m_file.programs()) {
            if (!isCandidate(*program) || address < program->p_vaddr
                || address >= program->p_vaddr + program->p_memsz)
                continue;
            ESObject *object = context->newPlainObject();
            store(context, object, "start", ESValue::number(double(program->p_paddr)));
            store(context, object, "size", ESValue::number(double(program->p_memsz)));
            store(context, object, "data", hostvalue::byteArray(context, program->data, program->dataSize));
            return ESValue::object(object);
        }
        return ESValue::undefined();
    }
    case GetSection: {
        const ElfSection *section = m_file.findSection(hostvalue::text(context, argument(0)));
        if (!section)
            return ESValue::undefined();
        ESObject *object = context->newPlainObject();
        store(context, object, "start", ESValue::number(double(section->sh_addr)));
        store(context, object, "data", hostvalue::byteArray(context, section->data, section->sh_size));
        return ESValue::object(object);
    }
    default: return ESValue::undefined();
    }
}
