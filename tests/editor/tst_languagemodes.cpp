// How a code editor adapts to its file and to the settings: the parser a
// file's name selects, the language mode of its suffix and the values the
// mode gives (tab and indent sizes, column guides), the parser chosen from
// the menu, and the reaction to the scroll-bar and fold settings.

#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/languagemode.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditparserregistry.h"
#include "editor/parsers/codeeditline.h"
#include "project/propertyclass.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

#include <QScrollBar>
#include <QTest>

namespace {

// The parsers this test registers, each under its own caption.
struct LanguageModeParsers
{
    // These pointers only observe: registration takes each parser over through a unique_ptr and
    // hands back its address for comparison.
    CodeEditParser *cmake = nullptr;
    CodeEditParser *c = nullptr;
    CodeEditParser *text = nullptr;
};

// Registers the parsers on the first call and returns the same pointers afterwards. The static
// keeps the data rows and tests that call it from registering the same captions again.
const LanguageModeParsers &languageModeParsers()
{
    static const LanguageModeParsers parsers = [] {
        LanguageModeParsers made;
        // The first list holds extensions and the second whole file names, so this parser can be
        // reached by name only.
        made.cmake = registerCodeEditParser({}, {QStringLiteral("CMakeLists.txt")}, QStringLiteral("&CMake"),
                                            std::make_unique<editortest::TestParser>());
        // The upper-case "H" is deliberate: the row for x.h checks that the case of a registered
        // extension does not matter.
        made.c = registerCodeEditParser({QStringLiteral("c"), QStringLiteral("H")}, {}, QStringLiteral("&C"),
                                        std::make_unique<editortest::TestParser>());
        made.text = registerCodeEditParser({QStringLiteral("txt")}, {}, QStringLiteral("&Text"),
                                           std::make_unique<editortest::TestParser>());
        return made;
    }();
    return parsers;
}

} // namespace

class LanguageModesTest : public QObject
{
    Q_OBJECT

private:
    // Stands in for the settings during one test. Tests write to it through setSetting(), and one
    // adds a setting of its own.
    std::unique_ptr<editortest::TemporarySettings> m_settings;

private Q_SLOTS:
    // Runs before each data row too, so a tab size or keyword list set by one row cannot reach the
    // next.
    void init() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void cleanup() { m_settings.reset(); }

    void languageModeIndex_data()
    {
        QTest::addColumn<QString>("path");
        // The expected place in the table of language modes; 0 is what a path with an unknown
        // suffix or none gets.
        QTest::addColumn<int>("mode");
        QTest::newRow("java") << "/a/B.java" << 1;
        QTest::newRow("js") << "/a/b.js" << 5;
        QTest::newRow("json") << "/a/b.json" << 6;
        // Case is ignored when a suffix is looked up, so C selects mode 2 just as hpp does.
        QTest::newRow("MAIN.C") << "/a/MAIN.C" << 2;
        QTest::newRow("hpp") << "/a/b.hpp" << 2;
        QTest::newRow("S") << "/a/start.S" << 3;
        QTest::newRow("inc") << "/a/regs.inc" << 3;
        QTest::newRow("xml") << "/a/b.xml" << 4;
        QTest::newRow("solution, any case") << "/a/b.QXPROJECT" << 4;
        QTest::newRow("unknown extension") << "/a/b.zzq" << 0;
        QTest::newRow("no extension") << "/a/Makefile" << 0;
    }
    void languageModeIndex()
    {
        QFETCH(QString, path);
        QFETCH(int, mode);
        // The leading colons are needed: inside the class the plain name means this test slot,
        // which hides the function under test.
        QCOMPARE(::languageModeIndex(Path(path)), mode);
    }

    void setPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("parser"); // 0 none, 1 CMake, 2 C, 3 text
        QTest::addColumn<int>("tabSize");
        QTest::addColumn<bool>("assemblyLanguage");
        QTest::newRow("CMakeLists.txt by name") << "/p/CMakeLists.txt" << 1 << 8 << false;
        // Whole names are matched with their case, so the lower-case spelling misses the CMake
        // parser. Its txt extension then selects the text parser, number 3.
        QTest::newRow("cmakelists.txt falls back to the extension") << "/p/cmakelists.txt" << 3 << 8 << false;
        QTest::newRow("MAIN.C") << "/p/MAIN.C" << 2 << 4 << false;
        QTest::newRow("upper-case registration") << "/p/x.h" << 2 << 4 << false;
        QTest::newRow("unknown extension") << "/p/x.zzq" << 0 << 8 << false;
        // The assembly language flag comes from the suffix alone: no parser is registered for asm,
        // and the flag is still set.
        QTest::newRow("assembly language") << "/p/x.asm" << 0 << 8 << true;
    }
    void setPath()
    {
        QFETCH(QString, path);
        QFETCH(int, parser);
        QFETCH(int, tabSize);
        QFETCH(bool, assemblyLanguage);
        const LanguageModeParsers &parsers = languageModeParsers();
        // The C and C++ mode gets 4 and the two other modes used here get 8, so the tab size found
        // in the editor tells which kind of mode was applied.
        editortest::setSetting("Text Editor/Indent/C and C++/Tab Size", QStringLiteral("4"));
        for (const char *mode : {"Default", "Assembly Language"}) {
            const QByteArray key = QByteArray("Text Editor/Indent/") + mode + "/Tab Size";
            editortest::setSetting(key.constData(), QStringLiteral("8"));
        }
        CodeEdit editor;
        editor.setPath(Path(path), true);
        // The row's parser number indexes this array. Its order must match the numbering given at
        // the column, with nullptr first for no parser.
        const CodeEditParser *expected[] = {nullptr, parsers.cmake, parsers.c, parsers.text};
        QCOMPARE(inspect(editor).parser(), expected[parser]);
        QCOMPARE(editor.windowTitle(), Path(path).fileName());
        QCOMPARE(inspect(editor).fields().options.tabSize, tabSize);
        QCOMPARE(inspect(editor).fields().options.assemblyLanguage, assemblyLanguage);
    }

    void modeValues_data()
    {
        QTest::addColumn<QString>("guides");
        QTest::addColumn<QString>("tabSize");
        QTest::addColumn<QList<int>>("columnGuides");
        QTest::addColumn<int>("appliedTabSize");
        // Semicolons and commas both separate. The text splits into 80, 120, an empty part and x:
        // the empty part is skipped, while x is no number and becomes 0.
        QTest::newRow("mixed separators and a word") << "80;120,,x" << "4" << QList<int>{80, 120, 0} << 4;
        QTest::newRow("colons") << "8:16" << "3" << QList<int>{8, 16} << 3;
        // A tab size of 0 is raised to 1, and an empty guide text gives an empty list rather than
        // a single 0.
        QTest::newRow("tab size 0") << "" << "0" << QList<int>{} << 1;
    }
    void modeValues()
    {
        QFETCH(QString, guides);
        QFETCH(QString, tabSize);
        QFETCH(QList<int>, columnGuides);
        QFETCH(int, appliedTabSize);
        editortest::setSetting("Text Editor/Indent/Java/Column Guides", guides);
        editortest::setSetting("Text Editor/Indent/Java/Tab Size", tabSize);
        CodeEdit editor;
        editor.setPath(Path(QStringLiteral("/p/A.java")), true);
        QCOMPARE(inspect(editor).paintState().columnGuides, columnGuides);
        QCOMPARE(inspect(editor).fields().options.tabSize, appliedTabSize);
    }

    void syntaxCheckerRegistry()
    {
        // A minimal checker whose answer does not matter: the test compares only its address with
        // what the lookups return.
        struct Checker : CodeEditSyntaxChecker
        {
            bool checkSyntax(const QString &, QString &) override { return true; }
        };
        auto owned = std::make_unique<Checker>();
        // The address has to be taken before the move below, which leaves the unique_ptr empty.
        CodeEditSyntaxChecker *checker = owned.get();
        registerSyntaxChecker({QStringLiteral("XmLt")}, QStringLiteral("&Test Checker"), std::move(owned));
        const CodeEditParserRegistry &registry = CodeEditParserRegistry::instance();
        // Extensions are kept lower-cased and asked lower-cased.
        QCOMPARE(registry.syntaxCheckerForExtension(QStringLiteral("xmlt")), checker);
        QCOMPARE(registry.syntaxCheckerForExtension(QStringLiteral("XMLT")), checker);
        // Given a path, the registry takes the extension from it and also ignores its case.
        QCOMPARE(registry.syntaxCheckerFor(QStringLiteral("/p/a.XmlT")), checker);
        QCOMPARE(registry.syntaxCheckerByName(QStringLiteral("&Test Checker")), checker);
        QVERIFY(registry.syntaxCheckerNames().contains(QStringLiteral("&Test Checker")));
        QCOMPARE(registry.syntaxCheckerForExtension(QStringLiteral("zzq")), nullptr);
    }

    void modeKeywordsGoToTheParser()
    {
        // Declared before the editor, so it is destroyed after it. The editor only gets a plain
        // pointer and is told to let go of it at the end of the test.
        editortest::TestParser parser;
        parser.keywords = {QStringLiteral("while")};
        editortest::setSetting("Text Editor/Indent/Java/Keywords", QStringLiteral("alpha;beta"));
        CodeEdit editor;
        editor.setParser(&parser);
        // The path goes to the document directly because the editor's own setPath() would choose a
        // parser from the file name and so replace the one set above. applyLanguageMode() then has
        // a path to find the Java mode by.
        inspect(editor).document().setPath(Path(QStringLiteral("/p/A.java")));
        editor.applyLanguageMode();
        QCOMPARE(inspect(editor).fields().options.keywords, (QStringList{"alpha", "beta"}));
        // The extra list is replaced; the language's own words stay.
        QCOMPARE(parser.secondaryKeywords, (QStringList{"alpha", "beta"}));
        QCOMPARE(parser.keywords, QStringList{QStringLiteral("while")});
        editor.setParser(nullptr);
    }

    void mateMatchingFollowsItsSetting()
    {
        editortest::TestParser parser;
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("a { b }")});
        editor.setParser(&parser);
        // Column 2 is the opening brace of "a { b }", whose mate stands at column 6. With the
        // caret there a match can be shown as soon as the mode allows it.
        editor.setCaretPosition(CodeEditBufferPosition(0, 2), true);
        // The options page gives the mode its three choices; the test names
        // them itself (the value read is the choice's index).
        const QString key = QStringLiteral("Text Editor/Mate Matching Mode");
        const QStringList choices{QStringLiteral("Off"), QStringLiteral("Typing"), QStringLiteral("Always")};
        // Without this setting there would be no list of choices to turn the text "Always" into
        // the index 2.
        m_settings->settings->adoptSetting(
            std::make_unique<PropertyClass>(key, PropertyClass::Enumeration, choices, QStringLiteral("Text Editor"),
                                            QStringLiteral("Test"), QStringLiteral("Test"), QStringLiteral("Test"),
                                            choices.first(), 0, 0),
            EnvironmentSettings::VersionStore);
        // The way back to 0 matters as much as the way to 2: switching the mode off must also take
        // away the match already shown. The caret does not move in between, so the change comes
        // from settingChanged() alone.
        for (const int index : {0, 2, 0}) {
            editortest::setSetting("Text Editor/Mate Matching Mode", choices.at(index));
            editor.settingChanged(QStringLiteral("Text Editor/Mate Matching Mode"));
            QCOMPARE(inspect(editor).fields().options.mateMatchingMode, index);
            QCOMPARE(inspect(editor).fields().delimiterMatchShown, index != 0);
        }
        editor.setParser(nullptr);
    }

    void tableNotBuilt()
    {
        // Drops the temporary settings early, so this test runs without a table of language modes;
        // cleanup() then resets an empty pointer, which does nothing.
        m_settings.reset();
        QVERIFY(!languageModeAt(2));
        CodeEdit editor;
        // Remembered before the path is set. With no mode to take values from, the tab size must
        // stay as it was, while the assembly language flag still follows from the suffix s.
        const int tabSize = inspect(editor).fields().options.tabSize;
        editor.setPath(Path(QStringLiteral("/p/boot.s")), true);
        QVERIFY(inspect(editor).fields().options.assemblyLanguage);
        QCOMPARE(inspect(editor).fields().options.tabSize, tabSize);
    }

    void setSyntaxHighlight()
    {
        const LanguageModeParsers &parsers = languageModeParsers();
        CodeEdit editor;
        editor.setPath(Path(QStringLiteral("/p/main.c")), true);
        QCOMPARE(inspect(editor).parser(), parsers.c);
        QVERIFY(inspect(editor).fields().foldGutterWidth > 0);
        // This value is accepted although it is no place in the list: it takes the parser away,
        // and the fold gutter shrinks to 0 with it.
        editor.setSyntaxHighlight(0x9999);
        QVERIFY(!inspect(editor).parser());
        QCOMPARE(inspect(editor).fields().foldGutterWidth, 0);
        // The place is looked up by caption, so the test does not depend on the order in which the
        // parsers are listed. indexOf() gives -1 when the caption is absent, which the next line
        // rules out.
        const int text = int(codeEditParserNames().indexOf(QStringLiteral("&Text")));
        QVERIFY(text >= 0);
        editor.setSyntaxHighlight(text);
        QCOMPARE(inspect(editor).parser(), parsers.text);
        // Outside the list: nothing changes.
        editor.setSyntaxHighlight(int(codeEditParserNames().size()));
        editor.setSyntaxHighlight(-1);
        QCOMPARE(inspect(editor).parser(), parsers.text);
    }

    void scrollBarSettings_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("vertical off") << QByteArray("Text Editor/VScroll Bar") << true;
        QTest::newRow("horizontal off") << QByteArray("Text Editor/HScroll Bar") << false;
    }
    void scrollBarSettings()
    {
        QFETCH(QByteArray, key);
        QFETCH(bool, vertical);
        CodeEdit editor;
        editor.resize(400, 300);
        // isVisible() is false for any child of a window that is not shown, so without this the
        // bar could never count as visible.
        editor.show();
        QScrollBar *bar = vertical ? static_cast<QScrollBar *>(editor.view(0)->verticalScrollBar())
                                    : editor.view(0)->horizontalScrollBar();
        // Shown, hidden and shown again: the last step proves that the bar comes back and is not
        // just removed once.
        for (const bool shown : {true, false, true}) {
            editortest::setSetting(key.constData(), shown ? QStringLiteral("Yes") : QStringLiteral("No"));
            editor.settingChanged(QString::fromLatin1(key));
            QCOMPARE(bar->isVisible(), shown);
        }
    }

    void foldSettingsColourAgain_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("colouredAgain");
        QTest::newRow("fold comments") << "Text Editor/Fold Comments" << true;
        QTest::newRow("fold directives") << "Text Editor/Fold Preprocessor Directives" << true;
        // The counter-example: a setting that has no bearing on folding must leave the lines and
        // the buffer alone.
        QTest::newRow("another key") << "Text Editor/Undo Mode" << false;
    }
    void foldSettingsColourAgain()
    {
        QFETCH(QString, key);
        QFETCH(bool, colouredAgain);
        CodeEdit editor;
        editor.setText(QStringLiteral("a\nb"));
        // Setting the text may leave lines waiting to be coloured. The flags and the buffer's
        // changed mark are cleared first, so whatever is set afterwards comes from
        // settingChanged().
        for (const auto &line : inspect(editor).buffer().lines)
            line->flags &= ~quint32(CodeEditLine::NeedsColouring);
        inspect(editor).buffer().changed = false;
        editor.settingChanged(key);
        for (const auto &line : inspect(editor).buffer().lines)
            QCOMPARE(bool(line->flags & CodeEditLine::NeedsColouring), colouredAgain);
        QCOMPARE(inspect(editor).buffer().changed, colouredAgain);
    }

    void lineNumberingMode()
    {
        CodeEdit editor;
        editor.setLineNumberingMode(1);
        QCOMPARE(inspect(editor).fields().options.lineNumberMode, 1);
    }
};

TESSARY_GUI_TEST_MAIN(LanguageModesTest)
#include "tst_languagemodes.moc"
