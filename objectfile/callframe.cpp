#include "objectfile/callframe.h"

#include "objectfile/dwarffile.h"
#include "objectfile/dwarfform.h"
#include "objectfile/ehframe.h"

#include <algorithm>

namespace {

enum : std::uint8_t {
    CFA_nop = 0x00, CFA_set_loc = 0x01, CFA_advance_loc1 = 0x02, CFA_advance_loc2 = 0x03, CFA_advance_loc4 = 0x04,
    CFA_offset_extended = 0x05, CFA_restore_extended = 0x06, CFA_undefined = 0x07, CFA_same_value = 0x08,
    CFA_register = 0x09, CFA_remember_state = 0x0a, CFA_restore_state = 0x0b, CFA_def_cfa = 0x0c,
    CFA_def_cfa_register = 0x0d, CFA_def_cfa_offset = 0x0e, CFA_def_cfa_expression = 0x0f,
    CFA_expression = 0x10, CFA_offset_extended_sf = 0x11, CFA_def_cfa_sf = 0x12, CFA_def_cfa_offset_sf = 0x13,
    CFA_val_offset = 0x14, CFA_val_offset_sf = 0x15, CFA_val_expression = 0x16, CFA_GNU_args_size = 0x2e,
    CFA_GNU_negative_offset_extended = 0x2f,
    CFA_advance_loc = 0x40, CFA_offset = 0x80, CFA_restore = 0xc0,
};

// Deep remember_state nesting is bounded so that a hostile program cannot
// make the stack grow without end.
constexpr std::size_t MaxSavedStates = 1024;

} // namespace

std::string CallFrameRule::text() const
{
    char buffer[64];
    switch (kind) {
    case Undef: return "undef\n";
    case Same: return "same\n";
    case Offs: std::snprintf(buffer, sizeof buffer, "offs(%d)\n", offset); return buffer;
    case Reg: std::snprintf(buffer, sizeof buffer, "reg(%d)\n", reg); return buffer;
    case RegOffs: std::snprintf(buffer, sizeof buffer, "regoffs(%d, %d)\n", reg, offset); return buffer;
    case Arch: return "arch\n";
    }
    return "undef\n";
}

std::uint64_t readEncoded(int encoding, DataCursor &c, int addressSize, std::uint64_t fieldAddress, bool apply)
{
    if (encoding < 0 || encoding == 0xff)
        return 0;
    std::uint64_t value = 0;
    switch (encoding & 0x0f) {
    case 0x00: value = c.unsignedValue(addressSize); break; // absptr
    case 0x01: value = readUleb128(c); break;
    case 0x02: value = c.u16(); break;
    case 0x03: value = c.u32(); break;
    case 0x04: value = c.u64(); break;
    case 0x09: value = std::uint64_t(readSleb128(c)); break;
    case 0x0a: value = std::uint64_t(std::int64_t(c.s16())); break;
    case 0x0b: value = std::uint64_t(std::int64_t(c.s32())); break;
    case 0x0c: value = std::uint64_t(c.s64()); break;
    default: c.fail(); return 0;
    }
    if (!c.ok())
        return 0;
    if (apply && (encoding & 0x70) == 0x10)
        value += fieldAddress;
    if (addressSize == 4)
        value &= 0xffffffffu;
    return value;
}

CallFrameTable::CallFrameTable(DwarfFile &owner, std::int32_t cfaKey) : m_owner(owner), m_cfaKey(cfaKey) {}

int CallFrameTable::addressSize() const
{
    return m_owner.is32Bit() ? 4 : 8;
}

bool CallFrameTable::readCie(std::uint32_t offset, CallFrameCie &cie)
{
    cie = CallFrameCie{};
    DataCursor c(m_data, m_size, m_owner.bigEndian() ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    if (!c.seek(offset))
        return false;
    const std::uint32_t length = c.u32();
    if (!c.ok() || length < 4 || length == 0xffffffff || !c.contains(c.offset(), length))
        return false;
    const std::uint32_t end = std::uint32_t(c.offset() + length);
    if (!isCieId(c.u32()))
        return false;
    cie.version = c.u8();
    const std::string_view augmentation = c.cString();
    cie.augmentation.assign(augmentation.data(), augmentation.size());
    cie.addressSize = addressSize();
    if (cie.version >= 4) {
        cie.addressSize = c.u8();
        cie.segmentSize = c.u8();
        if (cie.addressSize != 4 && cie.addressSize != 8)
            cie.addressSize = addressSize();
    }
    cie.codeAlignment = readUleb128(c);
    cie.dataAlignment = readSleb128(c);
    cie.returnRegister = cie.version == 1 ? c.u8() : std::uint32_t(readUleb128(c));
    std::size_t instructions = c.offset();
    if (!cie.augmentation.empty() && cie.augmentation[0] == 'z') {
        const std::uint64_t augmentationLength = readUleb128(c);
        instructions = c.offset() + augmentationLength;
        for (char letter : cie.augmentation) {
            if (letter == 'L') {
                cie.lsdaEncoding = c.u8();
            } else if (letter == 'R') {
                cie.fdeEncoding = c.u8();
            } else if (letter == 'P') {
                cie.personalityEncoding = c.u8();
                const std::uint64_t field = m_sectionAddress + c.offset();
                cie.personality = readEncoded(cie.personalityEncoding, c, cie.addressSize, field, true);
            }
        }
    } else if (!cie.augmentation.empty() && cie.augmentation != "eh") {
        // An augmentation without 'z' cannot be stepped over: its data has no length.
        m_owner.message("CIE at 0x%x: unsupported augmentation \"%s\"\n", offset, cie.augmentation.c_str());
        return false;
    } else if (cie.augmentation == "eh") {
        c.skip(std::uint64_t(cie.addressSize));
        instructions = c.offset();
    }
    if (!c.ok() || instructions > end)
        return false;
    cie.instructionsStart = std::uint32_t(instructions);
    cie.instructionsEnd = end;
    cie.valid = true;
    return true;
}

const CallFrameCie *CallFrameTable::cieAt(std::uint32_t offset)
{
    auto found = m_cies.find(offset);
    if (found == m_cies.end()) {
        CallFrameCie cie;
        readCie(offset, cie);
        found = m_cies.emplace(offset, cie).first;
    }
    return found->second.valid ? &found->second : nullptr;
}

bool CallFrameTable::readFdeHeader(DataCursor &c, std::uint32_t idOffset, const CallFrameCie &cie,
                                   std::uint64_t &start, std::uint64_t &range)
{
    (void)idOffset;
    if (m_isEhFrame) {
        const int encoding = cie.fdeEncoding < 0 ? 0 : cie.fdeEncoding;
        const std::uint64_t field = m_sectionAddress + c.offset();
        start = readEncoded(encoding, c, cie.addressSize, field, true);
        range = readEncoded(encoding & 0x0f, c, cie.addressSize);
    } else {
        start = c.unsignedValue(cie.addressSize);
        range = c.unsignedValue(cie.addressSize);
    }
    if (!cie.augmentation.empty() && cie.augmentation[0] == 'z')
        c.skip(readUleb128(c));
    return c.ok();
}

void CallFrameTable::parse(const std::uint8_t *data, std::uint32_t size, std::uint64_t sectionAddress,
                           bool isEhFrame, std::uint64_t lookupOffset, bool zeroStartValid)
{
    m_data = data;
    m_size = data ? size : 0;
    m_sectionAddress = sectionAddress;
    m_lookupOffset = lookupOffset;
    m_isEhFrame = isEhFrame;
    m_fdes.clear();
    m_cies.clear();
    DataCursor c(m_data, m_size, m_owner.bigEndian() ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    Entry entry;
    while (nextEntry(c, entry)) {
        if (isCieId(entry.id))
            continue;
        // Each FDE is read with its own CIE, wherever that lies.
        const std::uint64_t cieOffset = cieOffsetOf(entry);
        const CallFrameCie *cie = cieOffset < m_size ? cieAt(std::uint32_t(cieOffset)) : nullptr;
        DataCursor &body = entry.body;
        std::uint64_t start = 0;
        std::uint64_t range = 0;
        if (cie && readFdeHeader(body, entry.idOffset, *cie, start, range)) {
            m_owner.trace("initial_location: 0x%llx ", static_cast<unsigned long long>(start));
            m_owner.trace("address_range: 0x%llx\n", static_cast<unsigned long long>(range));
            m_owner.trace("cie_id: 0x%X\n", unsigned(cieOffset));
            if ((start != 0 || zeroStartValid) && range != 0)
                m_fdes.push_back(FdeRecord{start, start + range - 1, std::uint32_t(cieOffset),
                                           std::uint32_t(body.offset()), std::uint32_t(entry.next)});
        } else if (!cie) {
            m_owner.message("FDE at 0x%zx: no CIE at 0x%llx\n", entry.start,
                            static_cast<unsigned long long>(cieOffset));
        }
    }
    std::stable_sort(m_fdes.begin(), m_fdes.end(),
                     [](const FdeRecord &a, const FdeRecord &b) { return a.start < b.start; });
}

bool CallFrameTable::nextEntry(DataCursor &c, Entry &entry)
{
    while (c.ok() && c.remaining() >= 4) {
        entry.start = c.offset();
        entry.length = c.u32();
        if (entry.length == 0xffffffff) {
            m_owner.message("call-frame entry at 0x%zx: 64-bit format not supported\n", entry.start);
            return false;
        }
        entry.next = entry.start + 4 + std::uint64_t(entry.length);
        if (entry.next > m_size)
            return false;
        // An entry too short for its id is passed over.
        if (entry.length < 4) {
            c.seek(entry.next);
            continue;
        }
        entry.idOffset = std::uint32_t(c.offset());
        entry.id = c.u32();
        entry.body = c.subCursor(0, entry.next);
        entry.body.seek(c.offset());
        c.seek(entry.next);
        return true;
    }
    return false;
}

CallFrameRule &CallFrameTable::cfaRule()
{
    auto found = m_rules.find(m_cfaKey);
    if (found == m_rules.end())
        found = m_rules.emplace(m_cfaKey, CallFrameRule{}).first;
    return found->second;
}

bool CallFrameTable::advanceTo(std::uint64_t location)
{
    m_owner.trace("address range 0x%llx-0x%llx\n", static_cast<unsigned long long>(m_location),
                  static_cast<unsigned long long>(location));
    if (m_target >= m_location && m_target < location) {
        m_owner.trace("address 0x%X hit in range(0x%llx-0x%llx\n", unsigned(m_target),
                      static_cast<unsigned long long>(m_location), static_cast<unsigned long long>(location));
        return false;
    }
    m_location = location;
    return true;
}

bool CallFrameTable::execute(DataCursor &c)
{
    const std::uint8_t byte = c.u8();
    if (!c.ok())
        return false;
    const std::uint8_t high = byte & 0xc0;
    const std::uint8_t low = byte & 0x3f;
    const std::int64_t dataAlignment = m_cie.dataAlignment;
    const std::uint64_t codeAlignment = m_cie.codeAlignment;
    auto restore = [this](std::int32_t reg) {
        auto initial = m_initialRules.find(reg);
        if (initial == m_initialRules.end())
            initial = m_initialRules.emplace(reg, CallFrameRule{}).first;
        m_rules[reg] = initial->second;
    };
    if (high == CFA_advance_loc) {
        const std::uint64_t delta = low * codeAlignment;
        m_owner.trace("DW_CFA_advance_loc(%d) = 0x%x\n", int(delta), unsigned(m_location + delta));
        return advanceTo(m_location + delta);
    }
    if (high == CFA_offset) {
        const std::uint64_t offset = readUleb128(c);
        const std::int32_t scaled = std::int32_t(std::int64_t(offset) * dataAlignment);
        m_owner.trace("DW_CFA_offset(%d, %d, %d)\n", low, int(offset), scaled);
        m_rules[low].setOffset(scaled);
        return true;
    }
    if (high == CFA_restore) {
        m_owner.trace("DW_CFA_restore(%d)\n", low);
        restore(low);
        return true;
    }
    switch (byte) {
    case CFA_nop: m_owner.trace("DW_CFA_nop\n"); return true;
    case CFA_set_loc: {
        const std::uint64_t location = m_isEhFrame
            ? readEncoded(m_cie.fdeEncoding < 0 ? 0 : m_cie.fdeEncoding, c, m_cie.addressSize,
                          m_sectionAddress + c.offset(), true)
            : c.unsignedValue(m_cie.addressSize);
        m_owner.trace("DW_CFA_set_loc(%d)\n", int(location));
        return advanceTo(location);
    }
    case CFA_advance_loc1: {
        const std::uint64_t delta = c.u8();
        m_owner.trace("DW_CFA_advance_loc1(%d)\n", int(delta));
        return advanceTo(m_location + delta * codeAlignment);
    }
    case CFA_advance_loc2: {
        const std::uint64_t delta = c.u16();
        m_owner.trace("DW_CFA_advance_loc2(%d)\n", int(delta));
        return advanceTo(m_location + delta * codeAlignment);
    }
    case CFA_advance_loc4: {
        const std::uint64_t delta = c.u32();
        m_owner.trace("DW_CFA_advance_loc4(%d)\n", int(delta));
        return advanceTo(m_location + delta * codeAlignment);
    }
    case CFA_offset_extended:
    case CFA_offset_extended_sf:
    case CFA_GNU_negative_offset_extended: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        std::int64_t offset = byte == CFA_offset_extended_sf ? readSleb128(c) : std::int64_t(readUleb128(c));
        if (byte == CFA_GNU_negative_offset_extended)
            offset = -offset;
        m_owner.trace(byte == CFA_offset_extended_sf ? "DW_CFA_offset_extended_sf(%d, %d)\n"
                                                     : "DW_CFA_offset_extended(%d, %d)\n",
                      reg, int(offset));
        m_rules[reg].setOffset(std::int32_t(offset * dataAlignment));
        return true;
    }
    case CFA_restore_extended: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        m_owner.trace("DW_CFA_restore_extended(%d)\n", reg);
        restore(reg);
        return true;
    }
    case CFA_undefined: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        m_owner.trace("DW_CFA_undefined(%d)\n", reg);
        m_rules[reg].setUndefined();
        return true;
    }
    case CFA_same_value: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        m_owner.trace("DW_CFA_same_value(%d)\n", reg);
        m_rules[reg].setSame();
        return true;
    }
    case CFA_register: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        const std::int32_t reg2 = std::int32_t(readUleb128(c));
        m_owner.trace("DW_CFA_register(%d, %d)\n", reg, reg2);
        m_rules[reg].setRegister(reg2);
        return true;
    }
    case CFA_remember_state:
        m_owner.trace("DW_CFA_remember_state\n");
        if (m_savedStates.size() < MaxSavedStates)
            m_savedStates.push_back(m_rules);
        return true;
    case CFA_restore_state:
        m_owner.trace("DW_CFA_restore_state\n");
        if (!m_savedStates.empty()) {
            m_rules = std::move(m_savedStates.back());
            m_savedStates.pop_back();
        }
        return true;
    case CFA_def_cfa: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        const std::int32_t offset = std::int32_t(readUleb128(c));
        m_owner.trace("DW_CFA_def_cfa(%d, %d)\n", reg, offset);
        cfaRule().setRegisterOffset(reg, offset);
        return true;
    }
    case CFA_def_cfa_sf: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        const std::int32_t offset = std::int32_t(readSleb128(c) * dataAlignment);
        m_owner.trace("DW_CFA_def_cfa_sf(%d, %d)\n", reg, offset);
        cfaRule().setRegisterOffset(reg, offset);
        return true;
    }
    case CFA_def_cfa_register: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        m_owner.trace("DW_CFA_def_cfa_register(%d)\n", reg);
        cfaRule().setCfaRegister(reg);
        return true;
    }
    case CFA_def_cfa_offset: {
        const std::int32_t offset = std::int32_t(readUleb128(c));
        m_owner.trace("DW_CFA_def_cfa_offset(%d)\n", offset);
        cfaRule().setCfaOffset(offset);
        return true;
    }
    case CFA_def_cfa_offset_sf: {
        const std::int32_t offset = std::int32_t(readSleb128(c) * dataAlignment);
        m_owner.trace("DW_CFA_def_cfa_offset_sf(%d)\n", offset);
        cfaRule().setCfaOffset(offset);
        return true;
    }
    case CFA_val_offset:
    case CFA_val_offset_sf: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        const std::int64_t offset = byte == CFA_val_offset ? std::int64_t(readUleb128(c)) : readSleb128(c);
        m_owner.trace(byte == CFA_val_offset ? "DW_CFA_val_offset(%d, 0x%d)\n" : "DW_CFA_val_offset_sf(%d, %d)\n",
                      reg, int(offset));
        m_rules[reg].setRegisterOffset(m_cfaKey, std::int32_t(offset * dataAlignment));
        return false;
    }
    case CFA_def_cfa_expression: {
        const std::uint64_t length = readUleb128(c);
        c.skip(length);
        m_owner.message("DW_CFA_def_cfa_expression(%d)\n", int(length));
        return false;
    }
    case CFA_expression:
    case CFA_val_expression: {
        const std::int32_t reg = std::int32_t(readUleb128(c));
        const std::uint64_t length = readUleb128(c);
        c.skip(length);
        m_owner.message(byte == CFA_expression ? "DW_CFA_def_expression(%d, %d)\n" : "DW_CFA_val_expression(%d, %d)\n",
                        reg, int(length));
        return false;
    }
    case CFA_GNU_args_size:
        // Only the space of outgoing arguments: no rule changes.
        readUleb128(c);
        return true;
    default:
        m_owner.message("Unhandled DW_CFA opcode 0x%02x\n", byte);
        return false;
    }
}

bool CallFrameTable::findPc(std::uint64_t address, bool maxMode)
{
    if (m_fdes.empty())
        return false;
    m_owner.trace("find pc 0x%llx\n", static_cast<unsigned long long>(address));
    const std::uint64_t a = address - m_lookupOffset;
    auto found = std::upper_bound(m_fdes.begin(), m_fdes.end(), a,
                                  [](std::uint64_t value, const FdeRecord &r) { return value < r.start; });
    if (found == m_fdes.begin())
        return false;
    const FdeRecord fde = *(found - 1);
    if (a < fde.start || a > fde.end)
        return false;
    m_owner.trace("found fde: 0x%llx-0x%llx cie_id : 0x%x\n", static_cast<unsigned long long>(fde.start),
                  static_cast<unsigned long long>(fde.end), fde.cieOffset);
    const CallFrameCie *cie = cieAt(fde.cieOffset);
    if (!cie)
        return false;
    m_cie = *cie;
    m_location = fde.start;
    m_target = a;
    m_rules.clear();
    m_initialRules.clear();
    m_savedStates.clear(); // a look-up never sees the states another one saved
    if (maxMode)
        m_maxCfaOffset = 0;
    DataCursor whole(m_data, m_size, m_owner.bigEndian() ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    DataCursor initial = whole.subCursor(0, cie->instructionsEnd);
    initial.seek(cie->instructionsStart);
    // The CIE's instructions set the initial rules; a location change there
    // must not stop them.
    const std::uint64_t target = m_target;
    m_target = ~std::uint64_t(0);
    while (initial.ok() && !initial.atEnd())
        execute(initial);
    m_target = target;
    m_location = fde.start;
    m_initialRules = m_rules;
    m_savedStates.clear();
    DataCursor program = whole.subCursor(0, fde.instructionsEnd);
    program.seek(fde.instructionsStart);
    while (program.ok() && !program.atEnd()) {
        const bool goOn = execute(program);
        if (maxMode) {
            const std::int32_t offset = cfaRule().offset;
            m_maxCfaOffset = std::max(m_maxCfaOffset, offset);
        } else if (!goOn) {
            return true;
        }
    }
    if (maxMode)
        return true;
    const std::uint64_t end = fde.end + 1;
    m_owner.trace("address range 0x%llx-0x%llx\n", static_cast<unsigned long long>(m_location),
                  static_cast<unsigned long long>(end));
    if (m_target >= m_location && m_target < end)
        return true;
    m_location = end;
    return false;
}

std::uint32_t CallFrameTable::maxCfaOffset(std::uint64_t address)
{
    if (!findPc(address, true))
        return 0xffffffffu;
    return std::uint32_t(m_maxCfaOffset);
}

void CallFrameTable::dumpRules(FILE *stream) const
{
    std::fprintf(stream, "registers\n");
    for (const auto &[reg, rule] : m_rules)
        std::fprintf(stream, "r%d: %s", reg, rule.text().c_str());
}

void CallFrameTable::dumpInitialRules(FILE *stream) const
{
    std::fprintf(stream, "initial registers\n");
    for (const auto &[reg, rule] : m_initialRules)
        std::fprintf(stream, "r%d: %s", reg, rule.text().c_str());
}

bool CallFrameTable::dumpInstruction(DataCursor &c, FILE *stream)
{
    const std::uint8_t byte = c.u8();
    if (!c.ok())
        return false;
    const std::uint8_t high = byte & 0xc0;
    const std::uint8_t low = byte & 0x3f;
    const long long data = m_cie.dataAlignment;
    const unsigned long long code = m_cie.codeAlignment;
    auto u = [&c]() { return static_cast<long long>(readUleb128(c)); };
    auto s = [&c]() { return static_cast<long long>(readSleb128(c)); };
    if (high == CFA_advance_loc) {
        std::fprintf(stream, "DW_CFA_advance_loc(%lld)\n", static_cast<long long>(low * code));
        return true;
    }
    if (high == CFA_offset) {
        const long long offset = u();
        std::fprintf(stream, "DW_CFA_offset(%d, %lld, %lld)\n", low, offset, offset * data);
        return true;
    }
    if (high == CFA_restore) {
        std::fprintf(stream, "DW_CFA_restore(%d)\n", low);
        return true;
    }
    switch (byte) {
    case CFA_nop: std::fprintf(stream, "DW_CFA_nop\n"); break;
    case CFA_set_loc:
        std::fprintf(stream, "DW_CFA_set_loc(%lld)\n",
                     static_cast<long long>(m_isEhFrame ? readEncoded(m_cie.fdeEncoding < 0 ? 0 : m_cie.fdeEncoding, c,
                                                                      m_cie.addressSize)
                                                        : c.unsignedValue(m_cie.addressSize)));
        break;
    case CFA_advance_loc1: std::fprintf(stream, "DW_CFA_advance_loc1(%lld)\n", static_cast<long long>(c.u8())); break;
    case CFA_advance_loc2: std::fprintf(stream, "DW_CFA_advance_loc2(%lld)\n", static_cast<long long>(c.u16())); break;
    case CFA_advance_loc4: std::fprintf(stream, "DW_CFA_advance_loc4(%lld)\n", static_cast<long long>(c.u32())); break;
    case CFA_offset_extended: {
        const long long reg = u();
        std::fprintf(stream, "DW_CFA_offset_extended(%lld, %lld)\n", reg, u() * data);
        break;
    }
    case CFA_restore_extended: std::fprintf(stream, "DW_CFA_restore_extended(%lld)\n", u()); break;
    case CFA_undefined: std::fprintf(stream, "DW_CFA_undefined(%lld)\n", u()); break;
    case CFA_same_value: std::fprintf(stream, "DW_CFA_same_value(%lld)\n", u()); break;
    case CFA_register: {
        const long long reg = u();
        std::fprintf(stream, "DW_CFA_register(%lld, %lld)\n", reg, u());
        break;
    }
    case CFA_remember_state: std::fprintf(stream, "DW_CFA_remember_state\n"); break;
    case CFA_restore_state: std::fprintf(stream, "DW_CFA_restore_state\n"); break;
    case CFA_def_cfa: {
        const long long reg = u();
        std::fprintf(stream, "DW_CFA_def_cfa(%lld, %lld)\n", reg, u());
        break;
    }
    case CFA_def_cfa_register: std::fprintf(stream, "DW_CFA_def_cfa_register(%lld)\n", u()); break;
    case CFA_def_cfa_offset: std::fprintf(stream, "DW_CFA_def_cfa_offset(%lld)\n", u()); break;
    case CFA_offset_extended_sf: {
        const long long reg = u();
        std::fprintf(stream, "DW_CFA_offset_extended_sf(%lld, %lld)\n", reg, s() * data);
        break;
    }
    case CFA_def_cfa_sf: {
        const long long reg = u();
        std::fprintf(stream, "DW_CFA_def_cfa_sf(%lld, %lld)\n", reg, s() * data);
        break;
    }
    case CFA_def_cfa_offset_sf: std::fprintf(stream, "DW_CFA_def_cfa_offset_sf(%lld)\n", s() * data); break;
    case CFA_val_offset: {
        const long long reg = u();
        std::fprintf(stream, "DW_CFA_val_offset (%lld, %lld)\n", reg, u() * data);
        break;
    }
    case CFA_def_cfa_expression:
        c.skip(readUleb128(c));
        std::fprintf(stream, "DW_CFA_def_cfa_expression - eek\n");
        break;
    case CFA_expression:
        u();
        c.skip(readUleb128(c));
        std::fprintf(stream, "DW_CFA_def_expression - eek\n");
        break;
    case CFA_val_expression:
        u();
        c.skip(readUleb128(c));
        std::fprintf(stream, "DW_CFA_val_expression - eek\n");
        break;
    case CFA_val_offset_sf:
        u();
        s();
        std::fprintf(stream, "DW_CFA_val_offset_sf - eek\n");
        break;
    default:
        std::fprintf(stream, "DW_CFI_??? %d\n", byte);
        return false;
    }
    return true;
}

void CallFrameTable::dump(FILE *stream)
{
    if (!hasData())
        return;
    m_rules.clear();
    m_initialRules.clear();
    DataCursor c(m_data, m_size, m_owner.bigEndian() ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    Entry entry;
    while (nextEntry(c, entry)) {
        const std::size_t entryStart = entry.start;
        const std::uint32_t idOffset = entry.idOffset;
        const std::uint32_t id = entry.id;
        std::fprintf(stream, "\noffset: 0x%llx ", static_cast<unsigned long long>(entryStart));
        std::fprintf(stream, "length: %lld ", static_cast<long long>(entry.length));
        std::fprintf(stream, "cie_id: 0x%llx ", static_cast<unsigned long long>(id));
        DataCursor &body = entry.body;
        if (!isCieId(id)) {
            const std::uint64_t cieOffset = cieOffsetOf(entry);
            if (m_isEhFrame)
                std::fprintf(stream, "cie_id: 0x%llx ", static_cast<unsigned long long>(cieOffset));
            std::fprintf(stream, "FDE\n");
            const CallFrameCie *cie = cieOffset < m_size ? cieAt(std::uint32_t(cieOffset)) : nullptr;
            std::uint64_t start = 0;
            std::uint64_t range = 0;
            if (cie) {
                m_cie = *cie;
                if (readFdeHeader(body, idOffset, *cie, start, range)) {
                    std::fprintf(stream, "initial_location: 0x%llx ", static_cast<unsigned long long>(start));
                    std::fprintf(stream, "address_range: 0x%llx\n", static_cast<unsigned long long>(range));
                    while (body.ok() && !body.atEnd())
                        if (!dumpInstruction(body, stream))
                            return;
                }
            }
        } else {
            CallFrameCie cie;
            if (readCie(std::uint32_t(entryStart), cie)) {
                m_cie = cie;
                std::fprintf(stream, "CIE\n");
                std::fprintf(stream, "version: %d\n", cie.version);
                std::fprintf(stream, "augmentation : %s\n", cie.augmentation.c_str());
                if (cie.version >= 4) {
                    std::fprintf(stream, "address size: %d\n", cie.addressSize);
                    std::fprintf(stream, "pointer size: %d\n", cie.segmentSize);
                }
                std::fprintf(stream, "code_alignment_factor: 0x%llX\n", static_cast<unsigned long long>(cie.codeAlignment));
                std::fprintf(stream, "data_alignment_factor: 0x%llX\n", static_cast<unsigned long long>(cie.dataAlignment));
                std::fprintf(stream, "return_address_register: %d\n\n", int(cie.returnRegister));
                if (cie.personalityEncoding >= 0) {
                    std::fprintf(stream, "PEncoding %s+%s\n", ehEncodingFormatName(cie.personalityEncoding),
                                 ehEncodingApplicationName(cie.personalityEncoding));
                    std::fprintf(stream, "Personality Function Address 0x%llX\n",
                                 static_cast<unsigned long long>(cie.personality));
                }
                if (cie.lsdaEncoding >= 0)
                    std::fprintf(stream, "LEncoding %s+%s\n", ehEncodingFormatName(cie.lsdaEncoding),
                                 ehEncodingApplicationName(cie.lsdaEncoding));
                if (cie.fdeEncoding >= 0)
                    std::fprintf(stream, "REncoding %s+%s\n", ehEncodingFormatName(cie.fdeEncoding),
                                 ehEncodingApplicationName(cie.fdeEncoding));
                DataCursor instructions = c.subCursor(0, cie.instructionsEnd);
                instructions.seek(cie.instructionsStart);
                while (instructions.ok() && !instructions.atEnd())
                    if (!dumpInstruction(instructions, stream))
                        return;
            }
        }
    }
}

// ---- DwarfFile: the two call-frame tables

void DwarfFile::readCallFrames(bool isExecutable)
{
    const DwarfSection &frame = section(DwarfSectionId::Frame);
    m_debugFrame.parse(frame.data, frame.size, m_loadOffset, false, m_loadOffset, !isExecutable);
    const DwarfSection &ehFrame = section(DwarfSectionId::EhFrame);
    m_ehFrame.parse(ehFrame.data, ehFrame.size, ehFrame.address, true, m_loadOffset, !isExecutable);
}
