#include "fuzz/parsersfuzz.h"

#include "editor/parsers/codeeditmdparser.h"
#include "editor/parsers/codeeditparserregistrations.h"
#include "editor/parsers/codeeditqxdocparser.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "editor/parsers/disassemblycodeeditparser.h"
#include "editor/parsers/styledlinewriter.h"

#include <QString>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Start states the parsers write, and some they never do.
constexpr int startStates[] = {0, 1, 3, 4, 5, 34, 39, -1, 2, 7, 1000, -100000, 0x12, 0x25, 256, 6};

// The parsers no language registers, after the table's rows.
std::unique_ptr<CodeEditParser> makeParser(std::uint8_t choice)
{
    const auto &rows = codeEditParserRegistrations();
    const std::size_t index = choice % (rows.size() + 3);
    if (index < rows.size())
        return rows[index].factory();
    if (index == rows.size())
        return std::make_unique<CodeEditMDParser>();
    if (index == rows.size() + 1)
        return std::make_unique<CodeEditQxDocParser>();
    return std::make_unique<DisassemblyCodeEditParser>();
}

QString unitsAt(const std::uint8_t *data, std::size_t count)
{
    QString text;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// The styled line up to its terminator, at the length the writer reports
// (a U+FDD0 of the text itself makes any scan for the terminator
// ambiguous); aborts when it is not within the buffer or not a zero.
std::vector<ushort> styledUnits(const std::vector<ushort> &buffer, int length)
{
    if (length < 0 || std::size_t(length) >= buffer.size() || buffer[std::size_t(length)] != 0)
        std::abort();
    return std::vector<ushort>(buffer.begin(), buffer.begin() + length);
}

std::vector<ushort> colour(CodeEditParser &parser, const QString &line, int state, const QString &carried)
{
    // Exactly the capacity: under ASan a write past it is caught.
    std::vector<ushort> buffer(std::size_t(StyledLineWriter::capacityFor(int(line.size()))), 0x5A5A);
    CodeEditStyledText out(buffer.data(), int(buffer.size()));
    parser.state = state;
    parser.carriedText = carried;
    CodeEditFoldCounts counts{0, 0, 3};
    parser.parseLine(line.utf16(), out, counts);
    return styledUnits(buffer, out.length());
}

} // namespace

int fuzzParsers(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::unique_ptr<CodeEditParser> parser = makeParser(data[0]);
    const bool disassembly = dynamic_cast<const DisassemblyCodeEditParser *>(parser.get()) != nullptr;
    const int state = startStates[data[1] % std::size(startStates)];
    std::size_t at = 3;
    const std::size_t carriedUnits = std::min<std::size_t>(data[2] % 32, (size - at) / 2);
    const QString carried = unitsAt(data + at, carriedUnits);
    at += 2 * carriedUnits;
    const QString line = unitsAt(data + at, (size - at) / 2);

    const std::vector<ushort> first = colour(*parser, line, state, carried);
    if (!line.contains(QChar(char16_t(CodeEditStyledText::Marker)))) {
        QString characters;
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (first[i] == CodeEditStyledText::Marker)
                ++i;
            else
                characters.append(QChar(char16_t(first[i])));
        }
        // A disassembly separator line shows every '-' as an em dash.
        QString expected = line;
        if (disassembly && line.startsWith(QLatin1String("---")))
            expected.replace(QLatin1Char('-'), QChar(char16_t(DisassemblyCodeEditParser::emDash)));
        if (characters != expected)
            std::abort();
    }
    if (colour(*parser, line, state, carried) != first)
        std::abort();
    return 0;
}
