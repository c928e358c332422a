#!/usr/bin/env python3
# The object-file view of an ELF file as the symbol windows list it: the
# memory totals (code, data, read-only data) and the symbol list, sections
# first. Argument: the file. Output: "totals <code> <data> <const>", then one
# line per listed entry: kind, name, start (hex), size, section, local flag
# and the code/constant/data markers.
import sys
from elftools.elf.elffile import ELFFile

MEMORY_TYPES = {'SHT_PROGBITS', 'SHT_NOBITS', 'SHT_INIT_ARRAY', 'SHT_FINI_ARRAY', 'SHT_ARM_EXIDX'}
TYPES = {'STT_NOTYPE': 0, 'STT_OBJECT': 1, 'STT_FUNC': 2, 'STT_SECTION': 3, 'STT_FILE': 4,
         'STT_COMMON': 5, 'STT_TLS': 6, 'STT_LOOS': 10, 'STT_GNU_IFUNC': 10, 'STT_HIOS': 12,
         'STT_LOPROC': 13, 'STT_HIPROC': 15}
WRITE, ALLOC, EXEC = 1, 2, 4


def is_memory(section):
    return section['sh_type'] in MEMORY_TYPES and (section['sh_flags'] & 7) != 0


def main():
    with open(sys.argv[1], 'rb') as stream:
        elf = ELFFile(stream)
        arm = elf['e_machine'] == 'EM_ARM'
        sections = list(elf.iter_sections())
        by_name = {}
        for s in sections:
            by_name.setdefault(s.name, set()).add(s['sh_addr'])

        def listed(s):
            if not is_memory(s):
                return False
            return not (s.name.endswith('_run') and s['sh_addr'] in by_name.get(s.name[:-4], set()))

        code = data = const = 0
        for s in sections:
            if not listed(s):
                continue
            flags = s['sh_flags']
            if flags & EXEC:
                code += s['sh_size']
            elif flags & (WRITE | ALLOC) == ALLOC:
                const += s['sh_size']
            elif flags & (WRITE | ALLOC) == WRITE | ALLOC:
                data += s['sh_size']
        symtab = elf.get_section_by_name('.symtab')
        symbols = [] if symtab is None else list(symtab.iter_symbols())
        named = [y for y in symbols
                 if y.name and y.name[0] not in '!.$']
        named.sort(key=lambda y: y.name)
        for y in named:
            if y['st_shndx'] == 'SHN_COMMON' and not y.name.startswith('__gnu_lto'):
                data += y['st_size']
        print('totals %d %d %d' % (code & 0xffffffff, data & 0xffffffff, const & 0xffffffff))

        for s in sections:
            if not listed(s):
                continue
            flags = s['sh_flags']
            markers = 'c--' if flags & EXEC else ('-r-' if flags & 3 == ALLOC else '--d')
            print('4098 %s %x %d  0 %s' % (s.name, s['sh_addr'], s['sh_size'], markers))
        for y in named:
            kind_of = TYPES.get(y['st_info']['type'], 0)
            kind = {1: 4097, 2: 4101, 3: None, 4: None}.get(kind_of, 4099)
            if kind_of == 13:
                kind = 4101 if arm else None
            if kind_of == 15:
                kind = 4099 if arm else None
            if kind is None:
                continue
            index = y['st_shndx']
            section = sections[index] if isinstance(index, int) and index < len(sections) else None
            if section is not None and not is_memory(section):
                continue
            address = y['st_value']
            if arm and kind_of == 2:
                address &= ~1
            if kind == 4097:
                constant = section is not None and section['sh_flags'] & 3 == ALLOC
                markers = '-r-' if constant else '--d'
            else:
                markers = 'c--'
            local = 1 if y['st_info']['bind'] == 'STB_LOCAL' else 0
            print('%d %s %x %d %s %d %s' % (kind, y.name, address, y['st_size'],
                                            section.name if section is not None else '', local, markers))


main()
