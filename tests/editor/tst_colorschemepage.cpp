// The editor's colour-scheme page: its rows in page order, the standard
// schemes offered, choosing and changing, and what accepting stores in
// "Text Editor/Color Scheme V4".

#include "editor/companions/colortoolbutton.h"
#include "editor/companions/editorcolorschemeoptions.h"
#include "settings/macros/escapedlist.h"
#include "tests/editor/editorsettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QToolButton>

namespace {

// Page order: style number and caption; colour rows first.
const struct
{
    // The style number, not the position on the page: it indexes a scheme's entries and is what
    // page.row() takes. "Editor Background" is first on the page but has style 17.
    int style;
    const char *caption;
} pageOrder[] = {
    {17, "Editor Background"}, {18, "Editor Selection"}, {19, "Find Highlight"}, {20, "Focused Execution Line"},
    {21, "Non-focused Execution Line"}, {22, "Brace-Match Fill"}, {23, "Brace-Match Connector"},
    {24, "Brace-Match Misaligned Connector"}, {25, "Cursor Line Highlight"}, {26, "Insert Cursor"},
    {27, "Overwrite Cursor"}, {28, "Guide"}, {36, "Warning"}, {62, "Warning Highlight"}, {37, "Error"},
    {61, "Address"}, {38, "Breakpoint"}, {39, "Bookmark"}, {40, "Fold Rule"}, {41, "Fold Rule Highlight"},
    {34, "Line Number"}, {35, "Line Number Highlight"}, {58, "Progress Bar"}, {65, "Reference Highlight"},
    {64, "Snippet Highlight"}, {33, "Spelling Error"}, {63, "Suggestion Highlight"}, {42, "Terminal Black"},
    {43, "Terminal Red"}, {44, "Terminal Green"}, {45, "Terminal Yellow"}, {46, "Terminal Blue"},
    {47, "Terminal Magenta"}, {48, "Terminal Cyan"}, {49, "Terminal White"}, {50, "Terminal Bright Black"},
    {51, "Terminal Bright Red"}, {52, "Terminal Bright Green"}, {53, "Terminal Bright Yellow"},
    {54, "Terminal Bright Blue"}, {55, "Terminal Bright Magenta"}, {56, "Terminal Bright Cyan"},
    {57, "Terminal Bright White"}, {72, "Text Highlight"}, {59, "Value"}, {60, "Value Changed"},
    {0, "Editor Text"}, {66, "Class"}, {2, "Comment"}, {4, "Disassembly"}, {67, "Enum"}, {68, "Enum Member"},
    {9, "Function"}, {3, "Keyword"}, {73, "Link"}, {1, "Literal"}, {69, "Macro"}, {7, "Operator"},
    {6, "Preprocessor Control"}, {8, "Register"}, {29, "String"}, {30, "String Delimiter"},
    {31, "String Escape"}, {70, "Type"}, {71, "Variable"}, {10, "FIXME"}, {11, "ATTENTION"}, {12, "Lint"},
    {13, "DocGen Keyword"}, {14, "DocGen Argument"}, {15, "DocGen Code/Verbatim"}, {16, "XML Attribute"},
    {32, "XML Delimiter"}, {5, "XML Markup"},
};

const char *const settingKey = "Text Editor/Color Scheme V4";

// Splits the stored value into its list. Item 0 is the scheme's name and style n is item n + 1,
// which is why the tests read style 3 at index 4.
QStringList storedSetting()
{
    return ColorSchemes::storedList(environmentSettings->setting(QString::fromLatin1(settingKey)));
}

// Writes the setting in the form a page reads. Call it before constructing the page, because the
// page decodes the setting at construction.
void store(const ColorScheme &scheme)
{
    editortest::setSetting(settingKey, joinEscapedList(ColorSchemes::encodeColorScheme(scheme)));
}

// Returns a copy that a test may alter without touching the registered scheme. The result of the
// lookup is not checked, so an unknown name yields a default-constructed scheme.
ColorScheme builtin(const char *name)
{
    ColorScheme scheme;
    ColorSchemes::instance().findScheme(QString::fromLatin1(name), scheme);
    return scheme;
}

} // namespace

class ColorSchemePageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The schemes must be set up before builtin() can find "Dark" below.
        ColorSchemes::setUp();
        // A hidden scheme, not offered by the page.
        ColorScheme hidden = builtin("Dark");
        // The copy needs its own name, since schemes are looked up by name.
        hidden.name = QStringLiteral("Hidden Night");
        hidden.flags = ColorScheme::Hidden;
        // A marker colour: hiddenScheme() recognises the stored scheme by it in row 3.
        hidden.entries[3].color = QColor(1, 2, 3);
        // Appended once and kept for the whole run, so every test sees this scheme in the list and
        // rowsInPageOrder() can check that the combo box leaves it out.
        ColorSchemes::instance().schemes().append(hidden);
    }

    // Each test gets fresh temporary settings, so a scheme stored by one does not reach the next.
    // cleanup() releases them first; otherwise the new object would be built while the old one was
    // still alive.
    void init() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void cleanup() { m_settings.reset(); }

    void rowsInPageOrder()
    {
        EditorColorSchemeOptions page;
        QVERIFY(!page.findChild<QLabel *>()); // nothing before the first showing
        page.initialize();
        auto *frame = page.findChild<QWidget *>(QStringLiteral("environment-options-button-frame"));
        QVERIFY(frame);
        QLayout *rows = frame->layout();
        // One row for each of the styles 0 to 73: 46 colour rows, then 28 text style rows.
        QCOMPARE(rows->count(), 74);
        for (int i = 0; i < 74; ++i) {
            // Each row is a nested layout with the caption at position 0 and the foreground button
            // at 1.
            QLayout *line = rows->itemAt(i)->layout();
            QVERIFY(line);
            auto *caption = qobject_cast<QLabel *>(line->itemAt(0)->widget());
            QVERIFY(caption);
            QCOMPARE(caption->text(), QString::fromLatin1(pageOrder[i].caption));
            const ColorSchemeRow *row = page.row(pageOrder[i].style);
            QVERIFY(row);
            QCOMPARE(line->itemAt(1)->widget(), row->foreground);
            // Position 45, "Value Changed", is the last colour row and 46, "Editor Text", the
            // first style row. Only style rows have a background button and effect toggles; in
            // colour rows those pointers are null.
            const bool styleRow = i >= 46;
            QCOMPARE(row->background != nullptr, styleRow);
            QCOMPARE(row->bold != nullptr, styleRow);
            // A popup delay of 1 leaves the button without a drop-down strip.
            QCOMPARE(row->foreground->popupDelay(), 1);
            QVERIFY(row->foreground->dropdownRect().isEmpty());
        }
        // The combo box offers the schemes that are not hidden, in order.
        auto *combo = page.findChild<QComboBox *>(QStringLiteral("color-scheme-combo:flat"));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 11);
        QCOMPARE(combo->itemText(10), QStringLiteral("Green"));
    }

    // A stored hidden scheme matches no entry: the combo box stays on its
    // first entry and the page keeps the stored colours.
    void hiddenScheme()
    {
        ColorScheme hidden;
        QVERIFY(ColorSchemes::instance().findScheme(QStringLiteral("Hidden Night"), hidden));
        store(hidden);
        EditorColorSchemeOptions page;
        page.initialize();
        auto *combo = page.findChild<QComboBox *>(QStringLiteral("color-scheme-combo:flat"));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(page.row(3)->foreground->color(), QColor(1, 2, 3));
        QCOMPARE(page.scheme().name, QStringLiteral("Hidden Night"));
        QCOMPARE(page.scheme().flags, 0u); // decoding keeps no flags
        // The first page has already decoded its scheme, so a second one is built to read the new
        // setting. An offered scheme does select its entry in the combo box.
        store(builtin("Light"));
        EditorColorSchemeOptions light;
        light.initialize();
        QCOMPARE(light.findChild<QComboBox *>(QStringLiteral("color-scheme-combo:flat"))->currentText(),
                 QStringLiteral("Light"));
    }

    // Choosing a scheme refreshes every row without reading the rows back
    // half-way (the page then holds the chosen scheme exactly); a changed
    // colour is stored with the chosen scheme's name.
    void chooseThenChange()
    {
        EditorColorSchemeOptions page;
        page.initialize();
        // The argument is a position among the offered schemes; 1 is "Tessary Dark".
        page.selectColorScheme(1);
        const ColorScheme dark = builtin("Tessary Dark");
        // Compares the whole scheme. If refreshing one row wrote the rows back, values of the
        // previous scheme still shown in later rows would get into this one.
        QVERIFY(page.scheme() == dark);
        QCOMPARE(page.row(17)->foreground->color(), dark.entries[17].color);
        QCOMPARE(page.row(2)->italic->isChecked(), true);
        page.row(3)->foreground->setColor(Qt::red);
        page.accept();
        const QStringList stored = storedSetting();
        QCOMPARE(stored.at(0), QStringLiteral("Tessary Dark"));
        // An item reads effects, foreground, background, with "Automatic" for a colour that is not
        // set. Only the foreground of style 3 was changed.
        QCOMPARE(stored.at(4), QStringLiteral("0,#ff0000,Automatic"));
        // Style 2 was not touched and keeps its effects value 2, which is italic.
        QCOMPARE(stored.at(3), QStringLiteral("2,#608b4e,Automatic"));
        // A position past the offered schemes copies nothing.
        page.selectColorScheme(99);
        QCOMPARE(page.scheme().entries[3].color, QColor(Qt::red));
    }

    void colorRowKeepsBackgroundAndEffects()
    {
        ColorScheme scheme = builtin("Tessary Standard");
        // Effects 6 is italic (2) plus underline (4). A colour row has no controls for effects or
        // background, so these values can survive only if the page carries them over from the
        // stored scheme.
        scheme.entries[18] = {6, QColor(1, 1, 1), QColor(2, 2, 2)};
        store(scheme);
        EditorColorSchemeOptions page;
        page.initialize();
        page.row(18)->foreground->setColor(QColor(9, 9, 9));
        page.accept();
        QCOMPARE(storedSetting().at(19), QStringLiteral("6,#090909,#020202"));
    }

    void effectToggles()
    {
        store(builtin("Tessary Standard"));
        EditorColorSchemeOptions page;
        page.initialize();
        page.row(2)->bold->setChecked(true);
        // The toggle reaches the page's scheme at once, before accept(). Bold is bit 1.
        QCOMPARE(page.scheme().entries[2].effects, 1u);
        page.row(2)->underline->setChecked(true);
        page.accept();
        // Bold (1) and underline (4) combine to 5.
        QVERIFY(storedSetting().at(3).startsWith(QStringLiteral("5,")));
        page.row(2)->bold->setChecked(false);
        // Clearing bold removes its bit alone: 5 becomes 4, and underline stays.
        QCOMPARE(page.scheme().entries[2].effects, 4u);
    }

    // Accepting a page never shown stores the scheme decoded at
    // construction, completed from the base; the stored list decodes to it.
    void acceptWithoutShowing()
    {
        // A short list: the name and style 0 only. Semicolons separate the items, commas the parts
        // of one item.
        editortest::setSetting(settingKey, QStringLiteral("Mine;1,#123456,Automatic"));
        EditorColorSchemeOptions page;
        page.accept();
        const QStringList stored = storedSetting();
        // The name plus 74 styles: accepting writes the full list even though only one style was
        // stored.
        QCOMPARE(stored.size(), 75);
        QCOMPARE(stored.at(0), QStringLiteral("Mine"));
        QCOMPARE(stored.at(1), QStringLiteral("1,#123456,Automatic"));
        // Starts as true, so the check for false proves that decoding set it: a complete list
        // needs no upgrade.
        bool upgraded = true;
        const ColorScheme decoded = ColorSchemes::instance().decodeColorScheme(stored, upgraded);
        QVERIFY(!upgraded);
        QVERIFY(decoded == page.scheme());
        // Style 3 was missing from the short list, so its entry has to come from "Tessary
        // Standard".
        QCOMPARE(decoded.entries[3], builtin("Tessary Standard").entries[3]);
    }

private:
    // Held from init() to cleanup(), so it spans exactly one test.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

QTEST_MAIN(ColorSchemePageTest)
#include "tst_colorschemepage.moc"
