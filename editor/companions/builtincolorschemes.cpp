// The eleven built-in colour schemes and the two bases they start from. Each
// scheme is one table of the entries it sets on top of its base; every other
// entry keeps the base's colour or stays Automatic.

#include "editor/companions/colorschemes.h"

#include <span>

// Named, so that a unity batch never meets these short names twice.
namespace builtincolorschemes {
namespace {

constexpr quint32 bold = ColorSchemeEntry::Bold;
constexpr quint32 italic = ColorSchemeEntry::Italic;

// One entry a table sets: a colour text ("Automatic" or "#rrggbb") replaces
// the base's, nullptr keeps it; the effects replace the base's (which sets
// none).
struct EntryRow
{
    // Rows are filled by position, so the order of these members is part of every table: {Keyword,
    // "#000080", nullptr, bold} needs the nullptr in the middle to reach effects. The number
    // itself is the index into ColorScheme::entries.
    int style;
    const char *color;
    const char *background = nullptr;
    // Left out, this is 0, which is written to the entry like any other value; unlike the two
    // colours it has no way to say "keep".
    quint32 effects = 0;
};

// The bases for a light and a dark background: colours only.
struct BaseRow
{
    int style;
    // Both texts go straight to QColor::fromString, so they must be colours Qt can read; the word
    // "Automatic", which the scheme tables may use, would give an invalid colour here.
    const char *light;
    const char *dark;
};

// Where the two columns match, the colour does not depend on the background; elsewhere it does, as
// for 40, which is #a0a0a0 on light and #606060 on dark. Numbers 0 to 35 get nothing from the
// base, so a scheme table that skips one leaves it Automatic.
constexpr BaseRow baseRows[] = {
    {36, "#fffe0e", "#fffe0e"}, {37, "#ff0000", "#ff0000"}, {38, "#800000", "#800000"},
    {39, "#a3dc9c", "#a3dc9c"}, {40, "#a0a0a0", "#606060"}, {41, "#606060", "#a0a0a0"},
    {43, "#cd0000", "#cd0000"}, {44, "#00cd00", "#00cd00"}, {45, "#cdcd00", "#cdcd00"},
    {46, "#0000cd", "#0000cd"}, {47, "#800080", "#800080"}, {48, "#008080", "#008080"},
    {51, "#ff0000", "#ff0000"}, {52, "#00ff00", "#00ff00"}, {53, "#ffff00", "#ffff00"},
    {54, "#0000ff", "#0000ff"}, {55, "#ff00ff", "#ff00ff"}, {56, "#00ffff", "#00ffff"},
    {58, "#4c9aff", "#4c9aff"}, {60, "#ff0000", "#ff0000"}, {62, "#008000", "#95db7d"},
    {63, "#a5a5a5", "#a5a5a5"}, {65, "#e2e6d6", "#113d6f"}, {66, "#2b91af", "#4ec9b0"},
    {67, "#2b91af", "#4ec9b0"}, {68, "#416d44", "#b8d7a3"}, {69, "#6935a1", "#beb7ff"},
    {70, "#2b91af", "#4ec9b0"}, {71, "#1f377f", "#9cdcfe"}, {72, "#0066cc", "#7ac1ff"},
};

// Style numbers of the entries the tables set.
enum Style : int {
    // The values are positions in ColorScheme::entries, so renumbering one moves its colour to
    // another entry in every table that names it. The enum is unscoped, which lets a row use a
    // name as its int style without a cast.
    Text = 0, Literal = 1, Comment = 2, Keyword = 3, Disassembly = 4, XmlMarkup = 5, Preprocessor = 6,
    Operator = 7, Register = 8, Function = 9, Fixme = 10, Attention = 11, Lint = 12, DocKeyword = 13,
    DocArgument = 14, DocCode = 15, XmlAttribute = 16, Background = 17, Selection = 18, FindHighlight = 19,
    FocusedExecution = 20, OtherExecution = 21, BraceFill = 22, BraceConnector = 23, BraceMisaligned = 24,
    CursorLine = 25, InsertCursor = 26, OverwriteCursor = 27, Guide = 28, String = 29, StringDelimiter = 30,
    StringEscape = 31, XmlDelimiter = 32, SpellingError = 33, LineNumber = 34, LineNumberHighlight = 35,
    // 36 to 39 have no name here and come from baseRows alone. These two have base colours too,
    // which a table that names them replaces.
    FoldRule = 40, FoldRuleHighlight = 41,
};

// The markers and lint of the first eight schemes.
#define CLASSIC_MARKERS {Fixme, "#ffffff", "#ff0000"}, {Attention, "#ffff00", "#ff6600"}, {Lint, "#ff6600"}

// {Function, nullptr, nullptr, bold} sets only the weight: the base has no colour for entry 9, so
// function names stay Automatic but bold. Text, Operator, Background and InsertCursor have no row
// at all and stay Automatic too.
constexpr EntryRow tessaryStandard[] = {
    {Literal, "#c00000"}, {Comment, "#008000"}, {Keyword, "#000080", nullptr, bold}, {Disassembly, "#808080"},
    {XmlMarkup, "#ff9900", nullptr, bold}, {Preprocessor, "#008080"}, {Register, "#000080"},
    {Function, nullptr, nullptr, bold}, CLASSIC_MARKERS, {DocKeyword, "#808080"}, {DocArgument, "#000080"},
    {XmlAttribute, "#008000", nullptr, italic}, {Selection, "#ffeb9c"}, {FindHighlight, "#ffffb7"},
    {FocusedExecution, "#bcffba"}, {OtherExecution, "#eaffee"}, {BraceFill, "#ffddb4"},
    {BraceConnector, "#f9cca7"}, {BraceMisaligned, "#d62430"}, {CursorLine, "#ffffe7"},
    {OverwriteCursor, "#a0a0a0"}, {Guide, "#f0f0f0"}, {String, "#c00000"}, {StringDelimiter, "#c00000"},
    {StringEscape, "#ff0000"}, {XmlDelimiter, "#000080", nullptr, bold},
};

// Each entry from Text to XmlDelimiter has a row, so none of 0 to 32 is left Automatic. Above that
// the dark base decides: 40 becomes #606060, while 33 to 35 stay Automatic.
constexpr EntryRow tessaryDark[] = {
    {Text, "#808080"}, {Literal, "#bc8a74"}, {Comment, "#608b4e", nullptr, italic}, {Keyword, "#569cd6"},
    {Disassembly, "#6a6a6a"}, {XmlMarkup, "#569cd6"}, {Preprocessor, "#008080"}, {Operator, "#b4b4b4"},
    {Register, "#9cdcfe"}, {Function, "#dcdcaa"}, CLASSIC_MARKERS, {DocKeyword, "#608b4e", nullptr, bold},
    {DocArgument, "#9cdcfe"}, {DocCode, "#a0a0a0"}, {XmlAttribute, "#9cdcfe", nullptr, italic},
    {Background, "#1a1a1a"}, {Selection, "#434343"}, {FindHighlight, "#613214"}, {FocusedExecution, "#2f4f2f"},
    {OtherExecution, "#263326"}, {BraceFill, "#3a3d41"}, {BraceConnector, "#505a64"},
    {BraceMisaligned, "#d62430"}, {CursorLine, "#242424"}, {InsertCursor, "#dcdcdc"},
    {OverwriteCursor, "#808080"}, {Guide, "#2e2e2e"}, {String, "#bc8a74"}, {StringDelimiter, "#bc8a74"},
    {StringEscape, "#d7ba7d"}, {XmlDelimiter, "#808080"},
};

constexpr EntryRow tessaryHighContrast[] = {
    {Literal, "#ff0000"}, {Comment, "#008000", nullptr, italic}, {Keyword, "#000080", nullptr, bold},
    {Disassembly, "#404040"}, {XmlMarkup, "#000080", nullptr, bold}, {Preprocessor, "#008080"},
    {Register, "#000080", nullptr, bold}, {Function, "#000000", nullptr, bold}, CLASSIC_MARKERS,
    {DocKeyword, "#008000", nullptr, bold}, {DocArgument, "#000080"}, {DocCode, "#404040"},
    {XmlAttribute, "#800000"}, {FindHighlight, "#ffff00"}, {FocusedExecution, "#80ff80"},
    {OtherExecution, "#c0ffc0"}, {BraceFill, "#ffc080"}, {BraceConnector, "#ff8000"},
    {BraceMisaligned, "#ff0000"}, {CursorLine, "#ffffc0"}, {InsertCursor, "#000000"},
    {OverwriteCursor, "#000000"}, {Guide, "#c0c0c0"}, {String, "#ff0000"}, {StringDelimiter, "#ff0000"},
    {StringEscape, "#800000", nullptr, bold}, {XmlDelimiter, "#000080", nullptr, bold},
};

// No row names an effect, and the base sets none, so nothing in this scheme is bold or italic.
// Function and Selection have no row and stay Automatic.
constexpr EntryRow microsoftVisualCpp[] = {
    {Literal, "#ff0000"}, {Comment, "#008000"}, {Keyword, "#0000ff"}, {Disassembly, "#808080"},
    {XmlMarkup, "#a31515"}, {Preprocessor, "#008080"}, {Register, "#0000ff"}, CLASSIC_MARKERS,
    {DocKeyword, "#808080"}, {DocArgument, "#008000"}, {XmlAttribute, "#ff0000"}, {FindHighlight, "#ffff80"},
    {FocusedExecution, "#ffff00"}, {OtherExecution, "#ffffc0"}, {BraceFill, "#dbe0cc"},
    {BraceConnector, "#c0c0c0"}, {BraceMisaligned, "#ff0000"}, {CursorLine, "#f0f0ff"},
    {OverwriteCursor, "#808080"}, {Guide, "#e0e0e0"}, {String, "#ff0000"}, {StringDelimiter, "#ff0000"},
    {StringEscape, "#800000"}, {XmlDelimiter, "#0000ff"},
};

// Keywords differ from plain text by weight alone, since both are #000000. Literal, String and
// StringDelimiter have no row and stay Automatic; StringEscape has one, so escapes get a colour of
// their own inside a string.
constexpr EntryRow borlandCppBuilder[] = {
    {Text, "#000000"}, {Comment, "#000080", nullptr, italic}, {Keyword, "#000000", nullptr, bold},
    {Disassembly, "#808080"}, {XmlMarkup, "#000000", nullptr, bold}, {Preprocessor, "#008000"},
    {Register, "#000080"}, CLASSIC_MARKERS, {DocKeyword, "#000080", nullptr, bold}, {DocArgument, "#000080"},
    {XmlAttribute, "#000080"}, {FindHighlight, "#c0c0ff"}, {FocusedExecution, "#0000ff"},
    {OtherExecution, "#c0c0ff"}, {BraceFill, "#e0e0e0"}, {BraceConnector, "#a0a0a0"},
    {BraceMisaligned, "#ff0000"}, {CursorLine, "#f4f4f4"}, {OverwriteCursor, "#000000"}, {Guide, "#e0e0e0"},
    {StringEscape, "#000080"}, {XmlDelimiter, "#000000", nullptr, bold},
};

// Text and Background are set as a pair, yellow on #000080. What the table leaves out, such as 62
// with #95db7d, comes from the dark base, so its flag in builtinSchemes has to stay true.
constexpr EntryRow borlandCpp3[] = {
    {Text, "#ffff00"}, {Literal, "#00ffff"}, {Comment, "#c0c0c0"}, {Keyword, "#ffffff"}, {Disassembly, "#c0c0c0"},
    {XmlMarkup, "#ffffff"}, {Preprocessor, "#00ff00"}, {Operator, "#ffff00"}, {Register, "#00ffff"},
    {Function, "#ffff00"}, CLASSIC_MARKERS, {DocKeyword, "#ffffff"}, {DocArgument, "#00ffff"},
    {DocCode, "#c0c0c0"}, {XmlAttribute, "#00ff00"}, {Background, "#000080"}, {Selection, "#808080"},
    {FindHighlight, "#008080"}, {FocusedExecution, "#008000"}, {OtherExecution, "#004000"},
    {BraceFill, "#0000c0"}, {BraceConnector, "#00a0a0"}, {BraceMisaligned, "#ff0000"},
    {CursorLine, "#00006a"}, {InsertCursor, "#ffff00"}, {OverwriteCursor, "#ffffff"}, {Guide, "#0000a8"},
    {String, "#00ffff"}, {StringDelimiter, "#00ffff"}, {StringEscape, "#ffffff"}, {XmlDelimiter, "#ffffff"},
};

// DocKeyword shares #236e25 with Comment and is told apart by bold, the only effect in this table.
constexpr EntryRow projectBuilder[] = {
    {Literal, "#891315"}, {Comment, "#236e25"}, {Keyword, "#700f50"}, {Disassembly, "#808080"},
    {XmlMarkup, "#700f50"}, {Preprocessor, "#683821"}, {Register, "#3f6e74"}, {Function, "#26474b"},
    CLASSIC_MARKERS, {DocKeyword, "#236e25", nullptr, bold}, {DocArgument, "#3f6e74"},
    {XmlAttribute, "#683821"}, {Selection, "#bfd8fa"}, {FindHighlight, "#fff59e"},
    {FocusedExecution, "#c8f0c8"}, {OtherExecution, "#e8f8e8"}, {BraceFill, "#e8e0f0"},
    {BraceConnector, "#c0a8d8"}, {BraceMisaligned, "#d62430"}, {CursorLine, "#f2f6fc"},
    {OverwriteCursor, "#808080"}, {Guide, "#ececec"}, {String, "#891315"}, {StringDelimiter, "#891315"},
    {StringEscape, "#c41a16"}, {XmlDelimiter, "#700f50"},
};

// XmlMarkup and XmlDelimiter share #800080, but only the markup is bold: an effect belongs to its
// own row and is not carried over to a related entry.
constexpr EntryRow slickEdit[] = {
    {Literal, "#008080"}, {Comment, "#008000", nullptr, italic}, {Keyword, "#800080", nullptr, bold},
    {Disassembly, "#808080"}, {XmlMarkup, "#800080", nullptr, bold}, {Preprocessor, "#808000"},
    {Register, "#800080"}, CLASSIC_MARKERS, {DocKeyword, "#008000", nullptr, bold}, {DocArgument, "#800080"},
    {XmlAttribute, "#808000"}, {Selection, "#d0d0d0"}, {FindHighlight, "#ffff80"},
    {FocusedExecution, "#c0ffc0"}, {OtherExecution, "#e8ffe8"}, {BraceFill, "#e0e0ff"},
    {BraceConnector, "#a0a0e0"}, {BraceMisaligned, "#ff0000"}, {CursorLine, "#f4f4ff"},
    {OverwriteCursor, "#808080"}, {Guide, "#e8e8e8"}, {String, "#008080"}, {StringDelimiter, "#008080"},
    {StringEscape, "#800000"}, {XmlDelimiter, "#800080"},
};

constexpr EntryRow light[] = {
    {Literal, "#098658"}, {Comment, "#008000"}, {Keyword, "#0e7bd6"}, {Disassembly, "#808080"},
    {XmlMarkup, "#800000"}, {Preprocessor, "#808080"}, {Operator, "#000000"}, {Register, "#001080"},
    {Function, "#795e26"}, {Fixme, "Automatic", "#aa0000"}, {Attention, "Automatic", "#ff6600"},
    {Lint, "#ff6600"}, {DocKeyword, "#0e7bd6"}, {DocArgument, "#001080"}, {DocCode, "#795e26"},
    {XmlAttribute, "#e50000"}, {Selection, "#add6ff"}, {FindHighlight, "#ffe49c"},
    {FocusedExecution, "#ffff8c"}, {OtherExecution, "#ffffd2"}, {BraceFill, "#dcdcdc"},
    {BraceConnector, "#b4b4b4"}, {BraceMisaligned, "#e51400"}, {CursorLine, "#f5f5f5"},
    {OverwriteCursor, "#808080"}, {Guide, "#e8e8e8"}, {String, "#a31515"}, {StringDelimiter, "#a31515"},
    {StringEscape, "#ee0000"}, {XmlDelimiter, "#800000"}, {SpellingError, "#e51400"},
};

// Text and Background have no row and stay Automatic, while the other two tables on the dark base
// fix both. 40 and 41 keep the base's #606060 and #a0a0a0.
constexpr EntryRow dark[] = {
    {Literal, "#b5cea8"}, {Comment, "#57a64a"}, {Keyword, "#569cd6"}, {Disassembly, "#808080"},
    {XmlMarkup, "#569cd6"}, {Preprocessor, "#9b9b9b"}, {Operator, "#b4b4b4"}, {Register, "#9cdcfe"},
    {Function, "#dcdcaa"}, {Fixme, "Automatic", "#aa0000"}, {Attention, "Automatic", "#ff6600"},
    {Lint, "#ff6600"}, {DocKeyword, "#569cd6"}, {DocArgument, "#9cdcfe"}, {DocCode, "#d7ba7d"},
    {XmlAttribute, "#9cdcfe"}, {Selection, "#264f78"}, {FindHighlight, "#613214"},
    {FocusedExecution, "#4b4b18"}, {OtherExecution, "#33331a"}, {BraceFill, "#3b514d"},
    {BraceConnector, "#5a7a74"}, {BraceMisaligned, "#f14c4c"}, {CursorLine, "#282828"},
    {InsertCursor, "#aeafad"}, {OverwriteCursor, "#808080"}, {Guide, "#404040"}, {String, "#ce9178"},
    {StringDelimiter, "#ce9178"}, {StringEscape, "#d7ba7d"}, {XmlDelimiter, "#808080"},
    {SpellingError, "#ee836e"}, {LineNumber, "#004c88"}, {LineNumberHighlight, "#0078d7"},
};

// The one table that names 40 and 41: its #009600 and #00f000 replace the light base's #a0a0a0 and
// #606060. That works because makeScheme lays the base down first.
constexpr EntryRow green[] = {
    {Text, "#00f000"}, {Literal, "#00ce00"}, {Comment, "#00a600"}, {Keyword, "#00f000"},
    {Disassembly, "#008c00"}, {XmlMarkup, "#00f000"}, {Preprocessor, "#009b00"}, {Operator, "#00d800"},
    {Register, "#00d800"}, {Function, "#00ff00", nullptr, bold}, {Fixme, "Automatic", "#000000"},
    {Attention, "Automatic", "#006600"}, {Lint, "#006600"}, {DocKeyword, "#00c000", nullptr, bold},
    {DocArgument, "#00d800"}, {DocCode, "#00b400"}, {XmlAttribute, "#00c000"}, {Selection, "#004f00"},
    {FindHighlight, "#006a00"}, {FocusedExecution, "#007800"}, {OtherExecution, "#003c00"},
    {BraceFill, "#005a00"}, {BraceConnector, "#008c00"}, {BraceMisaligned, "#00ff00"},
    {CursorLine, "#002800"}, {InsertCursor, "#00ff00"}, {OverwriteCursor, "#00a000"}, {Guide, "#003200"},
    {String, "#00ce00"}, {StringDelimiter, "#00ce00"}, {StringEscape, "#00ff00"}, {XmlDelimiter, "#00a600"},
    {SpellingError, "#00ff00"}, {LineNumber, "#009600"}, {LineNumberHighlight, "#00f000"},
    {FoldRule, "#009600"}, {FoldRuleHighlight, "#00f000"},
};

#undef CLASSIC_MARKERS

// Ties a table to its name and base. The span does not own the rows: it refers to the constexpr
// arrays above, which live for the whole run, and lets tables of different lengths share one type.
struct BuiltinScheme
{
    const char *name;
    bool dark;
    std::span<const EntryRow> rows;
};

// addBuiltinSchemes appends in this order, so moving a line moves the scheme in m_schemes.
const BuiltinScheme builtinSchemes[] = {
    {"Tessary Standard", false, tessaryStandard},
    {"Tessary Dark", true, tessaryDark},
    {"Tessary High Contrast", false, tessaryHighContrast},
    {"Microsoft Visual C++", false, microsoftVisualCpp},
    {"Borland C++Builder", false, borlandCppBuilder},
    {"Borland C++ 3.x", true, borlandCpp3},
    {"Project Builder", false, projectBuilder},
    {"SlickEdit", false, slickEdit},
    {"Light", false, light},
    {"Dark", true, dark},
    // Greens meant for a black background, yet on the light base.
    {"Green", false, green},
};

ColorScheme makeScheme(const BuiltinScheme &builtin)
{
    // The constructor must fill in the base first, since a null in a row means that the base's
    // value stays.
    ColorScheme scheme(builtin.dark);
    scheme.name = QString::fromLatin1(builtin.name);
    for (const EntryRow &row : builtin.rows) {
        ColorSchemeEntry &entry = scheme.entries[std::size_t(row.style)];
        // Only a null pointer keeps the old colour; the text "Automatic" passes this test and
        // overwrites it.
        if (row.color)
            entry.color = colorFromString(QLatin1String(row.color));
        if (row.background)
            entry.backgroundColor = colorFromString(QLatin1String(row.background));
        entry.effects = row.effects;
    }
    return scheme;
}

} // namespace
} // namespace builtincolorschemes

// Sets only the entries listed in baseRows, and only their colour; backgrounds and effects are
// left as ColorSchemeEntry starts them. With dark true entry 66 gets #4ec9b0, with false #2b91af.
ColorScheme::ColorScheme(bool dark)
{
    for (const builtincolorschemes::BaseRow &row : builtincolorschemes::baseRows)
        entries[std::size_t(row.style)].color = QColor::fromString(QLatin1String(dark ? row.dark : row.light));
}

// Appends without looking at what m_schemes already holds, so a second call would add the same
// eleven again.
void ColorSchemes::addBuiltinSchemes()
{
    for (const builtincolorschemes::BuiltinScheme &builtin : builtincolorschemes::builtinSchemes)
        m_schemes.append(builtincolorschemes::makeScheme(builtin));
}
