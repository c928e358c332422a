#pragma once

#include "objectfile/objectfileinterface.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// Readers of the text that the binutils size and nm programs print. Pure
// functions, so the object-file view and the fuzzer share them.

// The three figures of a program, in bytes.
struct SectionSizes
{
    std::uint64_t code = 0;
    std::uint64_t data = 0;
    std::uint64_t readOnly = 0;

    bool operator==(const SectionSizes &) const = default;
};

// Which figure a section counts towards, by its name; None for sections
// that take no room in the loaded program (debug information, comments).
enum class SectionRole { None, Code, Data, ReadOnly };
SectionRole sectionRole(QStringView name);

// Sums the section lines of "size -A" (System V form: name, size, address).
// Lines that are no section line of a counted section add nothing; sums stop
// at the largest 64-bit number.
SectionSizes readSizeOutput(const QStringList &lines);

// One symbol from a line of "nm --format=posix --print-size --demangle"
// (name, type letter, value, size), or null for a line that does not fit
// or whose letter names no symbol kept (undefined and weak ones).
std::unique_ptr<SymbolInformation> readNmLine(const QString &line);
std::vector<std::unique_ptr<SymbolInformation>> readNmOutput(const QStringList &lines);
