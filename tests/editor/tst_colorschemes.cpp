// Colour schemes without a display: the text form of a colour, the stored
// form of the user's scheme, the registry's look-ups and base scheme, the
// built-in schemes against the tables they were specified by, the style keys,
// and colour-scheme files read and written (checked by xmllint and a Python
// reader of their own).

#include "editor/companions/colorschemekeys.h"
#include "editor/companions/colorschemes.h"
#include "settings/macros/escapedlist.h"
#include "support/diagnosticlog.h"
#include "tests/editor/editorsettings.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Entries = std::array<ColorSchemeEntry, ColorScheme::EntryCount>;

// The initialiser follows the member order effects, colour, background, although the parameters
// begin with the colour. The text "Automatic" becomes an invalid QColor, so makeEntry("#000080",
// "Automatic", 1) is a bold navy entry whose background is left open.
ColorSchemeEntry makeEntry(const char *color, const char *background = "Automatic", quint32 effects = 0)
{
    return {effects, colorFromString(QLatin1String(color)), colorFromString(QLatin1String(background))};
}

// Both colours are written with their alpha, so two entries that differ in translucency alone get
// different texts. An invalid colour becomes "Automatic". For example, effects 1 with opaque navy
// and no background gives "1,#ff000080,Automatic".
QString describe(const ColorSchemeEntry &entry)
{
    return QStringLiteral("%1,%2,%3")
        .arg(entry.effects)
        .arg(entry.color.isValid() ? entry.color.name(QColor::HexArgb) : QStringLiteral("Automatic"),
             entry.backgroundColor.isValid() ? entry.backgroundColor.name(QColor::HexArgb)
                                             : QStringLiteral("Automatic"));
}

// The first difference of two schemes, or an empty text.
QString difference(const ColorScheme &actual, const ColorScheme &expected)
{
    // The checks run from the identity of a scheme to its entries and stop at the first mismatch,
    // so a message about a style implies that name, parent and flags already agreed.
    if (actual.name != expected.name)
        return QStringLiteral("name %1, expected %2").arg(actual.name, expected.name);
    if (actual.inherits != expected.inherits)
        return QStringLiteral("%1: inherits %2, expected %3").arg(actual.name, actual.inherits, expected.inherits);
    if (actual.flags != expected.flags)
        return QStringLiteral("%1: flags %2, expected %3").arg(actual.name).arg(actual.flags).arg(expected.flags);
    // Entries are compared by their describe() text, that is by effects and eight bits per
    // channel, and not by QColor's own equality, which also looks at the colour model a value is
    // held in. The same text ends up in the message.
    for (int style = 0; style < ColorScheme::EntryCount; ++style) {
        const QString got = describe(actual.entries[std::size_t(style)]);
        const QString wanted = describe(expected.entries[std::size_t(style)]);
        if (got != wanted)
            return QStringLiteral("%1: style %2 is %3, expected %4").arg(actual.name).arg(style).arg(got, wanted);
    }
    return QString();
}

// The diagnostic log while `step` runs, with the category "error" on or off.
QString logged(const std::function<void()> &step, bool errorsEnabled = true)
{
    // The directory and the log in it are removed when this function returns, so the log has to be
    // read into the result before that. A log that cannot be opened counts as empty text.
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("log.txt"));
    setLogFile(QFile::encodeName(path).constData());
    // With errors off the mask still names another category, so logging as such stays in use and
    // an empty result shows that the message belonged to the error category.
    setLogMask(errorsEnabled ? LogErrors : LogWarnings);
    logWrite("");
    step();
    // The flush comes before the reset and before the file is opened for reading, so that whatever
    // the step logged is in the file by then. The reset keeps later tests from logging into a
    // directory that is gone.
    logFlush();
    resetLog();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the path so that a call can stand directly where a file name is needed. A failed open or
// a short write gives a null string instead. The file is closed on return, so the caller can open
// it at once.
QString writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A file that cannot be opened and an empty file both give an empty array. Callers compare against
// non-empty text, so either case fails their comparison.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tests count on the positions this gives: 0 is "Tessary Standard", 1 "Tessary Dark", 5
// "Borland C++ 3.x", 8 "Light", 9 "Dark", and 11 is the first place free for a scheme that a test
// appends or reads from a file.
ColorSchemes builtinRegistry()
{
    ColorSchemes registry;
    registry.addBuiltinSchemes();
    return registry;
}

// The eleven built-in names, in order.
const QStringList builtinNames = {
    QStringLiteral("Tessary Standard"), QStringLiteral("Tessary Dark"), QStringLiteral("Tessary High Contrast"),
    QStringLiteral("Microsoft Visual C++"), QStringLiteral("Borland C++Builder"), QStringLiteral("Borland C++ 3.x"),
    QStringLiteral("Project Builder"), QStringLiteral("SlickEdit"), QStringLiteral("Light"), QStringLiteral("Dark"),
    QStringLiteral("Green")};

// The 74 style keys, in style order.
const char *const expectedKeys[] = {
    "editor-text", "literal", "comment", "keyword", "disassembly", "xml-markup", "control", "operator", "register",
    "function", "fixme", "attention", "lint", "doc-keyword", "doc-argument", "doc-code", "xml-attribute",
    "editor-background", "editor-selection", "find-highlight", "execution-focused-highlight",
    "execution-non-focused-highlight", "brace-match-fill", "brace-match-aligned-connector",
    "brace-match-misaligned-connector", "highlight-cursor-line", "insert-cursor", "overwrite", "guide", "string",
    "string-delimiter", "string-escape", "xml-delimiter", "spelling-error", "line-number", "line-number-highlight",
    "warning", "error", "breakpoint", "bookmark", "fold-rule", "fold-rule-highlight", "terminal-black",
    "terminal-red", "terminal-green", "terminal-yellow", "terminal-blue", "terminal-magenta", "terminal-cyan",
    "terminal-white", "terminal-bright-black", "terminal-bright-red", "terminal-bright-green",
    "terminal-bright-yellow", "terminal-bright-blue", "terminal-bright-magenta", "terminal-bright-cyan",
    "terminal-bright-white", "progress-bar", "value", "value-changed", "address", "warning-highlight",
    "suggestion-highlight", "snippet-highlight", "reference-highlight", "class", "enum", "enum-member", "macro",
    "type", "variable", "text-highlight", "link"};

// "Tessary Standard" in full: colour, background, effects per style.
const char *const standardTable[][3] = {
    {"Automatic", "Automatic", "0"}, {"#c00000", "Automatic", "0"}, {"#008000", "Automatic", "0"},
    {"#000080", "Automatic", "1"},   {"#808080", "Automatic", "0"}, {"#ff9900", "Automatic", "1"},
    {"#008080", "Automatic", "0"},   {"Automatic", "Automatic", "0"}, {"#000080", "Automatic", "0"},
    {"Automatic", "Automatic", "1"}, {"#ffffff", "#ff0000", "0"},   {"#ffff00", "#ff6600", "0"},
    {"#ff6600", "Automatic", "0"},   {"#808080", "Automatic", "0"}, {"#000080", "Automatic", "0"},
    {"Automatic", "Automatic", "0"}, {"#008000", "Automatic", "2"}, {"Automatic", "Automatic", "0"},
    {"#ffeb9c", "Automatic", "0"},   {"#ffffb7", "Automatic", "0"}, {"#bcffba", "Automatic", "0"},
    {"#eaffee", "Automatic", "0"},   {"#ffddb4", "Automatic", "0"}, {"#f9cca7", "Automatic", "0"},
    {"#d62430", "Automatic", "0"},   {"#ffffe7", "Automatic", "0"}, {"Automatic", "Automatic", "0"},
    {"#a0a0a0", "Automatic", "0"},   {"#f0f0f0", "Automatic", "0"}, {"#c00000", "Automatic", "0"},
    {"#c00000", "Automatic", "0"},   {"#ff0000", "Automatic", "0"}, {"#000080", "Automatic", "1"},
    {"Automatic", "Automatic", "0"}, {"Automatic", "Automatic", "0"}, {"Automatic", "Automatic", "0"},
    {"#fffe0e", "Automatic", "0"},   {"#ff0000", "Automatic", "0"}, {"#800000", "Automatic", "0"},
    {"#a3dc9c", "Automatic", "0"},   {"#a0a0a0", "Automatic", "0"}, {"#606060", "Automatic", "0"},
    {"Automatic", "Automatic", "0"}, {"#cd0000", "Automatic", "0"}, {"#00cd00", "Automatic", "0"},
    {"#cdcd00", "Automatic", "0"},   {"#0000cd", "Automatic", "0"}, {"#800080", "Automatic", "0"},
    {"#008080", "Automatic", "0"},   {"Automatic", "Automatic", "0"}, {"Automatic", "Automatic", "0"},
    {"#ff0000", "Automatic", "0"},   {"#00ff00", "Automatic", "0"}, {"#ffff00", "Automatic", "0"},
    {"#0000ff", "Automatic", "0"},   {"#ff00ff", "Automatic", "0"}, {"#00ffff", "Automatic", "0"},
    {"Automatic", "Automatic", "0"}, {"#4c9aff", "Automatic", "0"}, {"Automatic", "Automatic", "0"},
    {"#ff0000", "Automatic", "0"},   {"Automatic", "Automatic", "0"}, {"#008000", "Automatic", "0"},
    {"#a5a5a5", "Automatic", "0"},   {"Automatic", "Automatic", "0"}, {"#e2e6d6", "Automatic", "0"},
    {"#2b91af", "Automatic", "0"},   {"#2b91af", "Automatic", "0"}, {"#416d44", "Automatic", "0"},
    {"#6935a1", "Automatic", "0"},   {"#2b91af", "Automatic", "0"}, {"#1f377f", "Automatic", "0"},
    {"#0066cc", "Automatic", "0"},   {"Automatic", "Automatic", "0"},
};

// The bases: style, light colour, dark colour; other styles Automatic.
const struct
{
    // Index into ColorScheme::entries. bases() searches the table for each style and takes a style
    // without a row as Automatic in both bases, so leaving out a row is a statement too.
    int style;
    const char *light;
    const char *dark;
} baseTable[] = {
    {36, "#fffe0e", "#fffe0e"}, {37, "#ff0000", "#ff0000"}, {38, "#800000", "#800000"}, {39, "#a3dc9c", "#a3dc9c"},
    {40, "#a0a0a0", "#606060"}, {41, "#606060", "#a0a0a0"}, {43, "#cd0000", "#cd0000"}, {44, "#00cd00", "#00cd00"},
    {45, "#cdcd00", "#cdcd00"}, {46, "#0000cd", "#0000cd"}, {47, "#800080", "#800080"}, {48, "#008080", "#008080"},
    {51, "#ff0000", "#ff0000"}, {52, "#00ff00", "#00ff00"}, {53, "#ffff00", "#ffff00"}, {54, "#0000ff", "#0000ff"},
    {55, "#ff00ff", "#ff00ff"}, {56, "#00ffff", "#00ffff"}, {58, "#4c9aff", "#4c9aff"}, {60, "#ff0000", "#ff0000"},
    {62, "#008000", "#95db7d"}, {63, "#a5a5a5", "#a5a5a5"}, {65, "#e2e6d6", "#113d6f"}, {66, "#2b91af", "#4ec9b0"},
    {67, "#2b91af", "#4ec9b0"}, {68, "#416d44", "#b8d7a3"}, {69, "#6935a1", "#beb7ff"}, {70, "#2b91af", "#4ec9b0"},
    {71, "#1f377f", "#9cdcfe"}, {72, "#0066cc", "#7ac1ff"},
};

// A registry of the built-ins and two derived schemes: one inheriting
// "Tessary Dark" and hidden (a bolder keyword, a background for comments,
// a translucent selection), one marked Fallback, and one whose name holds
// the characters XML reserves.
ColorSchemes derivedRegistry()
{
    // The three schemes land at positions 11, 12 and 13, which decodeTakesNoParentOrFlags() uses
    // directly.
    ColorSchemes registry = builtinRegistry();
    ColorScheme hidden;
    // Copies all entries of the parent, so that the changes below are the complete set of
    // differences between the two. The name, parent and flags that came with the copy are replaced
    // right after.
    registry.findScheme(QStringLiteral("Tessary Dark"), hidden);
    hidden.name = QStringLiteral("Night Shift");
    hidden.inherits = QStringLiteral("Tessary Dark");
    hidden.flags = ColorScheme::Hidden;
    // The parent's keyword has no effects, so this gives 0 | 1 | 4 = 5 while the colour stays the
    // same. In the differences mode the line for this style is written on account of its effects
    // alone.
    hidden.entries[3].effects |= ColorSchemeEntry::Bold | ColorSchemeEntry::Underline;
    hidden.entries[2].backgroundColor = QColor(0x20, 0x30, 0x40);
    // No built-in scheme gives style 64 a colour, as builtinOrder() checks, so this entry differs
    // from the parent whatever colour is chosen here.
    hidden.entries[64].color = QColor(0x11, 0x22, 0x33);
    // Red, green and blue equal the parent's selection #434343 and only the alpha differs. The
    // entry therefore counts as a difference, yet its written colour is the same "#434343" as the
    // parent's.
    hidden.entries[18].color = QColor(0x43, 0x43, 0x43, 0x80);
    registry.schemes().append(hidden);
    // Starts from the light base, so this scheme carries the base's colours for styles such as the
    // warnings besides the two entries set below. It names no parent and is therefore written in
    // full in both modes.
    ColorScheme fallback(false);
    fallback.name = QStringLiteral("Paper");
    // This flag makes baseScheme() choose "Paper" over the first visible scheme as long as no
    // selected name is found, so lists decoded by this registry are completed from it.
    fallback.flags = ColorScheme::Fallback;
    fallback.entries[0].color = QColor(0x10, 0x10, 0x10);
    fallback.entries[3] = makeEntry("#7f0055", "#fafafa", ColorSchemeEntry::Bold | ColorSchemeEntry::Italic);
    registry.schemes().append(fallback);
    // The parent "Paper" is already in the list at this point, and the order matters: schemes are
    // written in list order, and a reader that meets a child before its parent logs an error and
    // goes on without the parent's entries.
    ColorScheme reserved(true);
    reserved.name = QStringLiteral("a \"b\" & <c>");
    reserved.inherits = QStringLiteral("Paper");
    // Replaces what the dark base supplied with the parent's entries. Only style 1, changed on the
    // next line, is then left as a difference from "Paper".
    reserved.entries = fallback.entries;
    reserved.entries[1].color = QColor(0xab, 0xcd, 0xef);
    registry.schemes().append(reserved);
    return registry;
}

} // namespace

// Each slot whose name has a partner ending in _data runs once per row of that partner, and a
// row's name is what a failure reports. Some slots also use the row's name as input, namely as the
// scheme to look up.
class ColorSchemesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // colorFromString of a text, and colorToString of the colour read.
    void colorText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("written");
        // Shared by the rows that spell the same colour in different ways. They all have to be
        // written back in the one form "#ff0000", with lower-case digits and without alpha because
        // the colour is opaque.
        const QColor red(255, 0, 0);
        QTest::newRow("opaque") << "#ff0000" << red << "#ff0000";
        QTest::newRow("upper case") << "#FF0000" << red << "#ff0000";
        QTest::newRow("three digits") << "#f00" << red << "#ff0000";
        QTest::newRow("name") << "red" << red << "#ff0000";
        QTest::newRow("svg name") << "darkgreen" << QColor(0, 100, 0) << "#006400";
        // With eight digits the first pair is the alpha: 0x80 is 128, followed by ff, 00, 00 for
        // the colour. A colour that is not opaque keeps this long form when written.
        QTest::newRow("translucent") << "#80ff0000" << QColor(255, 0, 0, 128) << "#80ff0000";
        QTest::newRow("nearly transparent") << "#01123456" << QColor(0x12, 0x34, 0x56, 1) << "#01123456";
        // Fully transparent is still a valid colour and has to stay distinct from Automatic, which
        // is an invalid one. Both show nothing of their own, but they are stored differently.
        QTest::newRow("transparent") << "#00000000" << QColor(0, 0, 0, 0) << "#00000000";
        QTest::newRow("automatic") << "Automatic" << QColor() << "Automatic";
        // A "#" with eight characters after it is taken as a number even when they are not hex
        // digits. The value is then 0, so the result is transparent black and not Automatic,
        // unlike other unreadable text.
        QTest::newRow("nine characters not hex") << "#zzzzzzzz" << QColor(0, 0, 0, 0) << "#00000000";
        QTest::newRow("nonsense") << "nonsense" << QColor() << "Automatic";
        QTest::newRow("empty") << "" << QColor() << "Automatic";
        QTest::newRow("automatic in lower case") << "automatic" << QColor() << "Automatic";
        // Nine digits are three per channel, fff 000 000, which is red. The text is ten characters
        // long, so the form with a leading alpha pair does not apply.
        QTest::newRow("nine digits") << "#fff000000" << red << "#ff0000";
        // Twelve digits are four per channel: ffff, 0000 and 8000. Reduced to eight bits they
        // become 255, 0 and 128, hence the shorter "#ff0080" when written.
        QTest::newRow("twelve digits") << "#ffff00008000" << QColor(255, 0, 128) << "#ff0080";
        QTest::newRow("twelve digits, upper case") << "#FFFF00000000" << red << "#ff0000";
    }
    void colorText()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QFETCH(QString, written);
        const QColor read = colorFromString(text);
        // Validity is compared first and on its own, because an invalid QColor answers rgba() with
        // opaque black. Comparing the numbers alone would take Automatic for #000000.
        QCOMPARE(read.isValid(), color.isValid());
        if (color.isValid())
            QCOMPARE(read.rgba(), color.rgba());
        QCOMPARE(colorToString(read), written);
        // The written form reads back to the same colour.
        const QColor again = colorFromString(written);
        // The second reading is compared with the first and not with the row's colour, so it
        // covers the texts that could not be read as well: they must stay Automatic after a round
        // trip.
        QCOMPARE(again.isValid(), read.isValid());
        if (read.isValid())
            QCOMPARE(again.rgba(), read.rgba());
    }

    // One stored item decoded into the entry of style 0.
    void decodeItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("entry"); // as describe() writes it
        QTest::addColumn<QString>("log");
        QTest::newRow("every effect, translucent background")
            << "7,#ff0000,#80000000" << "7,#ffff0000,#80000000" << "";
        // Three effect bits exist, so 7 is the largest accepted value and 8 the first refused one.
        // A refused value turns into 0 and is logged, while the colours of the same item are still
        // used.
        QTest::newRow("effect too large") << "8,#ff0000,Automatic" << "0,#ffff0000,Automatic"
                                          << "error: ColorSchemes::decodeColorScheme - invalid effect 8\n";
        // Text that is no number also gives 0 effects, but without a log line. Only a number that
        // is out of range is reported.
        QTest::newRow("effect not a number") << "x,#ff0000,Automatic" << "0,#ffff0000,Automatic" << "";
        // The empty part between the two commas is skipped and not read as a missing colour, so
        // "#ff0000" moves up into the colour's place and the background stays Automatic.
        QTest::newRow("empty part dropped") << "3,,#ff0000" << "3,#ffff0000,Automatic" << "";
        QTest::newRow("background missing") << "3,#ff0000" << "3,#ffff0000,Automatic" << "";
        QTest::newRow("effects alone") << "5" << "5,Automatic,Automatic" << "";
        // The fourth part is ignored. Blue appears as "#ff0000ff" because describe() puts the
        // alpha first: ff for opaque, then 0000ff.
        QTest::newRow("extra parts") << "1,red,blue,green" << "1,#ffff0000,#ff0000ff" << "";
        QTest::newRow("bad colours") << "2,nonsense,#zzzzzzzz" << "2,Automatic,#00000000" << "";
    }
    void decodeItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, entry);
        QFETCH(QString, log);
        ColorSchemes registry = builtinRegistry();
        // A complete list is the starting point, so that the item under test is the sole
        // irregularity. Any other gap would set the upgraded flag and spoil the check below.
        QStringList stored = ColorSchemes::encodeColorScheme(registry.schemes().at(1));
        // Item 0 of a stored list is the scheme's name, so style n is found at item n + 1 and this
        // is style 0.
        stored[1] = item;
        ColorScheme decoded;
        // Starts with the opposite of the expected answer, so the check further down also shows
        // that the call sets the flag itself.
        bool upgraded = true;
        QCOMPARE(logged([&] { decoded = registry.decodeColorScheme(stored, upgraded); }), log);
        QCOMPARE(describe(decoded.entries[0]), entry);
        // A malformed item is not a missing one. It is decoded as far as possible, nothing is
        // taken from the base scheme, and the list does not count as upgraded.
        QVERIFY(!upgraded);
        // With the category off nothing is logged.
        QCOMPARE(logged([&] { registry.decodeColorScheme(stored, upgraded); }, false), QString());
    }

    void decodeList_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fromBase"); // entries from this style on come from the base
        QTest::addColumn<bool>("upgraded");
        // "Borland C++ 3.x" has a colour of its own for many styles, which makes an entry taken
        // from the base scheme "Tessary Standard" distinguishable from one taken from the list.
        const QStringList full = ColorSchemes::encodeColorScheme(builtinRegistry().schemes().at(5));
        // Without even a name the result takes the name of the base scheme as well as its entries.
        QTest::newRow("empty list") << QStringList() << "Tessary Standard" << 0 << true;
        QTest::newRow("name alone") << QStringList{"Mine"} << "Mine" << 0 << true;
        // Eleven list items are the name and ten entries, so styles 0 to 9 come from the list and
        // everything from style 10 on comes from the base.
        QTest::newRow("ten items") << full.mid(0, 11) << "Borland C++ 3.x" << 10 << true;
        // 74 is one past the last style, so no entry is expected from the base and the list is not
        // upgraded.
        QTest::newRow("complete") << full << "Borland C++ 3.x" << 74 << false;
        // Surplus items are ignored, whether well formed like the first or unreadable like the
        // second, and they do not mark the list as upgraded.
        QTest::newRow("items beyond the 75th") << full + QStringList{"1,#123456,Automatic", "x"}
                                               << "Borland C++ 3.x" << 74 << false;
        QStringList holed = full;
        // Item 40 belongs to style 39 because of the leading name, hence the -39 in the row. An
        // empty item is completed from the base just like one missing at the end, and the entries
        // after it keep their places.
        holed[40] = QString();
        QTest::newRow("an empty item") << holed << "Borland C++ 3.x" << -39 << true;
    }
    void decodeList()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, name);
        QFETCH(int, fromBase);
        QFETCH(bool, upgraded);
        const ColorSchemes registry = builtinRegistry();
        const ColorScheme &base = registry.schemes().at(0);
        const ColorScheme &source = registry.schemes().at(5);
        // Preset to the wrong answer, so that a call that leaves the flag alone fails in either
        // direction.
        bool wasUpgraded = !upgraded;
        const ColorScheme decoded = registry.decodeColorScheme(stored, wasUpgraded);
        QCOMPARE(wasUpgraded, upgraded);
        QCOMPARE(decoded.name, name);
        // The stored form has no place for a parent or flags. A decoded scheme therefore stands
        // alone, with all entries resolved.
        QCOMPARE(decoded.inherits, QString());
        QCOMPARE(decoded.flags, 0u);
        for (int style = 0; style < ColorScheme::EntryCount; ++style) {
            // A negative number names the one style taken from the base.
            const bool takenFromBase = fromBase < 0 ? style == -fromBase : style >= fromBase;
            // A fromBase of 0 means that every style comes from the base, so this encoding cannot
            // name style 0 as a single gap. A row for that case would need another column.
            const ColorSchemeEntry &expected = (takenFromBase ? base : source).entries[std::size_t(style)];
            QVERIFY2(decoded.entries[std::size_t(style)] == expected, qPrintable(QString::number(style)));
        }
    }

    // A complete list keeps neither the parent nor the flags of a scheme of
    // the same name, and missing entries come from the scheme marked
    // Fallback.
    void decodeTakesNoParentOrFlags()
    {
        ColorSchemes registry = derivedRegistry();
        // Position 11 is "Night Shift", which has both a parent and the Hidden flag in the
        // registry. Encoding drops both, and the scheme of the same name in the registry must not
        // bring them back.
        QStringList stored = ColorSchemes::encodeColorScheme(registry.schemes().at(11));
        bool upgraded = true;
        const ColorScheme decoded = registry.decodeColorScheme(stored, upgraded);
        QVERIFY(!upgraded);
        QCOMPARE(decoded.name, QStringLiteral("Night Shift"));
        QCOMPARE(decoded.inherits, QString());
        QCOMPARE(decoded.flags, 0u);
        // Only the name is left. It still matches a registered scheme, but the entries must come
        // from the base scheme and not from that namesake.
        stored = stored.mid(0, 1);
        const ColorScheme completed = registry.decodeColorScheme(stored, upgraded);
        QVERIFY(upgraded);
        QVERIFY(completed.entries == registry.schemes().at(12).entries); // "Paper", the fallback
    }

    void encodeDecodeBuiltins()
    {
        const ColorSchemes registry = builtinRegistry();
        for (const ColorScheme &scheme : registry.schemes()) {
            const QStringList stored = ColorSchemes::encodeColorScheme(scheme);
            // One item for the name and 74 for the styles.
            QCOMPARE(stored.size(), 75);
            bool upgraded = true;
            const ColorScheme decoded = registry.decodeColorScheme(stored, upgraded);
            QVERIFY(!upgraded);
            // The comparison can include parent and flags, which decoding leaves empty, because
            // the built-in schemes have neither. The derived schemes would not pass it.
            QCOMPARE(difference(decoded, scheme), QString());
        }
        // The stored form of one entry.
        ColorScheme navy;
        // Style 3 is encoded at item 4, after the name. The effects are written as a number, so
        // Bold gives "1", and a style that was never set gives "0,Automatic,Automatic".
        navy.entries[3] = makeEntry("#000080", "Automatic", ColorSchemeEntry::Bold);
        QCOMPARE(ColorSchemes::encodeColorScheme(navy).at(4), QStringLiteral("1,#000080,Automatic"));
        QCOMPARE(ColorSchemes::encodeColorScheme(navy).at(1), QStringLiteral("0,Automatic,Automatic"));
    }

    void baseScheme_data()
    {
        // Flag 1 is Hidden and 2 is Fallback, so "b:3" is a scheme that is both.
        QTest::addColumn<QStringList>("schemes"); // name:flags
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("base"); // the name; empty for a default scheme
        QTest::newRow("empty registry") << QStringList() << "" << "";
        QTest::newRow("empty registry, selected") << QStringList() << "a" << "";
        // The selected name wins over everything else: "c" is hidden and "b" is marked Fallback,
        // and still "c" is the base.
        QTest::newRow("selected found") << QStringList{"a:0", "b:2", "c:1"} << "c" << "c";
        // An unknown selected name is passed over without effect. Of the two schemes marked
        // Fallback the first in the list is taken, even though the visible "a" stands before both.
        QTest::newRow("selected missing, fallback") << QStringList{"a:0", "b:2", "c:2"} << "x" << "b";
        // Hidden does not rule out a fallback. It only matters in the next step, where no scheme
        // is marked Fallback and the first visible one is looked for.
        QTest::newRow("hidden fallback") << QStringList{"a:0", "b:3"} << "" << "b";
        QTest::newRow("first not hidden") << QStringList{"a:1", "b:0", "c:0"} << "" << "b";
        // When neither a selection, a fallback nor a visible scheme exists, the answer is a
        // default-constructed scheme and not one of the hidden ones.
        QTest::newRow("all hidden") << QStringList{"a:1", "b:1"} << "" << "";
    }
    void baseScheme()
    {
        QFETCH(QStringList, schemes);
        QFETCH(QString, selected);
        QFETCH(QString, base);
        ColorSchemes registry;
        for (const QString &description : schemes) {
            ColorScheme scheme;
            scheme.name = description.section(u':', 0, 0);
            scheme.flags = description.section(u':', 1).toUInt();
            // Gives each scheme a colour made from its first letter, for instance blue 97 for "a",
            // so that none of them equals a default scheme. Names in the rows must not be empty,
            // since their first character is read here.
            scheme.entries[5].color = QColor(10, 20, scheme.name.at(0).unicode());
            registry.schemes().append(scheme);
        }
        registry.setSelectedSchemeName(selected);
        const ColorScheme found = registry.baseScheme();
        QCOMPARE(found.name, base);
        // An empty name alone would not prove a default scheme, so its parent, flags and entries
        // are compared as well.
        if (base.isEmpty())
            QCOMPARE(difference(found, ColorScheme()), QString());
    }

    void findScheme()
    {
        ColorSchemes registry = builtinRegistry();
        // A second "Light" behind the built-in one, with different entries, parent and flags, so
        // that it is clear which of the two a look-up returned.
        ColorScheme twin(true);
        twin.name = QStringLiteral("Light");
        twin.inherits = QStringLiteral("Dark");
        twin.flags = ColorScheme::Hidden;
        registry.schemes().append(twin);
        ColorScheme out;
        out.name = QStringLiteral("untouched");
        // The failing look-ups come first, while the output still has its marker name. They show
        // that a miss leaves the output alone and that names are matched with regard to case.
        QVERIFY(!registry.findScheme(QString(), out));
        QVERIFY(!registry.findScheme(QStringLiteral("light"), out));
        QCOMPARE(out.name, QStringLiteral("untouched"));
        QVERIFY(registry.findScheme(QStringLiteral("Light"), out));
        // Position 8 is the built-in "Light". With two schemes of one name the earlier one is
        // found.
        QCOMPARE(difference(out, registry.schemes().at(8)), QString());
    }

    void furnitureStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("furniture");
        // The numbers lie mostly at the edges of the ranges: 16 is outside and 17 inside, 28
        // inside and 29 outside, 61 outside and 62 inside. Numbers that are no style at all, -1,
        // 74 and 1000, must be answered with false too.
        for (int style : {16, 29, 59, 61, 66, 71, 73, -1, 74, 1000, 0, 32})
            QTest::addRow("%d", style) << style << false;
        for (int style : {17, 28, 33, 58, 62, 65, 72, 20, 40})
            QTest::addRow("%d", style) << style << true;
    }
    void furnitureStyles()
    {
        QFETCH(int, style);
        QFETCH(bool, furniture);
        QCOMPARE(ColorSchemes::isFurnitureStyle(style), furniture);
    }

    void builtinOrder()
    {
        ColorSchemes registry = builtinRegistry();
        QStringList names;
        for (const ColorScheme &scheme : registry.schemes()) {
            names.append(scheme.name);
            QCOMPARE(scheme.inherits, QString());
            QCOMPARE(scheme.flags, 0u);
            // Styles 64 and 73 stay Automatic in all built-in schemes. derivedRegistry() counts on
            // this when it gives style 64 a colour to create a difference.
            QVERIFY2(!scheme.entries[64].color.isValid() && !scheme.entries[73].color.isValid(),
                     qPrintable(scheme.name));
            QCOMPARE(scheme.entries[30], scheme.entries[29]); // the delimiter as the string
        }
        QCOMPARE(names, builtinNames);
        // No name is selected and no built-in scheme has a flag, so the base is simply the first
        // in the list. The order of the built-ins therefore decides which scheme completes a
        // stored list.
        QCOMPARE(registry.baseScheme().name, QStringLiteral("Tessary Standard"));
        // A second call appends the same again; look-ups find the first.
        const ColorScheme first = registry.schemes().at(1);
        // The scheme to compare with was copied before this call, because appending to the list
        // may move its elements and would leave a reference dangling.
        registry.addBuiltinSchemes();
        QCOMPARE(registry.schemes().size(), 22);
        // Position 12 is the second "Tessary Dark", 11 places after the first. Its changed text
        // colour would show up in the comparison below if the look-up returned this one.
        registry.schemes()[12].entries[0].color = Qt::magenta;
        ColorScheme found;
        QVERIFY(registry.findScheme(QStringLiteral("Tessary Dark"), found));
        QCOMPARE(difference(found, first), QString());
    }

    void tessaryStandard()
    {
        // Taken as a copy, since the registry is a temporary that is gone at the end of this
        // statement.
        const ColorScheme scheme = builtinRegistry().schemes().at(0);
        for (int style = 0; style < ColorScheme::EntryCount; ++style) {
            const auto &row = standardTable[style];
            // The effects column is decimal text, where "1" is bold and "2" italic, so that a row
            // can be a plain array of strings.
            const ColorSchemeEntry expected = makeEntry(row[0], row[1], QByteArray(row[2]).toUInt());
            QVERIFY2(scheme.entries[std::size_t(style)] == expected,
                     qPrintable(QStringLiteral("style %1: %2").arg(style).arg(describe(scheme.entries[style]))));
        }
    }

    // The telling colours of every built-in scheme.
    void tellingColours_data()
    {
        QTest::addColumn<QStringList>("row"); // text, keyword, comment, string, literal, preprocessor, background, selection
        // The lambda's parameter type lets a row be written as a bare list in braces. The name
        // must be spelled exactly as in the registry, because the test looks the scheme up by it.
        auto add = [](const char *name, QStringList row) { QTest::newRow(name) << row; };
        add("Tessary Standard", {"Automatic", "#000080 b", "#008000", "#c00000", "#c00000", "#008080", "Automatic", "#ffeb9c"});
        add("Tessary Dark", {"#808080", "#569cd6", "#608b4e i", "#bc8a74", "#bc8a74", "#008080", "#1a1a1a", "#434343"});
        add("Tessary High Contrast",
            {"Automatic", "#000080 b", "#008000 i", "#ff0000", "#ff0000", "#008080", "Automatic", "Automatic"});
        add("Microsoft Visual C++", {"Automatic", "#0000ff", "#008000", "#ff0000", "#ff0000", "#008080", "Automatic", "Automatic"});
        add("Borland C++Builder", {"#000000", "#000000 b", "#000080 i", "Automatic", "Automatic", "#008000", "Automatic", "Automatic"});
        add("Borland C++ 3.x", {"#ffff00", "#ffffff", "#c0c0c0", "#00ffff", "#00ffff", "#00ff00", "#000080", "#808080"});
        add("Project Builder", {"Automatic", "#700f50", "#236e25", "#891315", "#891315", "#683821", "Automatic", "#bfd8fa"});
        add("SlickEdit", {"Automatic", "#800080 b", "#008000 i", "#008080", "#008080", "#808000", "Automatic", "#d0d0d0"});
        add("Light", {"Automatic", "#0e7bd6", "#008000", "#a31515", "#098658", "#808080", "Automatic", "#add6ff"});
        add("Dark", {"Automatic", "#569cd6", "#57a64a", "#ce9178", "#b5cea8", "#9b9b9b", "Automatic", "#264f78"});
        add("Green", {"#00f000", "#00f000", "#00a600", "#00ce00", "#00ce00", "#009b00", "Automatic", "#004f00"});
    }
    void tellingColours()
    {
        QFETCH(QStringList, row);
        ColorScheme scheme;
        QVERIFY(builtinRegistry().findScheme(QString::fromLatin1(QTest::currentDataTag()), scheme));
        // The style behind each column, in the column order given above and not in style order.
        // The two lists have to be changed together: the third column is the comment, style 2, and
        // the fourth the string, style 29.
        const int styles[] = {0, 3, 2, 29, 1, 6, 17, 18};
        for (int i = 0; i < 8; ++i) {
            const ColorSchemeEntry &entry = scheme.entries[std::size_t(styles[i])];
            const QString color = row.at(i).section(u' ', 0, 0);
            const QString effect = row.at(i).section(u' ', 1);
            // A cell such as "#608b4e i" splits into the colour and the letter i for italic, which
            // is 2. Without a letter the second section is empty and the entry must have no
            // effects at all.
            const quint32 effects = effect == u'b' ? 1 : effect == u'i' ? 2 : 0;
            // colorToString() writes an alpha for a colour that is not opaque, so a translucent
            // colour of the right hue does not match the six digits in the row.
            QVERIFY2(colorToString(entry.color) == color && entry.effects == effects,
                     qPrintable(QStringLiteral("style %1: %2").arg(styles[i]).arg(describe(entry))));
        }
    }

    // Markers, lint, spelling and line numbers: style -> "colour on background".
    void markerColours_data()
    {
        QTest::addColumn<QStringList>("row"); // fixme, attention, lint, spelling, line number, its highlight
        const QStringList classic = {"#ffffff on #ff0000", "#ffff00 on #ff6600", "#ff6600", "Automatic", "Automatic",
                                     "Automatic"};
        // The first eight built-in schemes share one set of marker colours. Only the last three
        // have rows of their own, so a scheme inserted among the first eight shifts which names
        // this loop covers.
        for (int i = 0; i < 8; ++i)
            QTest::newRow(qPrintable(builtinNames.at(i))) << classic;
        QTest::newRow("Light") << QStringList{"Automatic on #aa0000", "Automatic on #ff6600", "#ff6600", "#e51400",
                                              "Automatic", "Automatic"};
        QTest::newRow("Dark") << QStringList{"Automatic on #aa0000", "Automatic on #ff6600", "#ff6600", "#ee836e",
                                             "#004c88", "#0078d7"};
        QTest::newRow("Green") << QStringList{"Automatic on #000000", "Automatic on #006600", "#006600", "#00ff00",
                                              "#009600", "#00f000"};
    }
    void markerColours()
    {
        QFETCH(QStringList, row);
        ColorScheme scheme;
        QVERIFY(builtinRegistry().findScheme(QString::fromLatin1(QTest::currentDataTag()), scheme));
        const int styles[] = {10, 11, 12, 33, 34, 35};
        for (int i = 0; i < 6; ++i) {
            const ColorSchemeEntry &entry = scheme.entries[std::size_t(styles[i])];
            // The background is added only when there is one. White on red thus gives "#ffffff on
            // #ff0000", and an entry without a background is compared by its colour alone, so a
            // stray background fails.
            QString shown = colorToString(entry.color);
            if (entry.backgroundColor.isValid())
                shown += QStringLiteral(" on ") + colorToString(entry.backgroundColor);
            QCOMPARE(shown, row.at(i));
        }
        // Fold rules: Green's own, else the base's (dark: the two swapped).
        const bool green = scheme.name == QLatin1String("Green");
        // These three are the schemes whose fold rules follow the dark base. A new scheme on the
        // dark base has to be named here, or the light values are expected of it.
        const bool dark = QStringList{"Tessary Dark", "Borland C++ 3.x", "Dark"}.contains(scheme.name);
        const QString rule = green ? "#009600" : dark ? "#606060" : "#a0a0a0";
        const QString highlight = green ? "#00f000" : dark ? "#a0a0a0" : "#606060";
        QCOMPARE(colorToString(scheme.entries[40].color), rule);
        QCOMPARE(colorToString(scheme.entries[41].color), highlight);
    }

    void bases()
    {
        const ColorScheme lightBase(false);
        const ColorScheme darkBase(true);
        // Collects the styles in which the two bases differ independently of baseTable, so the
        // list compared at the end is a second check of the same fact.
        QList<int> differing;
        for (int style = 0; style < ColorScheme::EntryCount; ++style) {
            const ColorSchemeEntry &light = lightBase.entries[std::size_t(style)];
            const ColorSchemeEntry &dark = darkBase.entries[std::size_t(style)];
            if (!(light == dark))
                differing.append(style);
            QVERIFY(light.effects == 0 && dark.effects == 0);
            QVERIFY(!light.backgroundColor.isValid() && !dark.backgroundColor.isValid());
            // A style without a row in baseTable keeps this value for both bases and must
            // therefore be Automatic.
            QString expectedLight = QStringLiteral("Automatic");
            QString expectedDark = expectedLight;
            for (const auto &row : baseTable) {
                if (row.style == style) {
                    expectedLight = QLatin1String(row.light);
                    expectedDark = QLatin1String(row.dark);
                }
            }
            QCOMPARE(colorToString(light.color), expectedLight);
            QCOMPARE(colorToString(dark.color), expectedDark);
        }
        // These are the styles whose two columns in baseTable are not alike. Giving one of the
        // bases a new colour means changing both the table and this list.
        QCOMPARE(differing, (QList<int>{40, 41, 62, 65, 66, 67, 68, 69, 70, 71, 72}));
        QVERIFY(lightBase.name.isEmpty() && lightBase.inherits.isEmpty() && lightBase.flags == 0);
    }

    void styleKeys()
    {
        for (int style = 0; style < ColorScheme::EntryCount; ++style) {
            // The two look-ups are checked against one list in both directions, so a key that is
            // swapped or used twice fails. The keys are what colour-scheme files hold, which is
            // why a change here affects files already written.
            QCOMPARE(styleKeyName(style), QByteArray(expectedKeys[style]));
            QCOMPARE(styleForKey(expectedKeys[style]), style);
        }
        // A number just below or above the range answers with an empty name and does not read past
        // the table.
        QCOMPARE(styleKeyName(-1), QByteArray());
        QCOMPARE(styleKeyName(74), QByteArray());
        QCOMPARE(styleForKey("Editor-Text"), -1);
        QCOMPARE(styleForKey(""), -1);
        // This text is longer than the key "line-number" and shorter than "line-number-highlight".
        // It must match neither, so a key has to agree over its whole length.
        QCOMPARE(styleForKey("line-number-"), -1);
    }

    // The main window's steps: decode the setting, put it in effect, store
    // the completed list when entries were missing.
    void updateFromSetting()
    {
        editortest::TemporarySettings settings;
        ColorSchemes registry = builtinRegistry();
        // No list has been set by the test yet, so all entries are missing. They come from the
        // base scheme, the call answers true, and the completed list is found in the setting
        // afterwards.
        QVERIFY(registry.updateFromSetting());
        QCOMPARE(difference(registry.currentScheme(), registry.schemes().at(0)), QString());
        EnvironmentPropertyValue *setting = environmentSettings->setting(QStringLiteral("Text Editor/Color Scheme V4"));
        QCOMPARE(setting->listValue(true), ColorSchemes::encodeColorScheme(registry.schemes().at(0)));
        // A complete list is put in effect as it stands and not written.
        QStringList stored = ColorSchemes::encodeColorScheme(registry.schemes().at(9));
        // The semicolon and the backslash make sure that the name survives the escaping of the
        // stored list. Item 4 below is style 3, with all three effects and a colour that marks it
        // as the user's own.
        stored[0] = QStringLiteral("Mine; with \\ escapes");
        stored[4] = QStringLiteral("7,#123456,Automatic");
        editortest::setSetting("Text Editor/Color Scheme V4", joinEscapedList(stored));
        // Remembered to show that the generation changes whenever a scheme is put in effect, also
        // when the call answers false because nothing had to be completed.
        const quint64 generation = registry.generation();
        QVERIFY(!registry.updateFromSetting());
        QVERIFY(registry.generation() != generation);
        QCOMPARE(ColorSchemes::encodeColorScheme(registry.currentScheme()), stored);
        // An empty item is completed from the base and the list stored again.
        stored[10] = QString();
        editortest::setSetting("Text Editor/Color Scheme V4", joinEscapedList(stored));
        QVERIFY(registry.updateFromSetting());
        QCOMPARE(registry.currentScheme().entries[9], registry.schemes().at(0).entries[9]);
        QCOMPARE(setting->listValue(true).at(10), ColorSchemes::encodeColorScheme(registry.schemes().at(0)).at(10));
    }

    // Files written in the three modes: xmllint accepts them, the Python
    // reader finds the exact layout and the registry's colours, and reading
    // them back gives the same schemes.
    void writtenFiles_data()
    {
        QTest::addColumn<bool>("onlyDifferences");
        QTest::addColumn<bool>("allEntries");
        QTest::newRow("full") << false << false;
        QTest::newRow("differences") << true << false;
        QTest::newRow("all entries") << false << true;
        QTest::newRow("differences, all entries") << true << true;
    }
    void writtenFiles()
    {
        QFETCH(bool, onlyDifferences);
        QFETCH(bool, allEntries);
        // A helper cannot end its caller, so an empty path for either program makes this function
        // return by itself.
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        if (xmllint.isEmpty())
            return;
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("schemes.xml"));
        const ColorSchemes registry = derivedRegistry();
        // The file holds all 14 schemes of the registry, the built-in ones included, so that
        // parents stand before their children when it is read.
        QVERIFY(registry.writeSchemeFile(path, onlyDifferences, allEntries));

        QProcess lint;
        // With --noout the tool only parses, and its exit code is non-zero when the file is not
        // well formed. A program that could not be started fails at the wait before that code is
        // looked at.
        lint.start(xmllint, {QStringLiteral("--noout"), path});
        QVERIFY(lint.waitForFinished(30000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        QProcess reader;
        reader.start(python, {QStringLiteral(TESSARY_TEST_DATA "/colorschemefile.py"), path});
        QVERIFY(reader.waitForFinished(30000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        // The script prints one JSON object per scheme in file order. Output that is no JSON gives
        // an empty array, which the size check catches before anything is indexed.
        const QJsonArray schemes = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
        QCOMPARE(schemes.size(), registry.schemes().size());
        for (int i = 0; i < schemes.size(); ++i)
            compareWritten(schemes.at(i).toObject(), registry, registry.schemes().at(i), onlyDifferences, allEntries);

        // Reading appends and never merges by name, so 11 built-in schemes and the 14 from the
        // file make 25, with the file's first scheme at position 11.
        ColorSchemes readBack = builtinRegistry();
        QVERIFY(readBack.readSchemeFile(path));
        QCOMPARE(readBack.schemes().size(), 11 + registry.schemes().size());
        for (int i = 0; i < registry.schemes().size(); ++i) {
            ColorScheme expected = registry.schemes().at(i);
            // The expected scheme is adjusted to what a file can hold. The translucent selection
            // of "Night Shift", #80434343, comes back as opaque #434343. Automatic colours are
            // left as they are.
            for (ColorSchemeEntry &entry : expected.entries) {
                if (entry.color.isValid())
                    entry.color.setAlpha(255); // colours are written without alpha
            }
            QCOMPARE(difference(readBack.schemes().at(11 + i), expected), QString());
        }
    }

    // Edge cases of the reader on small files.
    void readFile_data()
    {
        QTest::addColumn<QByteArray>("body"); // between <schemes> and </schemes>
        QTest::addColumn<QStringList>("expected"); // name|inherits|flags|style=entry...
        QTest::addColumn<QString>("log");
        QTest::newRow("no scheme") << QByteArray() << QStringList() << "";
        // A line replaces the colour and the background as a pair: without a color attribute the
        // colour becomes Automatic and the parent's #000080 is lost. The parent's bold remains,
        // and the comment, which has no line, keeps the parent's entry.
        QTest::newRow("colour without color attribute")
            << QByteArray("<scheme name=\"d\" inherits=\"Tessary Standard\">"
                          "<scheme-color name=\"keyword\" background-color=\"#00ff00\"/></scheme>")
            << QStringList{"d|Tessary Standard|0|3=1,Automatic,#ff00ff00|2=0,#ff008000,Automatic"} << "";
        // Effects are switched on by "1" alone. The "true" for italic has no effect, so the
        // literal ends up with underline only, which is 4.
        QTest::newRow("effect values")
            << QByteArray("<scheme name=\"e\"><scheme-color name=\"literal\" bold=\"0\" italic=\"true\" underline=\"1\"/>"
                          "<scheme-color name=\"comment\" bold=\"1\" color=\"red\"/></scheme>")
            << QStringList{"e||0|1=4,Automatic,Automatic|2=1,#ffff0000,Automatic"} << "";
        // Effects of a line are added to those of the parent: bold 1 and italic 2 give 3. A file
        // can therefore not take an effect away from an inherited entry.
        QTest::newRow("parent's effects kept")
            << QByteArray("<scheme name=\"k\" inherits=\"Tessary Standard\"><scheme-color name=\"keyword\" italic=\"1\" "
                          "color=\"#123\"/></scheme>")
            << QStringList{"k|Tessary Standard|0|3=3,#ff112233,Automatic"} << "";
        // Flags are read differently from effects. "0" and an empty value leave them off, while
        // "yes" and even "no" switch them on, giving 1 + 2 = 3. They are not inherited either: "p"
        // has 0 although its parent has 3.
        QTest::newRow("flags")
            << QByteArray("<scheme name=\"h0\" hidden=\"0\" fallback=\"\"/><scheme name=\"h1\" hidden=\"yes\" "
                          "fallback=\"no\"/><scheme name=\"p\" inherits=\"h1\" hidden=\"0\"/>")
            << QStringList{"h0||0", "h1||3", "p|h1|0"} << "";
        // The parent is looked up while the child is being read, so one that follows later is not
        // found. The child keeps the parent's name and its own colours, and its other entries come
        // from no parent.
        QTest::newRow("parent later in the file")
            << QByteArray("<scheme name=\"child\" inherits=\"later\"><scheme-color name=\"link\" color=\"#010203\"/>"
                          "</scheme><scheme name=\"later\"/>")
            << QStringList{"child|later|0|73=0,#ff010203,Automatic|3=0,Automatic,Automatic", "later||0"}
            << "error: could not find inherited color scheme later\n";
        // Two schemes of one name are both kept, in file order. Look-ups by name then reach the
        // first.
        QTest::newRow("two of one name")
            << QByteArray("<scheme name=\"twin\"><scheme-color name=\"value\" color=\"#111111\"/></scheme>"
                          "<scheme name=\"twin\"><scheme-color name=\"value\" color=\"#222222\"/></scheme>")
            << QStringList{"twin||0|59=0,#ff111111,Automatic", "twin||0|59=0,#ff222222,Automatic"} << "";
        // A key in the wrong case is skipped without a log line. An unknown element is no barrier,
        // and the colour inside it still belongs to the scheme around it.
        QTest::newRow("unknown keys and nesting")
            << QByteArray("<scheme name=\"u\"><scheme-color name=\"Keyword\" color=\"red\"/>"
                          "<group><scheme-color name=\"guide\" color=\"#abcdef\"/></group></scheme>")
            << QStringList{"u||0|3=0,Automatic,Automatic|28=0,#ffabcdef,Automatic"} << "";
        // A colour counts for every scheme it stands in, however deep.
        QTest::newRow("nested schemes")
            << QByteArray("<scheme name=\"outer\"><scheme-color name=\"keyword\" color=\"red\"/><scheme name=\"inner\">"
                          "<scheme-color name=\"comment\" color=\"#010203\"/></scheme></scheme>")
            << QStringList{"outer||0|3=0,#ffff0000,Automatic|2=0,#ff010203,Automatic",
                           "inner||0|2=0,#ff010203,Automatic|3=0,Automatic,Automatic"}
            << "";
        // The deepest element is exactly at the limit: 1 for <schemes>, 1 for <scheme>, 253 groups
        // and the colour itself make 256 levels.
        QTest::newRow("nested as deep as allowed")
            << QByteArray("<scheme name=\"deep\">" + QByteArray("<g>").repeated(253) + "<scheme-color name=\"comment\" "
                          "color=\"#010203\"/>" + QByteArray("</g>").repeated(253) + "</scheme>")
            << QStringList{"deep||0|2=0,#ff010203,Automatic"} << "";
        QTest::newRow("escaped name") << QByteArray("<scheme name=\"a &quot;b&quot; &amp; &lt;c&gt;\"/>")
                                      << QStringList{"a \"b\" & <c>||0"} << "";
    }
    void readFile()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);
        QFETCH(QString, log);
        QTemporaryDir directory;
        const QString path = writeText(directory.filePath(QStringLiteral("s.xml")),
                                       "<!DOCTYPE Studio_Color_Scheme_File>\n<schemes>" + body + "</schemes>\n");
        ColorSchemes registry = builtinRegistry();
        bool read = false;
        // The result is carried out of the lambda in a variable, since logged() returns the log.
        // All rows here must read successfully, also the one that logs an error.
        QCOMPARE(logged([&] { read = registry.readSchemeFile(path); }), log);
        QVERIFY(read);
        QCOMPARE(registry.schemes().size(), 11 + expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const ColorScheme &scheme = registry.schemes().at(11 + i);
            // The parts are the name, the parent, the flags and then any number of entry checks.
            // The separator means that a scheme name in these rows cannot contain "|".
            const QStringList parts = expected.at(i).split(u'|');
            QCOMPARE(scheme.name, parts.at(0));
            QCOMPARE(scheme.inherits, parts.at(1));
            QCOMPARE(scheme.flags, parts.at(2).toUInt());
            for (const QString &check : parts.mid(3)) {
                // A check like "3=1,Automatic,#ff00ff00" is split at the "=": style 3 on the left
                // and the text of describe() on the right.
                const int style = check.section(u'=', 0, 0).toInt();
                QCOMPARE(describe(scheme.entries[std::size_t(style)]), check.section(u'=', 1));
            }
        }
    }

    // Files that cannot be read: false, one logged line naming the file and
    // the reason, and the registry as it was.
    void unreadableFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<dir>" for a directory in place of the file
        QTest::addColumn<QString>("reason");
        QTest::newRow("other type") << QByteArray("<!DOCTYPE Lumora_Project_File>\n<schemes/>\n")
                                    << "Cannot load $FILE.<p>The document is not of type Studio_Color_Scheme_File.";
        QTest::newRow("no type") << QByteArray("<schemes><scheme name=\"x\"/></schemes>\n")
                                 << "Cannot load $FILE.<p>The document is not of type Studio_Color_Scheme_File.";
        QTest::newRow("malformed") << QByteArray("<!DOCTYPE Studio_Color_Scheme_File>\n<schemes>\n<scheme>\n")
                                   << "$FILE: Premature end of document. line: 4 column: 0";
        QTest::newRow("a second declaration inside the document")
            << QByteArray("<!DOCTYPE Studio_Color_Scheme_File>\n<schemes>\n<!DOCTYPE Studio_Color_Scheme_File>\n"
                          "<scheme name=\"x\"/>\n</schemes>\n")
            << "$FILE: a document type declaration after the document's start line: 3 column: 35";
        // Nesting past 256 levels is refused where it starts, also for
        // 200,000 levels (read as a tree, such a file took minutes).
        const QByteArray deepStart = "<!DOCTYPE Studio_Color_Scheme_File>\n<schemes><scheme name=\"d\">";
        // Two levels are open before the groups, so the 254th group is at level 256 and the 255th
        // is refused. The column is counted to the end of that tag: 26 characters before the
        // groups plus 255 times 3 is 791.
        QTest::newRow("nested too deep")
            << QByteArray(deepStart + QByteArray("<g>").repeated(255) + QByteArray("</g>").repeated(255)
                          + "</scheme></schemes>\n")
            << "$FILE: elements nested deeper than 256 levels line: 2 column: 791";
        // The same limit is hit at the 255th repeated tag of eight characters, 26 + 255 * 8 =
        // 2066. The missing end tags do not matter because reading stops there, well before the
        // end.
        QTest::newRow("200,000 levels")
            << QByteArray(deepStart + QByteArray("<scheme>").repeated(200000)) << "$FILE: elements nested deeper than "
               "256 levels line: 2 column: 2066";
        QTest::newRow("directory") << QByteArray("<dir>") << "Cannot open $FILE for reading: not a regular file";
        QTest::newRow("missing") << QByteArray("<none>") << "Cannot open $FILE for reading";
    }
    void unreadableFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("s.xml"));
        if (content == "<dir>")
            QVERIFY(QDir().mkdir(path));
        else if (content != "<none>")
            QVERIFY(!writeText(path, content).isEmpty());
        // A registry with derived schemes is used so that the comparison below also covers parents
        // and flags.
        ColorSchemes registry = derivedRegistry();
        bool read = true;
        const QString log = logged([&] { read = registry.readSchemeFile(path); });
        QVERIFY(!read);
        // The temporary path is different in each run, so it is put in for $FILE here. Comparing
        // the whole log also proves that there is exactly one line.
        QCOMPARE(log, QStringLiteral("error: error: ") + QString(reason).replace(QStringLiteral("$FILE"), path) +
                          u'\n');
        // Built afresh as the yardstick, since the registry under test is the one that might have
        // been altered.
        const ColorSchemes unchanged = derivedRegistry();
        QCOMPARE(registry.schemes().size(), unchanged.schemes().size());
        for (int i = 0; i < unchanged.schemes().size(); ++i)
            QCOMPARE(difference(registry.schemes().at(i), unchanged.schemes().at(i)), QString());
    }

    // The writer's exact text for small registries.
    void writeLayout_data()
    {
        QTest::addColumn<bool>("onlyDifferences");
        QTest::addColumn<bool>("allEntries");
        QTest::addColumn<QByteArray>("text");
        // The first scheme has no parent to be compared with, so its text is the same in both
        // modes. Its comment colour is translucent in the registry and is written without alpha.
        const QByteArray head = "<!DOCTYPE Studio_Color_Scheme_File>\n<schemes>\n"
                                "  <scheme name=\"P\">\n"
                                "    <scheme-color name=\"comment\" color=\"#00ff00\" background-color=\"#102030\" italic=\"1\" />\n"
                                "    <scheme-color name=\"line-number\" color=\"#000001\" />\n"
                                "    <scheme-color name=\"line-number-highlight\" color=\"#000002\" />\n"
                                "  </scheme>\n";
        // Lines are sorted by key and not by style number: "enum" is style 67 and stands before
        // "line-number", style 34. The child repeats "line-number" although it equals the
        // parent's, and the scheme without entries has one blank line between its tags.
        QTest::newRow("full") << false << false
                              << head + "  <scheme name=\"C\" inherits=\"P\" hidden=\"1\" fallback=\"1\">\n"
                                        "    <scheme-color name=\"comment\" color=\"#00ff00\" background-color=\"#102030\" bold=\"1\" italic=\"1\" />\n"
                                        "    <scheme-color name=\"enum\" color=\"#ff0000\" />\n"
                                        "    <scheme-color name=\"line-number\" color=\"#000001\" />\n"
                                        "    <scheme-color name=\"line-number-highlight\" color=\"#000003\" />\n"
                                        "  </scheme>\n"
                                        "  <scheme name=\"E\">\n\n  </scheme>\n</schemes>\n";
        // Of the child's effects only the added bold is written, since the parent's italic is
        // inherited. Colour and background are repeated although unchanged, because a line without
        // them would read as Automatic. "line-number" equals the parent's and is left out.
        QTest::newRow("differences") << true << false
                                     << head + "  <scheme name=\"C\" inherits=\"P\" hidden=\"1\" fallback=\"1\">\n"
                                               "    <scheme-color name=\"comment\" color=\"#00ff00\" background-color=\"#102030\" bold=\"1\" />\n"
                                               "    <scheme-color name=\"enum\" color=\"#ff0000\" />\n"
                                               "    <scheme-color name=\"line-number-highlight\" color=\"#000003\" />\n"
                                               "  </scheme>\n"
                                               "  <scheme name=\"E\">\n\n  </scheme>\n</schemes>\n";
    }
    void writeLayout()
    {
        QFETCH(bool, onlyDifferences);
        QFETCH(bool, allEntries);
        QFETCH(QByteArray, text);
        ColorSchemes registry;
        // A default-constructed scheme has no colours at all, unlike one built from a base. That
        // keeps the expected text down to the entries set here.
        ColorScheme parent;
        parent.name = QStringLiteral("P");
        parent.entries[2] = makeEntry("#8000ff00", "#102030", ColorSchemeEntry::Italic);
        parent.entries[34].color = QColor(0, 0, 1);
        parent.entries[35].color = QColor(0, 0, 2);
        // Copying the parent first makes the three entries changed below the only differences:
        // bold on the comment, the enum colour and the highlighted line number.
        ColorScheme child = parent;
        child.name = QStringLiteral("C");
        child.inherits = QStringLiteral("P");
        child.flags = ColorScheme::Hidden | ColorScheme::Fallback;
        child.entries[2].effects |= ColorSchemeEntry::Bold;
        child.entries[67].color = Qt::red;
        child.entries[35].color = QColor(0, 0, 3);
        ColorScheme empty;
        empty.name = QStringLiteral("E");
        registry.schemes() = {parent, child, empty};
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("s.xml"));
        QVERIFY(registry.writeSchemeFile(path, onlyDifferences, allEntries));
        QCOMPARE(readBytes(path), text);
    }

    // "Default" and allEntries write every style, also those with the name
    // alone; a translucent colour reads back opaque.
    void everyStyleWritten()
    {
        ColorSchemes registry;
        ColorScheme scheme;
        // The scheme's name is what is being tested: both mode flags are off in the write below,
        // and the 74 lines come from this name.
        scheme.name = QStringLiteral("Default");
        scheme.entries[5].color = QColor(1, 2, 3, 4);
        registry.schemes().append(scheme);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("s.xml"));
        QVERIFY(registry.writeSchemeFile(path, false, false));
        const QList<QByteArray> lines = readBytes(path).split('\n');
        // The alpha of 4 is gone from the written colour. The line is compared as a whole, so it
        // also shows that no background and no effects were added.
        QCOMPARE(lines.count(QByteArray("    <scheme-color name=\"xml-markup\" color=\"#010203\" />")), 1);
        int styleLines = 0;
        for (const QByteArray &line : lines)
            styleLines += line.startsWith("    <scheme-color name=\"");
        QCOMPARE(styleLines, 74);
        ColorSchemes readBack;
        QVERIFY(readBack.readSchemeFile(path));
        QCOMPARE(readBack.schemes().at(0).entries[5].color.rgba(), QColor(1, 2, 3).rgba());
    }

    // A write that fails answers false and leaves what was there.
    void failedWrite_data()
    {
        QTest::addColumn<QString>("target"); // $DIR is a temporary directory
        // The parent of the target is a regular file, so no file can be created there.
        QTest::newRow("directory is a file") << "$DIR/file/s.xml";
        // This device can be opened, but writing to it fails for lack of space. It covers an error
        // that only appears once data is on its way.
        QTest::newRow("full device") << "/dev/full";
        // The folder is not empty, as the test puts another directory inside it, and that
        // directory must still be there afterwards.
        QTest::newRow("target is a directory") << "$DIR/folder";
    }
    void failedWrite()
    {
        QFETCH(QString, target);
        QTemporaryDir directory;
        QVERIFY(!writeText(directory.filePath(QStringLiteral("file")), "old bytes").isEmpty());
        QVERIFY(QDir().mkpath(directory.filePath(QStringLiteral("folder/inside"))));
        // The device path has no placeholder and passes through unchanged.
        target.replace(QStringLiteral("$DIR"), directory.path());
        const ColorSchemes registry = derivedRegistry();
        QVERIFY(!registry.writeSchemeFile(target, false, true));
        QCOMPARE(readBytes(directory.filePath(QStringLiteral("file"))), QByteArray("old bytes"));
        QVERIFY(QFileInfo(directory.filePath(QStringLiteral("folder/inside"))).isDir());
        // Hidden files are listed as well, so that a temporary file with a leading dot would be
        // noticed.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("file")}); // no temporary file left
    }

private:
    // One scheme as the Python reader saw it against the registry's.
    static void compareWritten(const QJsonObject &written, const ColorSchemes &registry, const ColorScheme &scheme,
                               bool onlyDifferences, bool allEntries)
    {
        // A failed check returns from this helper only. The test is marked as failed, and the
        // caller's loop goes on with the next scheme.
        QCOMPARE(written.value(QLatin1String("name")).toString(), scheme.name);
        QCOMPARE(written.value(QLatin1String("inherits")).toString(), scheme.inherits);
        QCOMPARE(written.value(QLatin1String("hidden")).toBool(), bool(scheme.flags & ColorScheme::Hidden));
        QCOMPARE(written.value(QLatin1String("fallback")).toBool(), bool(scheme.flags & ColorScheme::Fallback));
        ColorScheme parent;
        // Without a known parent there is nothing to compare with, so such a scheme is expected in
        // full even in the differences mode. The parent then stays default-constructed and is not
        // consulted for the decisions below.
        const bool compared = onlyDifferences && registry.findScheme(scheme.inherits, parent);
        QStringList expectedKeysWritten;
        for (int style = 0; style < ColorScheme::EntryCount; ++style) {
            const ColorSchemeEntry &entry = scheme.entries[std::size_t(style)];
            const ColorSchemeEntry &before = parent.entries[std::size_t(style)];
            // An effect counts as a difference only when the scheme adds it. From bold in the
            // parent to none in the child, 0 & ~1 is 0, and with equal colours no line is
            // expected, because the file format cannot express the removal.
            const bool differs = compared ? !(entry == before) && (entry.color != before.color ||
                                                                    entry.backgroundColor != before.backgroundColor ||
                                                                    (entry.effects & ~before.effects))
                                          : entry.color.isValid() || entry.backgroundColor.isValid() || entry.effects;
            if (differs || allEntries)
                expectedKeysWritten.append(QLatin1String(expectedKeys[style]));
        }
        // The expected keys were gathered in style order, while the file lists them by name. The
        // keys read from the file are not sorted, so the last comparison checks their order too.
        expectedKeysWritten.sort();
        QStringList keysWritten;
        for (const QJsonValue &value : written.value(QLatin1String("colors")).toArray()) {
            const QJsonObject line = value.toObject();
            const QString key = line.value(QLatin1String("key")).toString();
            keysWritten.append(key);
            const int style = styleForKey(key.toLatin1());
            // A key that belongs to no style gives -1 and has to stop the helper here, before it
            // is used as an index.
            QVERIFY(style >= 0);
            const ColorSchemeEntry &entry = scheme.entries[std::size_t(style)];
            // The same rule as for the differences: an effect the parent already has is not
            // repeated in the child's line, also when all entries are written.
            const quint32 effects = compared ? entry.effects & ~parent.entries[std::size_t(style)].effects
                                             : entry.effects;
            // The reader reports an attribute that is not in the file as null, which stands for
            // Automatic here. A key missing from the JSON object altogether is not null and gives
            // empty text, which matches no colour.
            auto colorOf = [&](const char *name) {
                const QJsonValue attribute = line.value(QLatin1String(name));
                return attribute.isNull() ? QStringLiteral("Automatic") : attribute.toString();
            };
            // Drops the alpha, as the writer does, so that a translucent colour in the registry
            // can be compared with the six digits in the file.
            auto opaque = [](const QColor &color) {
                return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("Automatic");
            };
            const QString what = scheme.name + u' ' + key;
            QVERIFY2(colorOf("color") == opaque(entry.color), qPrintable(what));
            QVERIFY2(colorOf("background") == opaque(entry.backgroundColor), qPrintable(what));
            QVERIFY2(line.value(QLatin1String("bold")).toBool() == bool(effects & 1), qPrintable(what));
            QVERIFY2(line.value(QLatin1String("italic")).toBool() == bool(effects & 2), qPrintable(what));
            QVERIFY2(line.value(QLatin1String("underline")).toBool() == bool(effects & 4), qPrintable(what));
        }
        // Both the set of keys and their order are compared, so a missing, surplus or repeated
        // line fails as well as a misplaced one.
        QCOMPARE(keysWritten, expectedKeysWritten);
    }
};

// Runs the tests on a plain core application. QColor needs no display, so the tests can run where
// there is none.
QTEST_GUILESS_MAIN(ColorSchemesTest)
#include "tst_colorschemes.moc"
