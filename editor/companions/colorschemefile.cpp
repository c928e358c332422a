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

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

#include <algorithm>

namespace {

const QString schemeFileType = QStringLiteral("Studio_Color_Scheme_File");

// "hidden" and "fallback": absent, empty or "0" clear the flag.
bool flagAttributeSet(const QDomElement &element, const QString &name)
{
    const QString value = element.attribute(name);
    return !value.isEmpty() && value != u'0';
}

void readSchemeColor(const QDomElement &element, ColorScheme &scheme)
{
    const int style = styleForKey(element.attribute(QStringLiteral("name")).toUtf8());
    if (style < 0)
        return; // a key of another version: skipped
    ColorSchemeEntry &entry = scheme.entries[std::size_t(style)];
    // QColor's parser; an absent or unparsable value is Automatic.
    entry.color = QColor::fromString(element.attribute(QStringLiteral("color")));
    entry.backgroundColor = QColor::fromString(element.attribute(QStringLiteral("background-color")));
    // Effects are only added: a derived scheme keeps its parent's.
    static const std::pair<const char *, quint32> effectAttributes[] = {
        {"bold", ColorSchemeEntry::Bold}, {"italic", ColorSchemeEntry::Italic}, {"underline", ColorSchemeEntry::Underline}};
    for (const auto &[name, bit] : effectAttributes) {
        if (element.attribute(QLatin1String(name)) == u'1')
            entry.effects |= bit;
    }
}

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
    QDomDocument document;
    try {
        readXmlDocument(document, fileName, schemeFileType);
    } catch (const HException &e) {
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "error: %s", e.what());
        return false;
    }
    const QDomNodeList schemeElements = document.elementsByTagName(QStringLiteral("scheme"));
    for (int i = 0; i < schemeElements.size(); ++i) {
        const QDomElement element = schemeElements.at(i).toElement();
        ColorScheme scheme;
        const QString inherits = element.attribute(QStringLiteral("inherits"));
        // Looked up now: built-ins, schemes read before and earlier schemes
        // of this file. Copying a found parent involves no recursion.
        if (!inherits.isEmpty() && !findScheme(inherits, scheme) && (logMask & LogErrors))
            logMessage("error", LogNewline, "could not find inherited color scheme %s", inherits.toUtf8().constData());
        scheme.name = element.attribute(QStringLiteral("name"));
        scheme.inherits = inherits;
        scheme.flags = 0;
        if (flagAttributeSet(element, QStringLiteral("hidden")))
            scheme.flags |= ColorScheme::Hidden;
        if (flagAttributeSet(element, QStringLiteral("fallback")))
            scheme.flags |= ColorScheme::Fallback;
        const QDomNodeList colorElements = element.elementsByTagName(QStringLiteral("scheme-color"));
        for (int j = 0; j < colorElements.size(); ++j)
            readSchemeColor(colorElements.at(j).toElement(), scheme);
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
