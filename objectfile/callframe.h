#pragma once

#include "support/datacursor.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class DwarfFile;

// How one register (or the CFA) is recovered in the caller's frame.
struct CallFrameRule
{
    enum Kind { Undef, Same, Offs, Reg, RegOffs, Arch };

    Kind kind = Same;
    std::int32_t reg = 0;
    std::int32_t offset = 0;

    void setUndefined() { kind = Undef; }
    void setSame() { kind = Same; }
    void setOffset(std::int32_t n) { kind = Offs; offset = n; }
    void setRegister(std::int32_t r) { kind = Reg; reg = r; }
    void setRegisterOffset(std::int32_t r, std::int32_t n) { kind = RegOffs; reg = r; offset = n; }
    void setCfaOffset(std::int32_t n) { kind = RegOffs; offset = n; }
    void setCfaRegister(std::int32_t r) { kind = RegOffs; reg = r; }
    // "undef", "offs(-8)", "regoffs(7, 16)", ... with a line end.
    std::string text() const;
};

using CallFrameRules = std::map<std::int32_t, CallFrameRule>;

// One frame description entry: the code it covers ([start, end], end
// inclusive), its CIE and the span of its instructions in the section.
struct FdeRecord
{
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint32_t cieOffset = 0;
    std::uint32_t instructionsStart = 0;
    std::uint32_t instructionsEnd = 0;
};

// What a common information entry (CIE) sets up for its FDEs.
struct CallFrameCie
{
    int version = 0;
    std::string augmentation;
    int addressSize = 0;
    int segmentSize = 0;
    std::uint64_t codeAlignment = 1;
    std::int64_t dataAlignment = 1;
    std::uint32_t returnRegister = 0;
    int lsdaEncoding = -1;
    int personalityEncoding = -1;
    int fdeEncoding = -1;
    std::uint64_t personality = 0;
    std::uint32_t instructionsStart = 0;
    std::uint32_t instructionsEnd = 0;
    bool valid = false;
};

// Reads a DW_EH_PE pointer at the cursor: every value format (absptr of the
// address size, uleb128, udata2/4/8, sleb128, sdata2/4/8). With `apply`, a
// pc-relative value gets `fieldAddress` added. 0 when the value does not fit
// (the cursor then fails). An omitted encoding (0xff) reads nothing.
std::uint64_t readEncoded(int encoding, DataCursor &cursor, int addressSize, std::uint64_t fieldAddress = 0,
                          bool apply = false);

// The call-frame information of ".debug_frame" or ".eh_frame": the FDEs by
// address, and the register rules in effect at a code address.
class CallFrameTable
{
public:
    explicit CallFrameTable(DwarfFile &owner, std::int32_t cfaKey = -1);

    // `sectionAddress` is where the section is linked (the reference of the
    // pc-relative pointers of ".eh_frame"); `lookupOffset` is taken off every
    // looked-up address (the image's load offset).
    // In a linked executable an FDE that starts at 0 describes code the
    // linker discarded and is dropped; in an object file 0 is the start of
    // its section (`zeroStartValid`).
    void parse(const std::uint8_t *data, std::uint32_t size, std::uint64_t sectionAddress, bool isEhFrame,
               std::uint64_t lookupOffset = 0, bool zeroStartValid = false);

    // Runs the CFA program of the FDE that covers the address; the rules at
    // the address are then in rules(). In max mode the largest CFA offset of
    // the whole FDE is computed instead.
    bool findPc(std::uint64_t address, bool maxMode = false);
    // The largest CFA offset of the function at the address; 0xffffffff when
    // no FDE covers it.
    std::uint32_t maxCfaOffset(std::uint64_t address);

    void dump(FILE *stream);
    void dumpRules(FILE *stream) const;
    void dumpInitialRules(FILE *stream) const;

    const CallFrameRules &rules() const { return m_rules; }
    const CallFrameRules &initialRules() const { return m_initialRules; }
    const CallFrameCie &currentCie() const { return m_cie; }
    const std::vector<FdeRecord> &fdes() const { return m_fdes; }
    bool hasData() const { return m_data != nullptr && m_size != 0; }
    std::int32_t cfaKey() const { return m_cfaKey; }

private:
    // One length-prefixed entry of the section: a CIE or an FDE.
    struct Entry
    {
        std::size_t start = 0;
        std::uint32_t length = 0;
        std::uint32_t idOffset = 0;
        std::uint32_t id = 0;
        std::uint64_t next = 0;
        DataCursor body; // the entry after its id
    };
    bool nextEntry(DataCursor &c, Entry &entry);
    bool isCieId(std::uint32_t id) const { return m_isEhFrame ? id == 0 : id == 0xffffffff; }
    std::uint64_t cieOffsetOf(const Entry &entry) const
    {
        return m_isEhFrame ? std::uint64_t(entry.idOffset) - entry.id : entry.id;
    }
    bool readCie(std::uint32_t offset, CallFrameCie &cie);
    const CallFrameCie *cieAt(std::uint32_t offset);
    bool readFdeHeader(DataCursor &c, std::uint32_t idOffset, const CallFrameCie &cie, std::uint64_t &start,
                       std::uint64_t &range);
    bool execute(DataCursor &c);
    bool advanceTo(std::uint64_t location);
    bool dumpInstruction(DataCursor &c, FILE *stream);
    CallFrameRule &cfaRule();
    int addressSize() const;

    DwarfFile &m_owner;
    const std::uint8_t *m_data = nullptr;
    std::uint32_t m_size = 0;
    CallFrameRules m_rules;
    CallFrameRules m_initialRules;
    std::vector<CallFrameRules> m_savedStates;
    std::uint64_t m_location = 0;
    std::uint64_t m_target = 0;
    CallFrameCie m_cie; // the CIE of the FDE being run or dumped
    std::int32_t m_cfaKey = -1;
    std::uint64_t m_sectionAddress = 0;
    std::uint64_t m_lookupOffset = 0;
    std::int32_t m_maxCfaOffset = 0;
    bool m_isEhFrame = false;
    std::vector<FdeRecord> m_fdes;
    std::unordered_map<std::uint32_t, CallFrameCie> m_cies;
};
