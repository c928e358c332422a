/*
 * Turns lists of sections, symbols and program headers into one complete ELF image held in a byte
 * array. The caller fills the lists first; build() then lays out the ELF header, the program
 * headers, the section contents and last the section header table. While doing so it records where
 * the contents and the table landed, so the offset queries give useful answers after build() and
 * not before. Multi-byte fields go through put(), which applies the byte order given to the
 * constructor; patch() uses it too, so a corrupted field keeps the image's order.
 */
#pragma once

// Writes small ELF images byte by byte for the tests: any class, byte order,
// sections, symbols and program headers, so that each test shows exactly the
// structure it is about. Tests corrupt the result with patch().

#include <QByteArray>
#include <QList>

#include <cstdint>

// The defaults give a plain SHT_PROGBITS section without flags. Its sh_size is taken from the
// length of data, except for type 8 (SHT_NOBITS), where nobitsSize counts and data is not written.
struct TestSection
{
    QByteArray name;
    std::uint32_t type = 1;
    std::uint64_t flags = 0;
    std::uint64_t addr = 0;
    QByteArray data;
    std::uint64_t nobitsSize = 0; // sh_size of a SHT_NOBITS section
    std::uint32_t link = 0;
    std::uint32_t info = 0;
    std::uint64_t align = 1;
    std::uint64_t entsize = 0;
};

// info is the raw st_info byte, binding in the high four bits and type in the low four: 0x12 is a
// global function. shndx takes a number returned by addSection(); 0 leaves the symbol undefined.
struct TestSymbol
{
    QByteArray name;
    std::uint64_t value = 0;
    std::uint64_t size = 0;
    std::uint8_t info = 0;
    std::uint16_t shndx = 0;
};

// The defaults describe a readable PT_LOAD segment.
struct TestProgram
{
    std::uint32_t type = 1;
    std::uint32_t flags = 4;
    std::uint64_t offset = 0;
    std::uint64_t vaddr = 0;
    std::uint64_t paddr = 0;
    std::uint64_t filesz = 0;
    std::uint64_t memsz = 0;
    std::uint64_t align = 4;
    // Takes a number returned by addSection(), because build() looks the section up in the
    // caller's own list at coverSection - 1.
    int coverSection = -1; // when set: offset and filesz of that section
};

class ElfImageBuilder
{
public:
    // The defaults are EM_ARM (40) and ET_EXEC (2).
    ElfImageBuilder(bool is64, bool bigEndian, std::uint16_t machine = 40, std::uint16_t type = 2)
        : m_is64(is64), m_big(bigEndian), m_machine(machine), m_type(type)
    {
    }

    // Sections are numbered from 1 in the order added; the symbol table,
    // its string table and the section-name table follow them.
    int addSection(const TestSection &section)
    {
        // Appending before taking the size makes the first section number 1; number 0 belongs to
        // the null section header that build() writes.
        m_sections.append(section);
        return int(m_sections.size());
    }
    void addSymbol(const TestSymbol &symbol) { m_symbols.append(symbol); }
    void addProgram(const TestProgram &program) { m_programs.append(program); }
    void setEntry(std::uint64_t entry) { m_entry = entry; }

    // These three numbers depend on how many sections have been added so far: with two they are 3,
    // 4 and 5, and a further addSection() shifts them. Ask for them after the last section is in.
    int symtabIndex() const { return int(m_sections.size()) + 1; }
    int strtabIndex() const { return int(m_sections.size()) + 2; }
    int shstrtabIndex() const { return int(m_sections.size()) + 3; }
    std::uint64_t headerSize() const { return m_is64 ? 64 : 52; }
    std::uint64_t sectionHeaderSize() const { return m_is64 ? 64 : 40; }
    std::uint64_t symbolSize() const { return m_is64 ? 24 : 16; }
    std::uint64_t sectionTableOffset() const { return m_shoff; }
    std::uint64_t sectionHeaderOffset(int index) const { return m_shoff + index * sectionHeaderSize(); }
    // Index 0 and an index that is out of range both give 0, and so does any index before build().
    std::uint64_t sectionDataOffset(int index) const { return m_offsets.value(index); }
    // Offsets of header fields that tests patch.
    std::uint64_t e_phoffAt() const { return m_is64 ? 32 : 28; }
    // To be passed to patch() as they are, since the ELF header starts the image. The width
    // differs by field: e_phoff and e_shoff take 8 or 4 bytes by class, the counts and e_shstrndx
    // take 2.
    std::uint64_t e_shoffAt() const { return m_is64 ? 40 : 32; }
    std::uint64_t e_phnumAt() const { return m_is64 ? 56 : 44; }
    std::uint64_t e_shnumAt() const { return m_is64 ? 60 : 48; }
    std::uint64_t e_shstrndxAt() const { return m_is64 ? 62 : 50; }
    // Field offsets inside a section header.
    std::uint64_t sh_typeAt() const { return 4; }
    // Relative to one header, so a test adds sectionHeaderOffset(index). Offset, size and entry
    // size are 8 or 4 bytes wide by class, type and link 4 in both.
    std::uint64_t sh_offsetAt() const { return m_is64 ? 24 : 16; }
    std::uint64_t sh_sizeAt() const { return m_is64 ? 32 : 20; }
    std::uint64_t sh_linkAt() const { return m_is64 ? 40 : 24; }
    std::uint64_t sh_entsizeAt() const { return m_is64 ? 56 : 36; }

    // Leaves the added lists unchanged and starts its offsets afresh, so it can be called again
    // after more has been added.
    QByteArray build()
    {
        // Offset 0 of a string table has to be an empty string, as unnamed entries refer to it;
        // symbol 0 is likewise the all-zero null symbol.
        QByteArray strtab(1, '\0');
        QByteArray symtab(int(symbolSize()), '\0');
        for (const TestSymbol &s : m_symbols) {
            // The offset is taken before the name is appended: symbols "a" and "bc" get 1 and 3.
            const std::uint64_t nameAt = s.name.isEmpty() ? 0 : std::uint64_t(strtab.size());
            if (!s.name.isEmpty())
                strtab += s.name + '\0';
            QByteArray e;
            put(e, nameAt, 4);
            // The two classes order the fields differently: 64-bit symbols have info and section
            // index before value and size, 32-bit ones after them.
            if (m_is64) {
                put(e, s.info, 1);
                put(e, 0, 1);
                put(e, s.shndx, 2);
                put(e, s.value, 8);
                put(e, s.size, 8);
            } else {
                put(e, s.value, 4);
                put(e, s.size, 4);
                put(e, s.info, 1);
                put(e, 0, 1);
                put(e, s.shndx, 2);
            }
            symtab += e;
        }
        QList<TestSection> all = m_sections;
        // The link field leads readers from the symbol table to its names, and info 1 says that
        // symbol 1 is the first non-local one.
        all.append({".symtab", 2, 0, 0, symtab, 0, std::uint32_t(strtabIndex()), 1, 4, symbolSize()});
        all.append({".strtab", 3, 0, 0, strtab});
        QByteArray shstrtab(1, '\0');
        QList<std::uint32_t> nameOffsets;
        for (const TestSection &s : all) {
            nameOffsets.append(s.name.isEmpty() ? 0 : std::uint32_t(shstrtab.size()));
            if (!s.name.isEmpty())
                shstrtab += s.name + '\0';
        }
        // The section-name table holds its own name too, so that name must be in before the bytes
        // are copied into the section below.
        nameOffsets.append(std::uint32_t(shstrtab.size()));
        shstrtab += QByteArray(".shstrtab") + '\0';
        all.append({".shstrtab", 3, 0, 0, shstrtab});

        // The header's place is reserved with zeros and filled in later, because the section
        // table's offset is not known yet.
        QByteArray image(int(headerSize()), '\0');
        const std::uint64_t phoff = m_programs.isEmpty() ? 0 : headerSize();
        image += QByteArray(int(m_programs.size() * (m_is64 ? 56 : 32)), '\0');
        m_offsets.clear();
        // A placeholder for the null section keeps m_offsets indexed by section number.
        m_offsets.append(0);
        for (const TestSection &s : all) {
            // Contents start on a multiple of 8 whatever the section's align says: after a bare
            // 52-byte header the first one lies at 56.
            while (image.size() % 8)
                image += '\0';
            m_offsets.append(std::uint64_t(image.size()));
            // A NOBITS section takes no room in the file, so the next section gets the same
            // offset.
            if (s.type != 8)
                image += s.data;
        }
        while (image.size() % 8)
            image += '\0';
        m_shoff = std::uint64_t(image.size());

        QByteArray sh(int(sectionHeaderSize()), '\0');
        for (int i = 0; i < all.size(); ++i) {
            const TestSection &s = all[i];
            const std::uint64_t size = s.type == 8 ? s.nobitsSize : std::uint64_t(s.data.size());
            sh += sectionHeader(nameOffsets[i], s.type, s.flags, s.addr, m_offsets[i + 1], size, s.link, s.info,
                                s.align, s.entsize);
        }
        image += sh;

        QByteArray header;
        // The literal is split because E is a hex digit and would otherwise be read as part of the
        // \x7f escape.
        header += QByteArray("\x7f" "ELF", 4);
        header += char(m_is64 ? 2 : 1);
        header += char(m_big ? 2 : 1);
        header += char(1);
        header += QByteArray(9, '\0');
        put(header, m_type, 2);
        put(header, m_machine, 2);
        put(header, 1, 4);
        put(header, m_entry, word());
        put(header, phoff, word());
        put(header, m_shoff, word());
        put(header, 0x5000000, 4);
        put(header, headerSize(), 2);
        put(header, m_is64 ? 56 : 32, 2);
        put(header, std::uint64_t(m_programs.size()), 2);
        put(header, sectionHeaderSize(), 2);
        // The count includes the null header, the name-table index does not need to: with two
        // added sections there are 6 headers and .shstrtab is number 5.
        put(header, std::uint64_t(all.size() + 1), 2);
        put(header, std::uint64_t(all.size()), 2);
        // The header built here is exactly headerSize() long, so nothing behind it moves.
        image.replace(0, header.size(), header);

        QByteArray ph;
        // Works on a copy, so the offsets filled in for coverSection do not stick to the stored
        // program header.
        for (TestProgram p : m_programs) {
            if (p.coverSection >= 0) {
                p.offset = m_offsets[p.coverSection];
                p.filesz = std::uint64_t(m_sections[p.coverSection - 1].data.size());
                // A memsz set by the test is kept, which allows a segment that is larger in memory
                // than in the file.
                if (p.memsz == 0)
                    p.memsz = p.filesz;
            }
            put(ph, p.type, 4);
            // The flags come second in a 64-bit program header and next to last in a 32-bit one.
            if (m_is64) {
                put(ph, p.flags, 4);
                for (std::uint64_t v : {p.offset, p.vaddr, p.paddr, p.filesz, p.memsz, p.align})
                    put(ph, v, 8);
            } else {
                for (std::uint64_t v : {p.offset, p.vaddr, p.paddr, p.filesz, p.memsz})
                    put(ph, v, 4);
                put(ph, p.flags, 4);
                put(ph, p.align, 4);
            }
        }
        image.replace(int(phoff ? phoff : headerSize()), ph.size(), ph);
        return image;
    }

    // Overwrites `count` bytes at `offset` with a value in the image's order.
    void patch(QByteArray &image, std::uint64_t offset, std::uint64_t value, int count) const
    {
        // Replaces as many bytes as it writes, so later offsets stay valid. The range must lie
        // inside the image.
        QByteArray bytes;
        put(bytes, value, count);
        image.replace(int(offset), count, bytes);
    }

private:
    int word() const { return m_is64 ? 8 : 4; }

    void put(QByteArray &out, std::uint64_t value, int count) const
    {
        // Writes the low count bytes: 0x1234 in two bytes becomes 34 12 in little-endian order and
        // 12 34 in big-endian order. Higher bits are dropped.
        for (int i = 0; i < count; ++i)
            out += char(value >> (8 * (m_big ? count - 1 - i : i)));
    }

    // The fields follow the file order of both classes; six of the ten have the word size, which
    // gives 16 + 6 * 8 = 64 or 16 + 6 * 4 = 40 bytes.
    QByteArray sectionHeader(std::uint32_t name, std::uint32_t type, std::uint64_t flags, std::uint64_t addr,
                             std::uint64_t offset, std::uint64_t size, std::uint32_t link, std::uint32_t info,
                             std::uint64_t align, std::uint64_t entsize) const
    {
        QByteArray e;
        put(e, name, 4);
        put(e, type, 4);
        for (std::uint64_t v : {flags, addr, offset, size})
            put(e, v, word());
        put(e, link, 4);
        put(e, info, 4);
        put(e, align, word());
        put(e, entsize, word());
        return e;
    }

    bool m_is64;
    bool m_big;
    std::uint16_t m_machine;
    std::uint16_t m_type;
    std::uint64_t m_entry = 0;
    std::uint64_t m_shoff = 0;
    QList<TestSection> m_sections;
    QList<TestSymbol> m_symbols;
    QList<TestProgram> m_programs;
    QList<std::uint64_t> m_offsets; // data offset by section index
};
