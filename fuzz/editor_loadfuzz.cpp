#include "fuzz/editor_loadfuzz.h"

#include "editor/document/codeedittextcodecs.h"

#include <QBuffer>

#include <cstdlib>

namespace {

// The chosen codec names the first byte picks from ("" and "Default": none
// chosen, so the mark and the scan decide).
const char *const editorLoadCodecNames[] = {"", "Default", "UTF-8", "UTF-16LE", "UTF-16BE", "ISO-8859-1", "KOI8-R",
                                            "SHIFT_JIS"};

QByteArray writtenBack(const codeedittext::SplitText &split, const TextCodec &codec, int mark)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    codeedittext::TextWriter writer(buffer, codec, split.lineEnding == 3 ? 1 : split.lineEnding);
    if (!writer.writeMark(mark))
        std::abort();
    for (const QString &line : split.lines) {
        if (!writer.writeLine(line))
            std::abort();
    }
    return bytes;
}

} // namespace

int fuzzEditorLoad(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString codecName = QString::fromLatin1(editorLoadCodecNames[selector % std::size(editorLoadCodecNames)]);
    const bool autoDetect = selector & 0x80;
    int mark = -1;
    const TextCodec codec = codeedittext::detectCodec(codecName, mark, bytes, autoDetect, QStringLiteral("Default"));
    if (!codec.isValid() || mark < 0 || mark > 3)
        std::abort();
    const QString text = codec.decode(bytes);
    const codeedittext::SplitText split = codeedittext::splitLines(text);
    if (split.lines.isEmpty())
        std::abort();
    const QByteArray written = writtenBack(split, codec, mark);
    // Strict UTF-8 read as UTF-8 with one kind of line ending is the file
    // again (the mark is written as read; "UTF-8" drops only the first).
    if (codecName == QLatin1String("UTF-8") && codec.encoding() == QStringConverter::Utf8 && !split.inconsistent
        && codeedittext::isStrictUtf8(bytes) && written != bytes)
        std::abort();
    return 0;
}
