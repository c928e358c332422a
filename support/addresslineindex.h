#pragma once

#include <QStringList>

#include <cstdint>
#include <vector>

// Maps between the lines of a listing (disassembly, mixed source) and the
// target address spans they show. Fill with add(), sort() once, then ask.
class AddressLineIndex
{
public:
    // The listing's lines; filled and read by the owner.
    QStringList texts;

    void add(int line, uint64_t address, uint32_t length);
    void sort();
    // The line of the entry that starts exactly at the address (entries of
    // length 0 are never found by address; of several, the first added).
    bool lineOfAddress(uint64_t address, int *line) const;
    // The line of the entry whose span holds the address (its start at most
    // the address, the address below start + length): the nearest such
    // start below it, or else the span reaching furthest that holds it.
    bool lineContaining(uint64_t address, int *line) const;
    // The start address and length of an entry of the line.
    bool addressOfLine(int line, uint64_t *address, uint32_t *length) const;
    void clear();
    bool isEmpty() const { return byAddress.empty(); }

private:
    struct Entry
    {
        uint64_t address;
        uint32_t length;
        int line;
    };

    std::vector<Entry> byAddress;
    std::vector<Entry> byLine;
    // By position in byAddress, the position up to it of the entry whose
    // span ends furthest (made by sort()).
    std::vector<size_t> furthest;
};
