#include "converter/foreignxml.h"

#include "support/hexception.h"
#include "support/inputfile.h"

#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

namespace {

[[noreturn]] void refuse(const QString &name, const char *reason)
{
    throw HException(QString(name + QLatin1String(": ") + QLatin1String(reason)));
}

// The position just past `end` from `from` on; the end of the text when
// `end` does not follow.
qsizetype skipPast(const QByteArray &xml, qsizetype from, const char *end)
{
    const qsizetype at = xml.indexOf(end, from);
    return at < 0 ? xml.size() : at + qsizetype(qstrlen(end));
}

// Counts the attributes of every tag ('=' outside quotes up to the closing
// '>'), the elements, and the declarations ("<!" markup other than comments
// and CDATA), passing over comments, CDATA sections and processing
// instructions. One pass, linear in the text.
const char *markupExcess(const QByteArray &xml)
{
    qint64 nodes = 0;
    int declarations = 0;
    const qsizetype size = xml.size();
    qsizetype i = xml.indexOf('<');
    while (i >= 0 && i < size) {
        const QByteArrayView rest = QByteArrayView(xml).sliced(i);
        if (rest.startsWith("<!--")) {
            i = skipPast(xml, i + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = skipPast(xml, i + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = skipPast(xml, i + 2, "?>");
        } else if (rest.startsWith("<!")) {
            // A document type, or a declaration inside one: counted, and the
            // scan goes on inside it.
            if (++declarations > maximumForeignXmlDeclarations)
                return "too many declarations";
            i += 2;
        } else {
            int attributes = 0;
            char quote = 0;
            qsizetype j = i + 1;
            for (; j < size; ++j) {
                const char c = xml.at(j);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    ++attributes;
                } else if (c == '>') {
                    break;
                }
            }
            if (attributes > maximumForeignXmlAttributes)
                return "element with too many attributes";
            nodes += attributes + (rest.startsWith("</") ? 0 : 1);
            if (nodes > maximumForeignXmlNodes)
                return "too many elements and attributes";
            i = j + 1;
        }
        if (i < size)
            i = xml.indexOf('<', i);
    }
    return nullptr;
}

bool isNestedDeeperThan(const QByteArray &xml, int limit)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

const char *foreignXmlExcess(const QByteArray &xml)
{
    // The plain count first: the streaming reader itself is slow on what it
    // refuses.
    if (const char *excess = markupExcess(xml))
        return excess;
    if (isNestedDeeperThan(xml, maximumForeignXmlDepth))
        return "elements nested too deeply";
    return nullptr;
}

QByteArray readForeignXmlBytes(QIODevice &device, const QString &name, QByteArray buffer)
{
    QByteArray bytes;
    QString reason;
    if (!readBoundedInput(device, maximumForeignXmlSize, bytes, reason, std::move(buffer)))
        throw HException(QString(name + QLatin1String(": ") + reason));
    return bytes;
}

void checkForeignXmlLimits(const QByteArray &xml, const QString &name)
{
    if (const char *excess = foreignXmlExcess(xml))
        refuse(name, excess);
}
