/*
 * Turns the input into segments or symbols with the reader its first byte selects, and passes what
 * was accepted on to writeScript, which generates a linker script in memory and compares its brace
 * counts. Refusing input is a valid result, but the segment readers and the script writer must
 * then give an error text. A broken rule aborts.
 */
#include "fuzz/mkldfuzz.h"

#include "project/memorymap.h"
#include "projectsystems/gcc/mkld/linkerscriptgenerator.h"
#include "settings/macros/macrotable.h"
#include "support/hexception.h"

#include <cstdlib>
#include <iterator>

namespace {

// A function and not assert, so that arguments with side effects, such as the readSegmentList call
// in readSymbols, run in every build.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

void writeScript(const MkldOptions &options, const QList<MkldSegment> &segments)
{
    QByteArray script;
    QString error;
    if (!linkerScriptText(options, segments, script, error)) {
        check(!error.isEmpty());
        return;
    }
    check(script.count('{') == script.count('}'));
}

void readSegments(const QByteArray &input)
{
    QList<MkldSegment> segments;
    QString error;
    if (!readSegmentList(QString::fromUtf8(input), segments, error)) {
        check(!error.isEmpty());
        return;
    }
    for (const MkldSegment &segment : segments)
        check(segment.size > 0 && !segment.name.isEmpty());
    MkldOptions options;
    options.checkSegmentOverflow = true;
    writeScript(options, segments);
}

void readSymbols(const QByteArray &input)
{
    QList<MkldSegment> segments;
    QString error;
    // This list is fixed, so a refusal here cannot be blamed on the input and aborts.
    check(readSegmentList(QStringLiteral("FLASH RX 0 0x1000;RAM RW 0x2000 0x100"), segments, error));
    MkldOptions options;
    options.symbols = QString::fromUtf8(input);
    writeScript(options, segments);
}

void readMemoryMap(const QByteArray &input)
{
    // The macro table is made once and shared by all inputs, while the map is new for each.
    static MacroTable macros;
    MemoryMap map(macros);
    try {
        if (!map.parse(input))
            return;
    } catch (const HException &) {
        return;
    }
    QList<MkldSegment> segments;
    QString error;
    if (!readMemoryMapSegments(map, segments, error)) {
        check(!error.isEmpty());
        return;
    }
    writeScript(MkldOptions(), segments);
}

using Reader = void (*)(const QByteArray &input);

// Add readers at the end only: corpus entries choose theirs by number.
const Reader readers[] = {readSegments, readSymbols, readMemoryMap};

} // namespace

int fuzzMkld(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // A first byte of 7 gives 7 % 3 = 1, readSymbols. With a fourth reader it would give 3, while
    // bytes 0 to 2 keep their reader.
    const Reader reader = readers[data[0] % std::size(readers)];
    reader(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    return 0;
}
