#pragma once

// Colour schemes: for each of the 74 numbered styles of the code editor (text
// styles and editor furniture) the font effects, a colour and a background
// colour. An invalid colour is "Automatic": the painter uses its own
// fallback. One registry for the program holds the scheme in effect.

#include <QColor>
#include <QString>

#include <array>

struct ColorSchemeEntry
{
    // Bits of `effects`.
    enum Effect : quint32 { Bold = 1, Italic = 2, Underline = 4 };

    quint32 effects = 0;
    QColor color;
    QColor backgroundColor;
};

struct ColorScheme
{
    static constexpr int EntryCount = 74;

    QString name;
    QString inherits;
    quint32 flags = 0;
    std::array<ColorSchemeEntry, EntryCount> entries;
};

class ColorSchemes
{
public:
    // The registry of the program.
    static ColorSchemes &instance();

    const ColorScheme &currentScheme() const { return m_current; }
    // Puts a scheme in effect; the painters' caches made from the old one
    // (margin icons) are rebuilt on their next use.
    void setCurrentScheme(const ColorScheme &scheme);
    // The entry of a style; a default entry (all Automatic) for a number
    // outside 0..73.
    const ColorSchemeEntry &entry(int style) const;
    QColor color(int style) const { return entry(style).color; }
    // Counts the changes of the scheme in effect (caches compare it).
    quint64 generation() const { return m_generation; }

private:
    ColorScheme m_current;
    quint64 m_generation = 0;
};
