/*
 * Turns colour schemes into the stored list of strings and back, and keeps the registry that style
 * look-ups read. The path of the user's setting is updateFromSetting: split the value, decode it
 * over a base scheme, put the result in effect and write it back when items had to be filled in.
 * The base is taken from m_schemes, so setUp must have run before the first decode for missing
 * items to get built-in colours. A change of the scheme in effect goes through setCurrentScheme,
 * which moves the generation number that caches compare.
 */
#include "editor/companions/colorschemes.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/escapedlist.h"
#include "support/diagnosticlog.h"

#include <optional>

namespace {

const QString automaticColorText = QStringLiteral("Automatic");
const QString colorSchemeSettingKey = QStringLiteral("Text Editor/Color Scheme V4");

// The colours of one decoded item: a missing part reads as Automatic, so an
// item cut short keeps what it has.
QColor itemPartColor(const QStringList &parts, int index)
{
    return index < parts.size() ? colorFromString(parts.at(index)) : QColor();
}

// The list must not be empty, because the first part is read unchecked; decodeColorScheme takes
// items without parts from the base instead. "3,#ff0000,Automatic" gives bold and italic, opaque
// red and an invalid background.
ColorSchemeEntry decodeSchemeEntry(const QStringList &parts)
{
    ColorSchemeEntry entry;
    bool ok = false;
    const uint effects = parts.at(0).toUInt(&ok, 10);
    // 7 is all three effect bits together. A larger number is logged and a text that is no number
    // is passed over silently; in both cases the effects stay 0 and the colours are still read.
    if (ok && effects <= 7) {
        entry.effects = effects;
    } else if (ok && (logMask & LogErrors)) {
        logMessage("error", LogNewline, "ColorSchemes::decodeColorScheme - invalid effect %u", effects);
    }
    entry.color = itemPartColor(parts, 1);
    entry.backgroundColor = itemPartColor(parts, 2);
    return entry;
}

} // namespace

QString colorToString(const QColor &color)
{
    if (!color.isValid())
        return automaticColorText;
    const QRgb argb = color.rgba();
    // The zero padding keeps the length fixed, which colorFromString relies on to spot the form
    // with alpha. Opaque red is written "#ff0000", the same red with alpha 128 "#80ff0000".
    if (qAlpha(argb) == 255)
        return QStringLiteral("#%1").arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

QColor colorFromString(const QString &text)
{
    if (text == automaticColorText)
        return QColor();
    if (text.size() == 9 && text.startsWith(u'#')) {
        bool ok = false;
        const uint argb = QStringView(text).mid(1).toUInt(&ok, 16);
        // The fallback 0 is a valid colour, so such a text does not become Automatic.
        return QColor::fromRgba(ok ? argb : 0);
    }
    return QColor::fromString(text); // invalid, that is Automatic, when not a colour
}

ColorSchemes &ColorSchemes::instance()
{
    static ColorSchemes schemes;
    return schemes;
}

void ColorSchemes::setUp()
{
    static bool done = false;
    if (done)
        return;
    // addBuiltinSchemes appends, so a second run would list the built-in schemes twice.
    done = true;
    instance().addBuiltinSchemes();
}

void ColorSchemes::setCurrentScheme(const ColorScheme &scheme)
{
    m_current = scheme;
    // Counted even when the new scheme equals the old one.
    ++m_generation;
}

const ColorSchemeEntry &ColorSchemes::entry(int style) const
{
    // Static, because a reference to it is returned. The reference returned below points into
    // m_current and shows the new colours after the next change of scheme.
    static const ColorSchemeEntry automatic;
    if (style < 0 || style >= ColorScheme::EntryCount)
        return automatic;
    return m_current.entries[std::size_t(style)];
}

bool ColorSchemes::findScheme(const QString &name, ColorScheme &out) const
{
    if (name.isEmpty())
        return false;
    for (const ColorScheme &scheme : m_schemes) {
        if (scheme.name == name) {
            out = scheme;
            return true;
        }
    }
    return false;
}

ColorScheme ColorSchemes::baseScheme() const
{
    ColorScheme base;
    if (findScheme(m_selectedSchemeName, base))
        return base;
    // The Hidden flag is not looked at here, so a hidden scheme can still be the fallback.
    for (const ColorScheme &scheme : m_schemes) {
        if (scheme.flags & ColorScheme::Fallback)
            return scheme;
    }
    for (const ColorScheme &scheme : m_schemes) {
        if (!(scheme.flags & ColorScheme::Hidden))
            return scheme;
    }
    return ColorScheme();
}

ColorScheme ColorSchemes::decodeColorScheme(const QStringList &stored, bool &upgraded) const
{
    upgraded = false;
    if (stored.isEmpty()) {
        // Nothing was stored, so the whole base is taken, its name included, and the caller is
        // told to store it.
        upgraded = true;
        return baseScheme();
    }
    ColorScheme scheme;
    scheme.name = stored.at(0);
    // The base is needed only for missing items; made once, when first met.
    std::optional<ColorScheme> base;
    for (int style = 0; style < ColorScheme::EntryCount; ++style) {
        // Item 0 is the name, so style 73 is read from item 74. In a list of 40 strings, styles 0
        // to 38 have items and 39 to 73 read as empty.
        const QString item = style + 1 < stored.size() ? stored.at(style + 1) : QString();
        const QStringList parts = item.split(u',', Qt::SkipEmptyParts);
        ColorSchemeEntry &entry = scheme.entries[std::size_t(style)];
        if (parts.isEmpty()) {
            if (!base)
                base = baseScheme();
            entry = base->entries[std::size_t(style)];
            upgraded = true;
        } else {
            entry = decodeSchemeEntry(parts);
        }
    }
    return scheme;
}

QStringList ColorSchemes::encodeColorScheme(const ColorScheme &scheme)
{
    QStringList stored;
    stored.reserve(1 + ColorScheme::EntryCount);
    stored.append(scheme.name);
    for (const ColorSchemeEntry &entry : scheme.entries) {
        // Decoding goes by position, so the order of the parts and of the items is fixed. A
        // default entry becomes "0,Automatic,Automatic".
        stored.append(QStringLiteral("%1,%2,%3")
                          .arg(entry.effects)
                          .arg(colorToString(entry.color), colorToString(entry.backgroundColor)));
    }
    return stored;
}

bool ColorSchemes::isFurnitureStyle(int style)
{
    // The bounds are inclusive: 28 and 33 are furniture, 29 to 32 are text.
    return (style >= 17 && style <= 28) || (style >= 33 && style <= 58) || (style >= 62 && style <= 65) ||
           style == 72;
}

QStringList ColorSchemes::storedList(const PropertyValue *value)
{
    // Empty items keep their places: an empty item is a missing entry.
    const QString text = value ? value->propertyValue() : QString();
    return text.isEmpty() ? QStringList() : splitEscapedList(text, true);
}

void ColorSchemes::storeScheme(PropertyValue *value, const ColorScheme &scheme)
{
    if (value)
        value->setPropertyValue(joinEscapedList(encodeColorScheme(scheme)));
}

bool ColorSchemes::updateFromSetting()
{
    EnvironmentPropertyValue *setting =
        environmentSetting(colorSchemeSettingKey);
    bool upgraded = false;
    // This must come before the store, which writes m_current. Without a setting the base scheme
    // goes into effect, nothing is stored and the result is still true.
    setCurrentScheme(decodeColorScheme(storedList(setting), upgraded));
    if (upgraded)
        storeScheme(setting, m_current);
    return upgraded;
}
