#include "projectsystems/arm/armattributes.h"

#include "support/datacursor.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Offsets in the section: the format version byte, then the first
// subsection's length (counting itself), its vendor name "aeabi" with the
// terminator, and its attributes.
constexpr std::size_t attributesLengthOffset = 1;
constexpr std::size_t attributesStartOffset = 11;
// The subsection's own header: the length field and the vendor name.
constexpr std::uint32_t attributesHeaderSize = 10;
// A section or symbol group's size counts its tag byte and size field.
constexpr std::uint32_t attributesGroupHeaderSize = 5;
// The numbers of this section's attributes take at most four LEB128 bytes.
constexpr int attributesNumberBytes = 4;

enum AttributeTag : int {
    TagFile = 1,
    TagSection = 2,
    TagSymbol = 3,
    TagCpuArch = 6,
    TagCpuArchProfile = 7,
    TagFpArch = 10,
    TagAdvancedSimdArch = 12,
    TagMveArch = 48,
};
constexpr int lastNamedAttributeTag = 70;

bool isStringAttribute(int tag)
{
    return tag == 4 || tag == 5 || tag == 32 || tag == 65 || tag == 67;
}

struct BuildAttribute
{
    enum class Kind { FileGroup, SkippedGroup, Text, Number };
    int tag = 0;
    Kind kind = Kind::Number;
    std::uint64_t value = 0; // the number, or the group's size
    std::string_view text;
};

// Calls `visit` with every attribute of the first subsection, in order, up
// to the first one that does not fit.
template<typename Visit>
void walkBuildAttributes(const std::uint8_t *section, std::size_t size, bool bigEndian, Visit &&visit)
{
    DataCursor cursor(section, size, bigEndian ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    cursor.skip(attributesLengthOffset);
    const std::uint32_t length = cursor.u32();
    if (!cursor.ok() || length < attributesHeaderSize)
        return;
    // The subsection ends where its length says or where the section does.
    const std::uint64_t end = std::min<std::uint64_t>(attributesLengthOffset + std::uint64_t(length), size);
    if (end <= attributesStartOffset)
        return;
    DataCursor attributes = cursor.subCursor(attributesStartOffset, end - attributesStartOffset);
    while (!attributes.atEnd()) {
        BuildAttribute attribute;
        attribute.tag = attributes.u8();
        if (attribute.tag == TagFile) {
            // The file group's attributes follow and are read like any others.
            attribute.kind = BuildAttribute::Kind::FileGroup;
            attribute.value = attributes.u32();
        } else if (attribute.tag == TagSection || attribute.tag == TagSymbol) {
            attribute.kind = BuildAttribute::Kind::SkippedGroup;
            attribute.value = attributes.u32();
            // A group must hold its own header and end inside the subsection.
            if (!attributes.ok() || attribute.value < attributesGroupHeaderSize
                || !attributes.skip(attribute.value - attributesGroupHeaderSize))
                return;
        } else if (isStringAttribute(attribute.tag)) {
            attribute.kind = BuildAttribute::Kind::Text;
            attribute.text = attributes.cString();
        } else {
            attribute.value = attributes.uleb128(attributesNumberBytes);
        }
        if (!attributes.ok())
            return;
        visit(attribute);
    }
}

// Names indexed by tag number; numbers without a name are empty.
const std::array<const char *, lastNamedAttributeTag + 1> attributeTagNames = [] {
    std::array<const char *, lastNamedAttributeTag + 1> names{};
    names.fill("");
    const std::pair<int, const char *> named[] = {
        {1, "Tag_File"},
        {2, "Tag_Section"},
        {3, "Tag_Symbol"},
        {4, "Tag_CPU_raw_name"},
        {5, "Tag_CPU_name"},
        {6, "Tag_CPU_arch"},
        {7, "Tag_CPU_arch_profile"},
        {8, "Tag_ARM_ISA_use"},
        {9, "Tag_THUMB_ISA_use"},
        {10, "Tag_FP_arch"},
        {11, "Tag_WMMX_arch"},
        {12, "Tag_Advanced_SIMD_arch"},
        {13, "Tag_PCS_config"},
        {14, "Tag_ABI_PCS_R9_use"},
        {15, "Tag_ABI_PCS_RW_data"},
        {16, "Tag_ABI_PCS_RO_data"},
        {17, "Tag_ABI_PCS_GOT_use"},
        {18, "Tag_ABI_PCS_wchar_t"},
        {19, "Tag_ABI_FP_rounding"},
        {20, "Tag_ABI_FP_denormal"},
        {21, "Tag_ABI_FP_exceptions"},
        {22, "Tag_ABI_FP_user_exceptions"},
        {23, "Tag_ABI_FP_number_model"},
        {24, "Tag_ABI_align_needed"},
        {25, "Tag_ABI_align8_preserved"},
        {26, "Tag_ABI_enum_size"},
        {27, "Tag_ABI_HardFP_use"},
        {28, "Tag_ABI_VFP_args"},
        {29, "Tag_ABI_WMMX_args"},
        {30, "Tag_ABI_optimization_goals"},
        {31, "Tag_ABI_FP_optimization_goals"},
        {32, "Tag_compatibility"},
        {34, "Tag_CPU_unaligned_access"},
        {36, "Tag_FP_HP_extension"},
        {38, "Tag_ABI_FP_16bit_format"},
        {42, "Tag_MPextension_use"},
        {44, "Tag_DIV_use"},
        {46, "Tag_DSP_extension"},
        {48, "Tag_MVE_arch"},
        {64, "Tag_nodefaults"},
        {65, "Tag_also_compatible_with"},
        {66, "Tag_T2EE_use"},
        {67, "Tag_conformance"},
        {68, "Tag_Virtualization_use"},
        {70, "Tag_MPExtension_use"},
    };
    for (const auto &[tag, name] : named)
        names[std::size_t(tag)] = name;
    return names;
}();

const char *const cpuArchitectureNames[] = {
    "Pre-v4",          "ARM v4",           "ARM v4T",           "ARM v5T",         "ARM v5TE",
    "ARM v5TEJ",       "ARM v6",           "ARM v6KZ",          "ARM v6T2",        "ARM v6K",
    "ARM v7",          "ARM v6-M",         "ARM v6S-M",         "ARM v7E-M",       "ARM v8-A",
    "ARM v8-R",        "ARM v8-M Baseline", "ARM v8-M Mainline", "ARM v8.1-A",      "ARM v8.2-A",
    "ARM v8.3-A",      "ARM v8.1-M Mainline", "V9",
};
const char *const fpArchitectureNames[] = {
    "No", "VFPv1", "VFPv2", "VFPv3", "VFPv3-D16", "VFPv4", "VFPv4-D16", "FP for ARMv8", "FPv5/FP-D16 for ARMv8",
};
const char *const simdArchitectureNames[] = {
    "No", "NEONv1", "NEONv1 with Fused-MAC", "NEON for ARMv8", "NEON for ARMv8.1",
};
const char *const mveArchitectureNames[] = {"No MVE", "MVE Integer only", "MVE Integer and FP"};

// The architecture of each CPU architecture value 0 to 21 (0: none).
const ARMArchitecture cpuArchitectures[] = {
    ARMArchitectureUnknown, ARMv4T,  ARMv4T,          ARMv5TE,          ARMv5TE, ARMv5TE, ARMv6,  ARMv6,
    ARMv6T2,                ARMv6,   ARMv7M,          ARMv6M,           ARMv6M,  ARMv7EM, ARMv8A, ARMv8R,
    ARMv8M_Baseline,        ARMv8M_Mainline, ARMv8A,  ARMv8A,           ARMv8A,  ARMv81M_Mainline,
};

template<std::size_t N>
QByteArray valueName(const char *const (&names)[N], std::uint64_t value, const char *unknown)
{
    if (value < N)
        return QByteArray(names[value]);
    return QByteArray(unknown) + ' ' + QByteArray::number(quint64(value));
}

QByteArray attributeValueText(const BuildAttribute &attribute)
{
    switch (attribute.kind) {
    case BuildAttribute::Kind::FileGroup:
        return QByteArray::number(quint64(attribute.value));
    case BuildAttribute::Kind::SkippedGroup:
        return QByteArrayLiteral("skipping...");
    case BuildAttribute::Kind::Text:
        return QByteArray(attribute.text.data(), qsizetype(attribute.text.size()));
    case BuildAttribute::Kind::Number:
        break;
    }
    switch (attribute.tag) {
    case TagCpuArch:
        return valueName(cpuArchitectureNames, attribute.value, "unknown arch");
    case TagCpuArchProfile: {
        // The profile letter; a value whose low byte is 0 names none.
        const char letter = char(attribute.value & 0xff);
        return letter ? QByteArray(1, letter) : QByteArray();
    }
    case TagFpArch:
        return valueName(fpArchitectureNames, attribute.value, "unknown fp arch");
    case TagAdvancedSimdArch:
        return valueName(simdArchitectureNames, attribute.value, "unknown simd arch");
    case TagMveArch:
        return valueName(mveArchitectureNames, attribute.value, "unknown mve arch");
    default:
        return QByteArray::number(quint64(attribute.value));
    }
}

QByteArray attributeLine(const BuildAttribute &attribute)
{
    QByteArray line = attribute.tag <= lastNamedAttributeTag
                          ? QByteArray(attributeTagNames[std::size_t(attribute.tag)])
                          : QByteArrayLiteral("unknown tag ") + QByteArray::number(attribute.tag);
    line += ' ';
    line += attributeValueText(attribute);
    return line;
}

} // namespace

void armAttributesText(const std::uint8_t *section, std::size_t size, bool bigEndian, QStringList &lines)
{
    walkBuildAttributes(section, size, bigEndian, [&lines](const BuildAttribute &attribute) {
        // Strings in the section are 8-bit text; every byte stays a character.
        lines.append(QString::fromLatin1(attributeLine(attribute)));
    });
}

ARMArchitecture armAttributesArchitecture(const std::uint8_t *section, std::size_t size, bool bigEndian)
{
    ARMArchitecture architecture = ARMArchitectureUnknown;
    walkBuildAttributes(section, size, bigEndian, [&architecture](const BuildAttribute &attribute) {
        if (attribute.kind != BuildAttribute::Kind::Number)
            return;
        if (attribute.tag == TagCpuArch) {
            // 0 and values past the table name nothing the system knows.
            if (attribute.value >= 1 && attribute.value < std::size(cpuArchitectures))
                architecture = cpuArchitectures[attribute.value];
        } else if (attribute.tag == TagCpuArchProfile && architecture == ARMv7M) {
            // "ARM v7" without a profile is taken as v7-M; R and A refine it.
            if (attribute.value == 'R')
                architecture = ARMv7R;
            else if (attribute.value == 'A')
                architecture = ARMv7A;
        }
    });
    return architecture;
}
