#include "debugger/host/tools/hosttooloutput.h"

#include <limits>

namespace {

// Section names by figure; a trailing '*' matches any rest of the name.
const char *const codeSections[] = {".init", ".plt", ".plt.got", ".plt.sec", ".text", ".fini"};
const char *const dataSections[] = {".tdata", ".tbss", ".init_array", ".fini_array", ".dynamic",
                                    ".got",   ".got.plt", ".data",    ".bss"};
const char *const readOnlySections[] = {".interp", ".note.*", ".gnu.hash", ".dynsym", ".dynstr", ".gnu.version*",
                                        ".rela.*", ".rodata", ".eh_frame_hdr", ".eh_frame", ".gcc_except_table"};

template <std::size_t N>
bool listed(QStringView name, const char *const (&list)[N])
{
    for (const char *entry : list) {
        const QLatin1StringView pattern(entry);
        if (pattern.endsWith(QLatin1Char('*')) ? name.startsWith(pattern.chopped(1)) : name == pattern)
            return true;
    }
    return false;
}

// The unsigned number in `text` in the base, or false for anything else.
bool readUnsigned(QStringView text, int base, std::uint64_t &value)
{
    bool ok = false;
    value = text.toULongLong(&ok, base);
    return ok && !text.isEmpty() && text.front() != QLatin1Char('+') && text.front() != QLatin1Char('-');
}

void addSaturating(std::uint64_t &sum, std::uint64_t value)
{
    sum = value > std::numeric_limits<std::uint64_t>::max() - sum ? std::numeric_limits<std::uint64_t>::max()
                                                                   : sum + value;
}

struct LetterRule
{
    char letter;
    std::int32_t kind;
    const char *section;
    bool local;
};

const LetterRule letterRules[] = {
    {'A', SymbolKindOther, "", false},         {'B', SymbolKindData, ".bss", false},
    {'b', SymbolKindData, ".bss", true},       {'C', SymbolKindData, "COMMON", false},
    {'D', SymbolKindData, ".data", false},     {'d', SymbolKindData, ".data", true},
    {'G', SymbolKindData, ".sdata", false},    {'g', SymbolKindData, ".sdata", true},
    {'I', SymbolKindIndirect, "", false},      {'R', SymbolKindData, ".rodata", false},
    {'r', SymbolKindData, ".rodata", true},    {'n', SymbolKindData, ".rodata", true},
    {'S', SymbolKindData, ".sbss", false},     {'s', SymbolKindData, ".sbss", true},
    {'T', SymbolKindCode, ".text", false},     {'t', SymbolKindCode, ".text", true},
};

const LetterRule *ruleFor(QChar letter)
{
    for (const LetterRule &rule : letterRules) {
        if (letter == QLatin1Char(rule.letter))
            return &rule;
    }
    return nullptr;
}

// Where the name of an nm line ends: after the first ')' that follows a '('
// (a demangled function with its parameters), else at the first blank; -1
// when neither is there.
qsizetype nameEnd(const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const qsizetype close = line.indexOf(QLatin1Char(')'), open);
        return close < 0 ? -1 : close + 1;
    }
    return line.indexOf(QLatin1Char(' '));
}

} // namespace

SectionRole sectionRole(QStringView name)
{
    if (listed(name, codeSections))
        return SectionRole::Code;
    if (listed(name, dataSections))
        return SectionRole::Data;
    if (listed(name, readOnlySections))
        return SectionRole::ReadOnly;
    return SectionRole::None;
}

std::vector<SizeSection> readSizeSections(const QStringList &lines)
{
    std::vector<SizeSection> sections;
    for (const QString &raw : lines) {
        const QString line = raw.simplified();
        const qsizetype first = line.indexOf(QLatin1Char(' '));
        const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(' '), first + 1);
        if (second < 0)
            continue;
        SizeSection section;
        section.role = sectionRole(QStringView(line).left(first));
        if (section.role == SectionRole::None
            || !readUnsigned(QStringView(line).mid(first + 1, second - first - 1), 10, section.size))
            continue;
        section.name = line.left(first);
        std::uint64_t address = 0;
        if (readUnsigned(QStringView(line).mid(second + 1).split(QLatin1Char(' ')).front(), 10, address))
            section.address = address;
        sections.push_back(std::move(section));
    }
    return sections;
}

SectionSizes sumSections(const std::vector<SizeSection> &sections)
{
    SectionSizes sizes;
    for (const SizeSection &section : sections) {
        switch (section.role) {
        case SectionRole::Code:
            addSaturating(sizes.code, section.size);
            break;
        case SectionRole::Data:
            addSaturating(sizes.data, section.size);
            break;
        case SectionRole::ReadOnly:
            addSaturating(sizes.readOnly, section.size);
            break;
        case SectionRole::None:
            break;
        }
    }
    return sizes;
}

SectionSizes readSizeOutput(const QStringList &lines)
{
    return sumSections(readSizeSections(lines));
}

std::unique_ptr<SymbolInformation> readNmLine(const QString &line)
{
    const qsizetype end = nameEnd(line);
    if (end <= 0 || end + 3 > line.size() || line[end] != QLatin1Char(' ') || line[end + 2] != QLatin1Char(' '))
        return nullptr;
    const LetterRule *rule = ruleFor(line[end + 1]);
    if (!rule)
        return nullptr;
    const qsizetype valueStart = end + 3;
    const qsizetype valueEnd = line.indexOf(QLatin1Char(' '), valueStart);
    if (valueEnd < 0)
        return nullptr;
    std::uint64_t value = 0;
    if (!readUnsigned(QStringView(line).mid(valueStart, valueEnd - valueStart), 16, value))
        return nullptr;
    const QStringView sizeText = QStringView(line).mid(valueEnd + 1);
    std::uint64_t size = 0;
    if (!sizeText.isEmpty() && !readUnsigned(sizeText, 16, size))
        return nullptr;
    std::int32_t kind = rule->kind;
    if (kind == SymbolKindCode && sizeText.isEmpty())
        kind = SymbolKindOther;
    const auto size32 = std::uint32_t(std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
    return std::make_unique<SymbolInformation>(kind, line.left(end), value, size32, QString(),
                                               QLatin1String(rule->section), QString(), 0, rule->local, 0);
}

std::vector<std::unique_ptr<SymbolInformation>> readNmOutput(const QStringList &lines)
{
    std::vector<std::unique_ptr<SymbolInformation>> symbols;
    for (const QString &line : lines) {
        if (auto symbol = readNmLine(line))
            symbols.push_back(std::move(symbol));
    }
    return symbols;
}
