#pragma once

#include "objectfile/objectfileinterface.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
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

// One section line of "size -A" (System V form: name, size, address, both
// decimal) of a counted section; the address is missing when the line has
// none that reads as a number.
struct SizeSection
{
    QString name;
    SectionRole role = SectionRole::None;
    std::uint64_t size = 0;
    std::optional<std::uint64_t> address;
};

// The lines of counted sections, in the order size lists them.
std::vector<SizeSection> readSizeSections(const QStringList &lines);
// Sums the sizes of those sections by figure; sums stop at the largest
// 64-bit number.
SectionSizes sumSections(const std::vector<SizeSection> &sections);
SectionSizes readSizeOutput(const QStringList &lines);

// One symbol from a line of "nm --format=posix --print-size --demangle"
// (name, type letter, value, size), or null for a line that does not fit
// or whose letter names no symbol kept (undefined and weak ones).
std::unique_ptr<SymbolInformation> readNmLine(const QString &line);
std::vector<std::unique_ptr<SymbolInformation>> readNmOutput(const QStringList &lines);
