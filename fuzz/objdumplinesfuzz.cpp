/*
 * Rewrites the same text twice, as a whole through appendObjdumpLines and line by line through
 * rewriteObjdumpLine, and aborts where the two differ. Entries are looked up by line number before
 * the index is sorted and by address afterwards.
 */
#include "fuzz/objdumplinesfuzz.h"

#include "debugwindows/model/filedisassemblytext.h"
#include "support/addresslineindex.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdlib>

int fuzzObjdumpLines(const std::uint8_t *data, std::size_t size)
{
    // Latin-1 maps each byte to one character, so no input byte is replaced or merged in decoding.
    const QString input = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList output = input.split(QLatin1Char('\n'));
    QStringList text;
    AddressLineIndex index;
    appendObjdumpLines(output, text, index);
    // The sizes are compared first because the loop below indexes text with positions from output.
    if (text.size() != output.size())
        std::abort();
    for (qsizetype i = 0; i < output.size(); ++i) {
        const ObjdumpLine line = rewriteObjdumpLine(output.at(i));
        if (line.text != text.at(i))
            std::abort();
        if (!line.hasAddress) {
            if (line.text != output.at(i))
                std::abort();
            continue;
        }
        if (!line.text.startsWith(QLatin1String("    ")))
            std::abort();
        std::uint64_t address = 0;
        std::uint32_t length = 0;
        if (!index.addressOfLine(int(i + 1), &address, &length) || address != line.address
            || length != line.length)
            std::abort();
    }
    index.sort();
    for (qsizetype i = 0; i < output.size(); ++i) {
        // The wrap test below works on the unsigned sum: an address 2 below the top with a length
        // of 4 gives 2, which is less than the address, so the entry is skipped.
        const ObjdumpLine line = rewriteObjdumpLine(output.at(i));
        // An entry that would run past the top of the address space holds
        // no address the look-up can promise.
        if (!line.hasAddress || line.length == 0 || line.address + line.length < line.address)
            continue;
        int found = 0;
        if (!index.lineContaining(line.address, &found))
            std::abort();
    }
    return 0;
}
