/*
 * Builds the text of a file disassembly together with an index from addresses to text lines.
 * Output of objdump goes line by line through rewriteObjdumpLine, and raw section data becomes
 * rows of hex and characters. Both append to the caller's text and index, so several sections can
 * follow one another. A line is always appended before it is indexed, since its number is taken
 * from the text's size.
 */
#include "debugwindows/model/filedisassemblytext.h"

#include "support/addresslineindex.h"

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Hex digits, not bytes: up to eight bytes fit before the instruction text is pushed to the right.
constexpr int byteFieldWidth = 16;

} // namespace

ObjdumpLine rewriteObjdumpLine(const QString &line)
{
    ObjdumpLine kept{line};
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // A label such as "08000100 <main>:" has no tab after its colon and is kept as it is.
    if (colon < 0 || colon + 1 >= line.size() || line.at(colon + 1) != QLatin1Char('\t'))
        return kept;
    qsizetype start = colon;
    while (start > 0 && isHexDigit(line.at(start - 1)))
        --start;
    // The digits must form a whole word: in "abc.c:" followed by a tab, the "c" before the colon
    // is a hex digit but follows a dot.
    if (start > 0 && !line.at(start - 1).isSpace())
        return kept;
    bool ok = false;
    const std::uint64_t address = line.mid(start, colon - start).toULongLong(&ok, 16);
    if (!ok)
        return kept;
    const qsizetype fieldStart = colon + 2;
    const qsizetype tab = line.indexOf(QLatin1Char('\t'), fieldStart);
    const qsizetype fieldEnd = tab < 0 ? line.size() : tab;
    QString bytes = line.mid(fieldStart, fieldEnd - fieldStart);
    bytes.remove(QLatin1Char(' '));
    bytes = bytes.toUpper();
    // "8000100:", tab, "b580", tab, "push" becomes four blanks, "B580", twelve blanks of padding,
    // one blank and "push", with length 2. The four leading blanks are what isInstructionLine
    // looks for.
    QString text = QStringLiteral("    ") + bytes;
    if (bytes.size() < byteFieldWidth)
        text += QString(byteFieldWidth - bytes.size(), QLatin1Char(' '));
    text += QLatin1Char(' ');
    if (tab >= 0)
        text += line.mid(tab + 1);
    return {text, true, address, std::uint32_t(bytes.size() / 2)};
}

QStringList objdumpFailureLines(const QString &program, int status, const QStringList &errors)
{
    // runProcess answers -1 only for a child it could not run (a stopped
    // token is the caller's to tell); any other status is the program's.
    QStringList lines{status == -1 ? QStringLiteral("error: cannot start '") + program + QLatin1Char('\'')
                                   : QStringLiteral("error: '%1' failed with status %2").arg(program).arg(status)};
    lines += errors;
    return lines;
}

void appendObjdumpLines(const QStringList &output, QStringList &text, AddressLineIndex &index)
{
    for (const QString &line : output) {
        const ObjdumpLine rewritten = rewriteObjdumpLine(line);
        text << rewritten.text;
        // The size after the append is the line's number counted from 1.
        if (rewritten.hasAddress)
            index.add(int(text.size()), rewritten.address, rewritten.length);
    }
}

void appendHexRows(std::uint64_t address, std::uint64_t declaredSize, QByteArrayView data, QStringList &text,
                   AddressLineIndex &index)
{
    // Only the bytes present are shown, however large the size claims.
    const std::uint64_t present = std::min<std::uint64_t>(declaredSize, std::uint64_t(data.size()));
    // With 18 bytes present there are two rows, the second with 2 bytes and 14 blank cells; with
    // none there is no row.
    for (std::uint64_t row = 0; row * 16 < present; ++row) {
        QString hex;
        QString characters;
        for (std::uint64_t k = 0; k < 16; ++k) {
            const std::uint64_t at = row * 16 + k;
            if (at < present) {
                const auto byte = std::uint8_t(data[qsizetype(at)]);
                hex += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
                characters += byte >= 0x20 && byte <= 0x7E ? QChar(QLatin1Char(char(byte))) : QLatin1Char('.');
            } else {
                // As wide as a blank and two digits, so the character column of a short last row
                // stays aligned.
                hex += QStringLiteral("   ");
                characters += QLatin1Char(' ');
            }
        }
        text << hex + QStringLiteral("  ") + characters;
        index.add(int(text.size()), std::uint32_t(address + row * 16), 2);
    }
    if (present < declaredSize)
        text << QStringLiteral("(section truncated)");
}
