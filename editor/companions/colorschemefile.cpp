// Colour-scheme files: XML documents of type "Studio_Color_Scheme_File" that
// hold any number of schemes, each one a "scheme" element with a
// "scheme-color" element per style it sets. A scheme may name a parent
// ("inherits") whose entries it starts from.

#include "editor/companions/colorschemekeys.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/xmltidy.h"

#include "support/atomicfile.h"
#include "support/diagnosticlog.h"
#include "support/domreader.h"
#include "support/hexception.h"
#include "support/inputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

const QString schemeFileType = QStringLiteral("Studio_Color_Scheme_File");

// The attributes of one "scheme-color" element, as read.
struct ColorRecord
{
    QString name;
    QString color;
    QString backgroundColor;
    quint32 effects = 0;
};

// One "scheme" element: its attributes and the range of the colour
// elements inside it (its descendants follow it in document order, so they
// are the ones read between its start and its end).
struct SchemeRecord
{
    QString name;
    QString inherits;
    quint32 flags = 0;
    qsizetype firstColor = 0;
    qsizetype endColor = 0;
};

// "hidden" and "fallback": absent, empty or "0" clear the flag.
bool flagAttributeSet(const QXmlStreamAttributes &attributes, const QString &name)
{
    const QStringView value = attributes.value(name);
    return !value.isEmpty() && value != u"0";
}

ColorRecord readColorRecord(const QXmlStreamAttributes &attributes)
{
    ColorRecord record;
    record.name = attributes.value(QStringLiteral("name")).toString();
    record.color = attributes.value(QStringLiteral("color")).toString();
    record.backgroundColor = attributes.value(QStringLiteral("background-color")).toString();
    static const std::pair<const char *, quint32> effectAttributes[] = {
        {"bold", ColorSchemeEntry::Bold}, {"italic", ColorSchemeEntry::Italic}, {"underline", ColorSchemeEntry::Underline}};
    for (const auto &[name, bit] : effectAttributes) {
        if (attributes.value(QLatin1String(name)) == u"1")
            record.effects |= bit;
    }
    return record;
}

void applySchemeColor(const ColorRecord &record, ColorScheme &scheme)
{
    const int style = styleForKey(record.name.toUtf8());
    if (style < 0)
        return; // a key of another version: skipped
    ColorSchemeEntry &entry = scheme.entries[std::size_t(style)];
    // QColor's parser; an absent or unparsable value is Automatic.
    entry.color = QColor::fromString(record.color);
    entry.backgroundColor = QColor::fromString(record.backgroundColor);
    // Effects are only added: a derived scheme keeps its parent's.
    entry.effects |= record.effects;
}

// The schemes and colours of a scheme file, read in one pass over its
// elements with the open ones on an explicit stack (no tree is built, so
// deep nesting costs no more than its length), nesting held to
// maximumDepth. Throws HException with the messages of readXmlDocument.
class SchemeFileReader
{
public:
    static constexpr int maximumDepth = maximumXmlDepth;

    void read(const QString &fileName)
    {
        // Through the input gate: a scheme file may be a pipe or a device.
        QByteArray bytes;
        const QString refused = readRegularFile(fileName, bytes);
        if (!refused.isEmpty())
            throw HException(cannotReadMessage(fileName, refused));
        QXmlStreamReader reader(bytes);
        reader.setNamespaceProcessing(false);
        QString documentType;
        bool started = false;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                // The stream reader takes a declaration anywhere; it belongs
                // before the first element, once (as the DOM reader insists).
                if (!documentType.isNull() || !m_open.empty() || !m_schemes.empty() || !m_colors.empty()
                    || started)
                    reader.raiseError(QStringLiteral("a document type declaration after the document's start"));
                else
                    documentType = reader.dtdName().toString();
                break;
            case QXmlStreamReader::StartElement:
                started = true;
                if (m_open.size() >= std::size_t(maximumDepth))
                    reader.raiseError(xmlNestingMessage());
                else
                    startElement(reader);
                break;
            case QXmlStreamReader::EndElement:
                endElement();
                break;
            default:
                break;
            }
        }
        if (reader.hasError())
            throw HException(QStringLiteral("%1: %2 line: %3 column: %4")
                                 .arg(fileName, reader.errorString())
                                 .arg(reader.lineNumber())
                                 .arg(reader.columnNumber()));
        if (documentType != schemeFileType)
            throw HException(
                QStringLiteral("Cannot load %1.<p>The document is not of type %2.").arg(fileName, schemeFileType));
    }

    const std::vector<SchemeRecord> &schemes() const { return m_schemes; }
    const std::vector<ColorRecord> &colors() const { return m_colors; }

private:
    void startElement(const QXmlStreamReader &reader)
    {
        const QStringView name = reader.qualifiedName();
        const QXmlStreamAttributes attributes = reader.attributes();
        qsizetype scheme = -1;
        if (name == u"scheme") {
            SchemeRecord record;
            record.name = attributes.value(QStringLiteral("name")).toString();
            record.inherits = attributes.value(QStringLiteral("inherits")).toString();
            if (flagAttributeSet(attributes, QStringLiteral("hidden")))
                record.flags |= ColorScheme::Hidden;
            if (flagAttributeSet(attributes, QStringLiteral("fallback")))
                record.flags |= ColorScheme::Fallback;
            record.firstColor = qsizetype(m_colors.size());
            scheme = qsizetype(m_schemes.size());
            m_schemes.push_back(std::move(record));
        } else if (name == u"scheme-color") {
            m_colors.push_back(readColorRecord(attributes));
        }
        m_open.push_back(scheme);
    }

    void endElement()
    {
        if (m_open.empty())
            return;
        if (m_open.back() >= 0)
            m_schemes[std::size_t(m_open.back())].endColor = qsizetype(m_colors.size());
        m_open.pop_back();
    }

    std::vector<SchemeRecord> m_schemes;
    std::vector<ColorRecord> m_colors;
    std::vector<qsizetype> m_open; // per open element: its scheme, or -1
};

QByteArray attributeValue(const QString &value)
{
    return xmlEscaped(value, true).toUtf8();
}

QByteArray attribute(const char *name, const QByteArray &value)
{
    return QByteArray(" ") + name + "=\"" + value + '"';
}

// A colour as written: six digits, its alpha dropped.
QByteArray colorAttribute(const char *name, const QColor &color)
{
    return attribute(name, color.name(QColor::HexRgb).toLatin1());
}

// The style line of entry s, or empty when it is not to be written. Under
// comparison with a parent, a line is written when the entry differs from
// the parent's (or every line is kept) and it then states both colours in
// full: the reader takes a colour left out as Automatic, so a line naming
// only what changed would lose the other colour. Effects are written only
// where the parent lacks them, since the reader adds them to the parent's.
QByteArray styleLine(int style, const ColorSchemeEntry &entry, const ColorSchemeEntry *parent, bool keepPlain)
{
    const quint32 newEffects = parent ? entry.effects & ~parent->effects : entry.effects;
    const bool differs = parent ? entry.color != parent->color || entry.backgroundColor != parent->backgroundColor ||
                                      newEffects != 0
                                : entry.color.isValid() || entry.backgroundColor.isValid() || entry.effects != 0;
    if (!differs && !keepPlain)
        return QByteArray();
    QByteArray attributes;
    if (entry.color.isValid())
        attributes += colorAttribute("color", entry.color);
    if (entry.backgroundColor.isValid())
        attributes += colorAttribute("background-color", entry.backgroundColor);
    if (newEffects & ColorSchemeEntry::Bold)
        attributes += attribute("bold", "1");
    if (newEffects & ColorSchemeEntry::Italic)
        attributes += attribute("italic", "1");
    if (newEffects & ColorSchemeEntry::Underline)
        attributes += attribute("underline", "1");
    return "    <scheme-color" + attribute("name", styleKeyName(style)) + attributes + " />";
}

QByteArray schemeText(const ColorScheme &scheme, const ColorScheme *parent, bool allEntries)
{
    const bool keepPlain = allEntries || scheme.name == QLatin1String("Default");
    QList<QByteArray> lines;
    for (int style = 0; style < ColorScheme::EntryCount; ++style) {
        const ColorSchemeEntry *parentEntry = parent ? &parent->entries[std::size_t(style)] : nullptr;
        const QByteArray line = styleLine(style, scheme.entries[std::size_t(style)], parentEntry, keepPlain);
        if (!line.isEmpty())
            lines.append(line);
    }
    std::sort(lines.begin(), lines.end()); // by byte value: a key before the longer keys it begins

    QByteArray text = "  <scheme" + attribute("name", attributeValue(scheme.name));
    if (!scheme.inherits.isEmpty())
        text += attribute("inherits", attributeValue(scheme.inherits));
    if (scheme.flags & ColorScheme::Hidden)
        text += attribute("hidden", "1");
    if (scheme.flags & ColorScheme::Fallback)
        text += attribute("fallback", "1");
    text += ">\n" + lines.join('\n') + "\n  </scheme>\n";
    return text;
}

} // namespace

bool ColorSchemes::readSchemeFile(const QString &fileName)
{
    SchemeFileReader reader;
    try {
        reader.read(fileName);
    } catch (const HException &e) {
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "error: %s", e.what());
        return false;
    }
    for (const SchemeRecord &record : reader.schemes()) {
        ColorScheme scheme;
        // Looked up now: built-ins, schemes read before and earlier schemes
        // of this file. Copying a found parent involves no recursion.
        if (!record.inherits.isEmpty() && !findScheme(record.inherits, scheme) && (logMask & LogErrors))
            logMessage("error", LogNewline, "could not find inherited color scheme %s",
                       record.inherits.toUtf8().constData());
        scheme.name = record.name;
        scheme.inherits = record.inherits;
        scheme.flags = record.flags;
        for (qsizetype j = record.firstColor; j < record.endColor; ++j)
            applySchemeColor(reader.colors()[std::size_t(j)], scheme);
        m_schemes.append(scheme);
    }
    return true;
}

bool ColorSchemes::writeSchemeFile(const QString &fileName, bool onlyDifferences, bool allEntries) const
{
    QByteArray text = "<!DOCTYPE " + schemeFileType.toLatin1() + ">\n<schemes>\n";
    for (const ColorScheme &scheme : m_schemes) {
        ColorScheme parent;
        const bool compared = onlyDifferences && findScheme(scheme.inherits, parent);
        text += schemeText(scheme, compared ? &parent : nullptr, allEntries);
    }
    text += "</schemes>\n";
    // Written beside the target and renamed over it: a failed write leaves
    // the old file whole.
    return writeFileAtomically(fileName, text);
}
