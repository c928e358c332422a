#pragma once

#include "projectsystems/arm/armnames.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

// Readers of an ARM build-attributes section (".ARM.attributes", format
// version 'A'), given as the section's bytes as they stand in the file; the
// caller locates the section. Only the first vendor subsection is read, and
// its vendor name is not checked.
//
// The bytes are untrusted: the walk stays inside both the section and the
// subsection, and it ends at the first attribute that does not fit (a
// subsection shorter than its header, a section or symbol group smaller than
// its own header or longer than the rest of the subsection, a string without
// its terminator, a number cut off by the end). What was read before stays.
// `bigEndian` gives the byte order of the 32-bit sizes; the numbers of the
// attributes are LEB128 and have none.

// Appends one line per attribute, in section order: the tag's name, a space
// and the value ("Tag_CPU_arch ARM v7E-M", "Tag_CPU_name Cortex-M4"). Tags
// without a name give an empty name; tags above 70 "unknown tag <n>".
void armAttributesText(const std::uint8_t *section, std::size_t size, bool bigEndian, QStringList &lines);

// The architecture the CPU architecture attribute names, refined to v7R or
// v7A by the profile attribute after it; ARMArchitectureUnknown when the
// section names none that maps to one.
ARMArchitecture armAttributesArchitecture(const std::uint8_t *section, std::size_t size, bool bigEndian);
