#pragma once

// Colour schemes: for each of the 74 numbered styles of the code editor (text
// styles and editor furniture) the font effects, a colour and a background
// colour. An invalid colour is "Automatic": the painter uses its own
// fallback. One registry for the program holds the known schemes (the
// built-in ones first, then those read from colour-scheme files) and the
// scheme in effect, which the user's setting "Text Editor/Color Scheme V4"
// describes as a list of 75 strings (the name, then one
// "effects,colour,background" item per style).

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class PropertyValue;

struct ColorSchemeEntry
{
    // Bits of `effects`.
    enum Effect : quint32 { Bold = 1, Italic = 2, Underline = 4 };

    quint32 effects = 0;
    QColor color;           // Automatic (invalid) by default
    QColor backgroundColor; // Automatic (invalid) by default

    bool operator==(const ColorSchemeEntry &other) const = default;
};

struct ColorScheme
{
    static constexpr int EntryCount = 74;
    // Bits of `flags`.
    enum Flag : quint32 {
        Hidden = 1,   // not offered for selection, never the last-resort base
        Fallback = 2, // the base when the selected scheme is not found
    };

    // No name, no parent, no flags, every entry Automatic.
    ColorScheme() = default;
    // The same with the colours of the base for a light or a dark
    // background (marker, fold, terminal, highlight and semantic styles).
    explicit ColorScheme(bool dark);

    QString name;
    QString inherits; // the parent's name; empty when none
    quint32 flags = 0;
    std::array<ColorSchemeEntry, EntryCount> entries;

    bool operator==(const ColorScheme &other) const = default;
};

// The text form of a colour: "Automatic" for the invalid colour, "#rrggbb"
// for an opaque one, "#aarrggbb" otherwise (lower-case digits).
QString colorToString(const QColor &color);
// Reads the forms above back; other texts go to QColor's named-colour parser
// ("#rgb", "#rrggbb", "#rrrgggbbb", "#rrrrggggbbbb", SVG names). An
// unparsable text gives Automatic; nine characters starting with '#' that are
// not hexadecimal give transparent black.
QColor colorFromString(const QString &text);

class ColorSchemes
{
public:
    // The registry of the program.
    static ColorSchemes &instance();
    // Makes the registry ready for the first decode of the user's setting:
    // adds the built-in schemes once. The main window calls it while it is
    // constructed; later calls do nothing.
    static void setUp();

    ColorSchemes() = default;

    // The known schemes in the order they were added; look-ups by name take
    // the first match.
    QList<ColorScheme> &schemes() { return m_schemes; }
    const QList<ColorScheme> &schemes() const { return m_schemes; }

    const ColorScheme &currentScheme() const { return m_current; }
    // Puts a scheme in effect; the painters' caches made from the old one
    // (margin icons) are rebuilt on their next use.
    void setCurrentScheme(const ColorScheme &scheme);
    const QString &selectedSchemeName() const { return m_selectedSchemeName; }
    void setSelectedSchemeName(const QString &name) { m_selectedSchemeName = name; }

    // The entry of a style in the scheme in effect; a default entry (all
    // Automatic) for a number outside 0..73.
    const ColorSchemeEntry &entry(int style) const;
    QColor color(int style) const { return entry(style).color; }
    // Counts the changes of the scheme in effect (caches compare it).
    quint64 generation() const { return m_generation; }

    // Copies the first scheme of that name whole into `out`; false (and `out`
    // untouched) for an empty or unknown name.
    bool findScheme(const QString &name, ColorScheme &out) const;
    // The scheme missing entries are taken from: the selected one, else the
    // first marked Fallback, else the first not Hidden, else a default one.
    ColorScheme baseScheme() const;

    // The scheme a stored list describes: name from item 0, entry s from
    // item 1 + s. Missing or empty items come from the base scheme and set
    // `upgraded`; the parent name and flags stay empty.
    ColorScheme decodeColorScheme(const QStringList &stored, bool &upgraded) const;
    // The 75 strings that store the scheme (parent and flags are not kept).
    static QStringList encodeColorScheme(const ColorScheme &scheme);

    // Styles that colour editor furniture rather than text.
    static bool isFurnitureStyle(int style);

    // Appends the eleven built-in schemes (builtincolorschemes.cpp).
    void addBuiltinSchemes();

    // The stored list of a string-list value ("Text Editor/Color Scheme
    // V4"), empty items kept in their places; empty for a null value.
    static QStringList storedList(const PropertyValue *value);
    // Stores the encoded scheme into such a value.
    static void storeScheme(PropertyValue *value, const ColorScheme &scheme);

    // Decodes "Text Editor/Color Scheme V4" into the scheme in effect and,
    // when entries were missing, stores the completed list back. The main
    // window then announces the change. True when the list was completed.
    bool updateFromSetting();

    // Appends every scheme of a colour-scheme file (colorschemefile.cpp).
    // False, with one logged line and the registry unchanged, when the file
    // cannot be read, does not parse or is of another document type.
    bool readSchemeFile(const QString &fileName);
    // Writes every scheme to a colour-scheme file, in full or as the
    // differences from each scheme's parent. The file is replaced only when
    // everything was written; false leaves an existing file as it was.
    bool writeSchemeFile(const QString &fileName, bool onlyDifferences, bool allEntries) const;

private:
    QList<ColorScheme> m_schemes;
    ColorScheme m_current;
    QString m_selectedSchemeName;
    quint64 m_generation = 0;
};
