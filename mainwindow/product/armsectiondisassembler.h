#pragma once

#include <QStringList>

#include <cstdint>
#include <memory>

class AddressLineIndex;
class ElfFile;

// The disassembly of an ARM code section in the file views' form: for each
// symbol that starts code or data there a heading "<name>:", then one line
// per instruction or data word, four blanks, the bytes as objdump shows
// them (a Thumb instruction as its halfwords, an ARM instruction and a data
// word as one word, upper case) in a field of 16, one blank, the mnemonic, a
// tab and the operands; one index entry per such line (its address and
// length). The mapping symbols tell ARM code, Thumb code and data apart;
// Thumb code of an M-profile program (its build attributes say so) is read
// with the M-class system registers. Bytes that decode as no instruction
// show as data of their size (".short" for a Thumb halfword, ".word"
// otherwise), as objdump marks them.
//
// Throws HException "ARM disassembly not supported." when the decoder
// cannot be made.
class ArmSectionDisassembler
{
public:
    explicit ArmSectionDisassembler(const ElfFile &elf);
    ~ArmSectionDisassembler();
    ArmSectionDisassembler(const ArmSectionDisassembler &) = delete;
    ArmSectionDisassembler &operator=(const ArmSectionDisassembler &) = delete;

    // Appends the section of this index; nothing for a section without bytes.
    void disassemble(std::uint32_t sectionIndex, QStringList &lines, AddressLineIndex &index);

private:
    class Decoder;

    const ElfFile &m_elf;
    std::unique_ptr<Decoder> m_arm;
    std::unique_ptr<Decoder> m_thumb;
};
