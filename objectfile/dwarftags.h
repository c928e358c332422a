#pragma once

#include <cstdint>

// The DWARF codes the readers act on (the full name tables are in
// dwarfconstants.h, for printing).
namespace DwarfTag {
enum : std::uint32_t {
    class_type = 0x02, enumeration_type = 0x04, formal_parameter = 0x05, compile_unit = 0x11,
    structure_type = 0x13, typedef_ = 0x16, union_type = 0x17, inlined_subroutine = 0x1d,
    base_type = 0x24, enumerator = 0x28, subprogram = 0x2e, variable = 0x34, namespace_ = 0x39,
    type_unit = 0x41, skeleton_unit = 0x4a,
};
}

// The tags of the named types a unit's type index holds.
inline bool isIndexedTypeTag(std::uint32_t tag)
{
    return tag == DwarfTag::class_type || tag == DwarfTag::structure_type || tag == DwarfTag::typedef_
        || tag == DwarfTag::union_type || tag == DwarfTag::base_type;
}

namespace DwarfAt {
enum : std::uint32_t {
    location = 0x02, name = 0x03, low_pc = 0x11, high_pc = 0x12, abstract_origin = 0x31,
    decl_file = 0x3a, decl_line = 0x3b, declaration = 0x3c, external = 0x3f, specification = 0x47,
    ranges = 0x55, linkage_name = 0x6e, str_offsets_base = 0x72, addr_base = 0x73,
    rnglists_base = 0x74, loclists_base = 0x8c, GNU_pubnames = 0x2134,
};
}

namespace DwarfOp {
enum : std::uint8_t { addr = 0x03, addrx = 0xa1 };
}
