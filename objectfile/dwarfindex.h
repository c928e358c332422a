#pragma once

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <vector>

class DwarfFile;

// One address range of a compilation unit: [address, address + length).
struct DwarfAddressRange
{
    std::uint32_t unitOffset = 0;
    std::uint64_t address = 0;
    std::uint64_t length = 0;
};

// One name of a name table; entryOffset is relative to the unit.
struct DwarfNameEntry
{
    QString name;
    std::uint32_t unitOffset = 0;
    std::uint32_t entryOffset = 0;
};

using DwarfAddressRangeList = std::vector<DwarfAddressRange>;
using DwarfNameList = std::vector<DwarfNameEntry>;

// .debug_aranges: appends every range and sorts the list by address.
void parseAddressRanges(DwarfAddressRangeList &list, bool scaleLengths, const std::uint8_t *data,
                        std::uint32_t size, const DwarfFile &file);
void addAddressRange(DwarfAddressRangeList &list, std::uint32_t unitOffset, std::uint64_t address,
                     std::uint64_t length);
void sortAddressRanges(DwarfAddressRangeList &list);
const DwarfAddressRange *findAddressRange(const DwarfAddressRangeList &list, std::uint64_t address);
void printAddressRange(const DwarfAddressRange &record, QTextStream &stream);
void printAddressRanges(const DwarfAddressRangeList &list, QTextStream &stream);

// .debug_pubnames and .debug_pubtypes: appends every name (unsorted).
void parseNameTable(DwarfNameList &list, const std::uint8_t *data, std::uint32_t size, const DwarfFile &file);
void addName(DwarfNameList &list, const QString &name, std::uint32_t unitOffset, std::uint32_t entryOffset);
// By name, equal names by unit offset.
void sortNameTable(DwarfNameList &list);
const DwarfNameEntry *findNameEntry(const DwarfNameList &list, const QString &name);
void printNameEntry(const DwarfNameEntry &record, QTextStream &stream);
void printNameTable(const DwarfNameList &list, QTextStream &stream);
