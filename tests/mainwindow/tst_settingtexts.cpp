// The texts the GUI definition gives the environment settings: every setting
// of the IDE's settings object stands on an options page with a title, a
// help text and a default its type accepts, and the choices the code reads by
// index or by text are the ones it expects.

#include "framework/guibuilder/guibuilder.h"
#include "project/builtinproperties.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/armlumoraenvironmentsettings.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/productidentity.h"
#include "tests/guitest.h"
#include "widgets/printing/papersizes.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

// The macro and the literal join into one path at compile time. It ends in a slash, so callers
// append a bare file name.
QString sourceDirectory()
{
    return QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/");
}

// The IDE's settings object made after the GUI definition is loaded, as the
// studio program makes it.
struct DefinedSettings
{
    // Members are destroyed in reverse order, so the settings go first, then the directory their
    // paths lie in, and the builder last.
    GUIBuilder builder;
    QTemporaryDir directory;
    // Stays null when the definition does not load. Tests that use it directly check it first;
    // definition() turns it into a null result.
    std::unique_ptr<ARMLumoraEnvironmentSettings> settings;

    DefinedSettings()
    {
        if (!builder.loadDefinition(sourceDirectory() + QStringLiteral("studio.xml")))
            return;
        // Both paths lie in the fixture's own temporary directory, so a test neither reads nor
        // changes the settings of the user who runs it.
        settings = std::make_unique<ARMLumoraEnvironmentSettings>(
            false, directory.filePath(QStringLiteral("shared")), directory.filePath(QStringLiteral("version")),
            textCodecNames(true, true));
    }

    // Null has two causes here: the settings were never made because studio.xml did not load, or
    // no setting has this key. Callers must check the pointer before they use it.
    const PropertyClass *definition(const QString &key) const
    {
        const EnvironmentPropertyValue *value = settings ? settings->setting(key) : nullptr;
        return value ? value->propertyClass() : nullptr;
    }
};

// Settings on this page hold state that the user is not shown. They need a page name like the rest
// but are let off group, title and help text.
bool isInternal(const PropertyClass &definition)
{
    return definition.page() == QLatin1String("(Internal)");
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows of a test from the slot of the same
// name ending in _data. Each test that needs settings builds its own DefinedSettings, so none
// depends on what another left behind.
class TestSettingTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Compares the copy in the build's bin directory with the source byte for byte. A copy left
    // stale after an edit of the source fails here.
    void installedBesideTheDefinition()
    {
        QFile source(sourceDirectory() + QStringLiteral("settingtexts.xml"));
        QFile installed(QStringLiteral(TESSARY_BINARY_DIR "/bin/settingtexts.xml"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), source.readAll());
    }

    // Each setting has a page; a listed one its group, title and help; its
    // default is a value of its own type.
    void everySettingIsDescribed()
    {
        DefinedSettings fixture;
        QVERIFY(fixture.settings);
        // Faults are gathered instead of failing at the first one, so a single run names every
        // setting that needs work.
        QStringList faults;
        for (const EnvironmentPropertyValue *value : fixture.settings->definedSettings()) {
            const PropertyClass &definition = *value->propertyClass();
            const QString key = definition.name();
            // Asked of internal settings too: without a page name, isInternal() could not tell
            // them from listed ones.
            if (definition.page().isEmpty())
                faults << key + QStringLiteral(": no page");
            if (!isInternal(definition)
                && (definition.group().isEmpty() || definition.shortDescription().isEmpty()
                    || definition.description().isEmpty()))
                faults << key + QStringLiteral(": no group, title or help");
            // The default is kept as text whatever the type, so each case below has to check that
            // the text can be read as a value of that type.
            const QString fallback = definition.defaultValue();
            switch (definition.type()) {
            case PropertyClass::Boolean:
                // The match is exact: "yes", "true" or an empty default would each be reported.
                if (fallback != QLatin1String("Yes") && fallback != QLatin1String("No"))
                    faults << key + QStringLiteral(": Boolean default '%1'").arg(fallback);
                break;
            case PropertyClass::Enumeration: {
                const QStringList choices = definition.choices();
                // The set drops duplicates, so choices A, B, A give 3 against 2 and are reported.
                // Fewer than two choices leave nothing to choose.
                if (choices.size() < 2 || QSet<QString>(choices.begin(), choices.end()).size() != choices.size())
                    faults << key + QStringLiteral(": choices '%1'").arg(choices.join(u';'));
                // An enumeration with no choices at all is reported twice, by the check above and
                // by this one.
                if (!choices.contains(fallback))
                    faults << key + QStringLiteral(": default '%1' is no choice").arg(fallback);
                // A "$(" still in a choice means that a placeholder in the definition was not
                // replaced, and the user would see it raw.
                for (const QString &choice : choices)
                    if (choice.contains(QLatin1String("$(")))
                        faults << key + QStringLiteral(": unexpanded '%1'").arg(choice);
                break;
            }
            case PropertyClass::IntegerRange: {
                // toInt() returns 0 for text that is no number, and 0 may well lie in the range.
                // The flag tells the two apart, so it is tested first. Both bounds belong to the
                // range.
                bool number = false;
                const int at = fallback.toInt(&number);
                if (!number || at < definition.minimum() || at > definition.maximum())
                    faults << key + QStringLiteral(": default '%1' outside %2-%3")
                                        .arg(fallback)
                                        .arg(definition.minimum())
                                        .arg(definition.maximum());
                break;
            }
            // The remaining types get only the page, group, title and help checks.
            default:
                break;
            }
        }
        // Comparing the joined text with an empty one, instead of testing for emptiness, makes a
        // failure print the faults themselves, one to a line.
        QCOMPARE(faults.join(u'\n'), QString());
    }

    // The options dialog lists one page per area, the internal state on none.
    void pagesOfTheOptionsDialog()
    {
        DefinedSettings fixture;
        QVERIFY(fixture.settings);
        // The comparison covers the order as well as the names, so a new page must be added here
        // at its alphabetical place. "(Internal)" must not appear.
        QCOMPARE(fixture.settings->pages(),
                 QStringList({"Building", "Debug", "Environment", "Internet", "Languages", "Printing",
                              "Project Explorer", "Target", "Terminal Emulator", "Text Editor", "Windows"}));
        // A lower bound rather than an exact count: settings can be added to the page without a
        // change here.
        QVERIFY(fixture.settings->pageValues(QStringLiteral("Debug"))->size() > 50);
    }

    // Choices whose position or text the code reads.
    void choicesTheCodeReads_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("choice");
        // Names each row after its key and index, for example "Environment/Size Display Unit 2",
        // so that several rows of one setting stay distinct. The values are streamed in the order
        // in which the columns were added.
        const auto row = [](const char *key, int index, const char *choice) {
            QTest::addRow("%s %d", key, index) << QString::fromLatin1(key) << index << QString::fromLatin1(choice);
        };
        row("Environment/Printing/Orientation", 0, "Portrait");
        row("Environment/Printing/Orientation", 1, "Landscape");
        row("Environment/Splash Screen", 1, "Hide");
        // The first two units differ only in case. The comparison is case-sensitive, so swapping
        // them fails both rows.
        row("Environment/Size Display Unit", 0, "k");
        row("Environment/Size Display Unit", 1, "K");
        row("Environment/Size Display Unit", 2, "ki");
        row("Environment/Windows/Grouping", 0, "Group By Type");
        row("Environment/Error Display Mode", 0, "Message Box");
        row("Text Editor/Default Line Endings", 0, "CR LF");
        row("Text Editor/Default Line Endings", 1, "LF");
        row("Text Editor/Default Line Endings", 2, "CR");
        row("Text Editor/Line Number Mode", 0, "None");
        row("Text Editor/Line Number Mode", 2, "Every Line");
        row("Text Editor/Line Number Mode", 4, "Every 10th Line");
        row("Text Editor/Indent/C and C++/Indent Mode", 0, "None");
        row("Text Editor/Indent/C and C++/Indent Mode", 1, "Indent");
        row("Text Editor/Indent/C and C++/Indent Mode", 2, "Smart");
        row("Text Editor/Show Inactive Code", 2, "When Not Debugging");
        row("Text Editor/Show Inactive Code", 0, "No");
        row("Text Editor/HScroll Bar", 1, "Yes");
        row("Text Editor/Show Diagnostics", 1, "Yes");
        row("Text Editor/Format On Save", 1, "Yes");
        row("Text Editor/Cut Action", 1, "Cut Line");
        row("Text Editor/Copy Action", 2, "Copy Word");
        row("Environment/Properties Windows/Favorites Grouped", 1, "Yes");
        row("Environment/Properties Windows/Property Display Format", 0, "Alphabetical");
        row("Environment/Symbol Browser/Grouping", 3, "None");
        row("Environment/Studio Theme", 2, "Operating System Default");
        row("Environment/Internet/HTTP Backend", 0, "Qt");
        row("Environment/Build Log/Order", 1, "Building Thread");
        row("Environment/Debugger/Default Variable Display Mode", 4, "Hexadecimal");
        // Index 10 means that ten slower or other entries come first; one inserted or removed
        // before it shifts the position and fails this row.
        row("Terminal Emulator/Communications/Baud Rate", 10, "115200");
        row("Terminal Emulator/Communications/Parity", 2, "Odd");
        row("Terminal Emulator/Communications/Stop Bits", 1, "1.5");
        row("Terminal Emulator/Communications/Flow Control", 1, "Xon/Xoff");
        row("Find In Files/Context", 5, "Folder And Sub-folders");
    }

    void choicesTheCodeReads()
    {
        QFETCH(QString, key);
        QFETCH(int, index);
        QFETCH(QString, choice);
        DefinedSettings fixture;
        const PropertyClass *definition = fixture.definition(key);
        // The key is the failure message, since a null definition says nothing about which setting
        // was looked up.
        QVERIFY2(definition, qPrintable(key));
        // value() gives an empty string for an index past the end, so a list that became too short
        // fails as a plain mismatch instead of stopping the program.
        QCOMPARE(definition->choices().value(index), choice);
    }

    // The whole-IDE search context names the IDE; the page sizes are the
    // printing table's, code for code.
    void namedChoices()
    {
        DefinedSettings fixture;
        const PropertyClass *context = fixture.definition(QStringLiteral("Find In Files/Context"));
        QVERIFY(context);
        // With seven choices, index 6 is the last one. Its text is built from the product's name,
        // so a renamed product needs no change here.
        QCOMPARE(context->choices().size(), 7);
        QCOMPARE(context->choices().value(6), QStringLiteral("All ") + QString::fromUtf8(ideFamilyName()));
        const PropertyClass *pageSize = fixture.definition(QStringLiteral("Environment/Printing/Page Size"));
        QVERIFY(pageSize);
        QStringList table;
        // The code is the position in the table, so the choices must match it in order as well as
        // in wording; one size inserted in just one of the two would shift the codes after it.
        for (int code = 0; code < PaperSizeCount; ++code)
            table << QString::fromLatin1(paperSize(code).name);
        QCOMPARE(pageSize->choices(), table);
    }

    // A click setting names "Default" or a command of the GUI definition.
    void clickActionsNameCommands()
    {
        DefinedSettings fixture;
        const PropertyClass *definition =
            fixture.definition(QStringLiteral("Environment/Project Explorer/Ctrl+Right Click Action"));
        QVERIFY(definition);
        QCOMPARE(definition->choices().value(0), QStringLiteral("Default"));
        // mid(1) leaves out "Default", which is no command. Each other choice counts as a command
        // when the builder holds a text under its name followed by ".menu"; a misspelt one finds
        // none and is named in the failure.
        for (const QString &command : definition->choices().mid(1))
            QVERIFY2(!fixture.builder.storedText(command + QStringLiteral(".menu")).isEmpty(), qPrintable(command));
    }
};

TESSARY_GUI_TEST_MAIN(TestSettingTexts)
#include "tst_settingtexts.moc"
