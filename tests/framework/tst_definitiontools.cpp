/*
 * Checks what a GUIBuilder makes of a definition text: external tools, search commands, dock
 * windows and web dialogs, and beside it the helpers that read icons, blanks and styles from text.
 * init() loads one definition and only then installs a recording host, so a test calls one create
 * function and compares the recorded requests field by field. Stored texts and commands are found
 * again by name, such as "Lint.menu" or "OpenTwiceFirst". The helpers need no definition and
 * mostly run from data rows.
 */
#include "framework/guibuilder/guibuilder.h"

#include "icons/iconregistry.h"
#include "framework/guibuilder/studiowebviewdialogfactory.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "tests/framework/guibuildertest.h"
#include "tests/guitest.h"
#include "widgets/actions/studioaction.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Records what the builder asks the host to make, in order, and makes
// plain commands for tools and search commands.
class FactoryHost : public WindowOnlyGuiHost
{
public:
    QAction *createExternalTool(const QString &name, const QString &message, const QString &commands,
                                const QString &match, const QString &output, QObject *parent) override
    {
        calls.append(QStringList{QStringLiteral("tool"), name, message, commands, match, output});
        // Without a parent the command goes to owner, so it is deleted with the host and not
        // leaked.
        return new QAction(name, parent ? parent : &owner);
    }
    // Only the name arrives here, so the builder must have stored the query under "<name>.query"
    // before it makes this call.
    QAction *createWebSearchTool(const QString &name, QObject *parent) override
    {
        // The command reads its query when it is made.
        calls.append(QStringList{QStringLiteral("search"), name, GUIBuilder::string(name + QStringLiteral(".query"))});
        return new QAction(name, parent ? parent : &owner);
    }
    QWidget *createWebDockWindow(const StyleMap &style, const QString &name, const QString &objectName,
                                 const QString &url) override
    {
        calls.append(
            QStringList{QStringLiteral("window"), name, objectName, url, style.value(QStringLiteral("caption")).text});
        // No window is made; the builder has to go on to the next one all the same.
        return nullptr;
    }
    int openWebDialog(const QString &name, const QString &url, const StyleMap &style) override
    {
        calls.append(QStringList{QStringLiteral("dialog"), name, url, style.value(QStringLiteral("width")).text});
        // Any number unlike -1 would do: dialogs() looks for it to see that the host's result is
        // passed through.
        return 7;
    }

    QObject owner;
    QList<QStringList> calls;
};

// The odd entries are there on purpose: a tool with nested children and one with none, a window
// with no name and one with an empty name, two dialogs of one name, one without an address and one
// without a name.
const char *const toolsDefinition = R"(<gui>
  <tools>
    <item name="Lint">
      <message>  Linting  </message>
      <commands>

  lint $(InputFile)
    second line

      </commands>
      <match>*.c</match>
      <output>	tabbed  </output>
      <menu>&amp;Lint</menu>
    </item>
    <item name="Nested">
      <menu><sub>inner</sub>after</menu>
    </item>
    <item name="Bare"/>
  </tools>
  <searchproviders>
    <item name="Search">
      <query>https://example.invalid/?q=%1</query>
    </item>
  </searchproviders>
  <windows>
    <window name="News" url="$(StudioDir)/news.html" style="caption: 'Latest news'"/>
    <window url="nameless"/>
    <window name="" url="empty"/>
  </windows>
  <dialogs>
    <dialog name="Twice" url="first.html" open-action="OpenTwiceFirst"/>
    <dialog name="Twice" url="$(StudioDir)/second.html" open-action="OpenTwiceSecond" style="width:300"/>
    <dialog name="Nowhere" url="" open-action="OpenNowhere"/>
    <dialog url="x" open-action="NoName"/>
  </dialogs>
</gui>)";

} // namespace

class TestDefinitionTools : public QObject
{
    Q_OBJECT

    MacroTable m_macros;
    // Holds the address of m_macros, which is declared above it and therefore outlives it.
    std::unique_ptr<GUIBuilder> m_builder;
    std::unique_ptr<FactoryHost> m_host;

private Q_SLOTS:
    void init()
    {
        // Gives $(StudioDir) a fixed value, so the addresses expected below don't depend on where
        // the program is installed.
        m_macros.setSystemMacro(QStringLiteral("StudioDir"), QStringLiteral("/opt/studio"));
        m_builder = std::make_unique<GUIBuilder>(&m_macros);
        QVERIFY(guibuildertest::loadDefinitionText(*m_builder, QString::fromUtf8(toolsDefinition)));
        // Made after the definition is loaded, so its list starts with the requests of the test
        // itself.
        m_host = std::make_unique<FactoryHost>();
        setGuiHost(m_host.get());
    }

    void cleanup()
    {
        setGuiHost(nullptr);
        m_host.reset();
        m_builder.reset();
    }

    void tools()
    {
        QList<QAction *> tools;
        m_builder->createTools(tools);
        // An item without any children still gives a command.
        QCOMPARE(tools.size(), 3);
        QCOMPARE(tools.first()->text(), QStringLiteral("Lint"));
        QCOMPARE(m_host->calls.size(), 3);
        // Blanks and line feeds go at both ends only: the line break and the indent before "second
        // line" stay, as does the tab before "tabbed". $(InputFile) isn't expanded at this point.
        QCOMPARE(m_host->calls[0], (QStringList{"tool", "Lint", "Linting", "lint $(InputFile)\n    second line",
                                                "*.c", "\ttabbed"}));
        QCOMPARE(m_host->calls[1], (QStringList{"tool", "Nested", "", "", "", ""}));
        QCOMPARE(m_host->calls[2], (QStringList{"tool", "Bare", "", "", "", ""}));
        // Every child is stored, two levels deep.
        QCOMPARE(GUIBuilder::string(QStringLiteral("Lint.menu")), QStringLiteral("&Lint"));
        // The menu text is stored but empty: "after" follows the sub element and isn't taken. The
        // null check is needed because QCOMPARE treats a null and an empty QString as equal.
        QVERIFY(!GUIBuilder::string(QStringLiteral("Nested.menu")).isNull());
        QCOMPARE(GUIBuilder::string(QStringLiteral("Nested.menu")), QString());
        QCOMPARE(GUIBuilder::string(QStringLiteral("Nested.menu.sub")), QStringLiteral("inner"));
    }

    // Without a host that makes tools, nothing is listed.
    void standInMakesNothing()
    {
        // Takes out the host that init() installed; cleanup() clearing it once more does no harm.
        setGuiHost(nullptr);
        QList<QAction *> tools;
        m_builder->createTools(tools);
        m_builder->createSearchProviders(tools);
        // A command that wasn't made must not be listed as a null pointer either.
        QVERIFY(tools.isEmpty());
    }

    void searchProviders()
    {
        QList<QAction *> commands;
        m_builder->createSearchProviders(commands);
        QCOMPARE(commands.size(), 1);
        // The %1 stays in the query, to be filled in when a search is made.
        QCOMPARE(m_host->calls, (QList<QStringList>{{"search", "Search", "https://example.invalid/?q=%1"}}));
    }

    void windows()
    {
        m_builder->createWindows();
        // Three windows are defined and two are made: the one without a name attribute is passed
        // over, the one with an empty name isn't. The object name is "$" and the name, and the
        // quoted caption keeps its capital.
        QCOMPARE(m_host->calls, (QList<QStringList>{{"window", "News", "$News", "/opt/studio/news.html", "Latest news"},
                                                    {"window", "", "$", "empty", ""}}));
    }

    // Two dialogs of one name: both commands exist, the factory keeps the
    // second; an empty address leaves its command unconnected.
    void dialogs()
    {
        m_builder->createDialogs();
        auto *first = qobject_cast<StudioAction *>(GUIBuilder::lookupWidget(QStringLiteral("OpenTwiceFirst")));
        auto *second = qobject_cast<StudioAction *>(GUIBuilder::lookupWidget(QStringLiteral("OpenTwiceSecond")));
        auto *nowhere = qobject_cast<StudioAction *>(GUIBuilder::lookupWidget(QStringLiteral("OpenNowhere")));
        QVERIFY(first && second && nowhere);
        StudioWebViewDialogFactory *factory = StudioWebViewDialogFactory::instance();
        QVERIFY(factory->hasDialog(QStringLiteral("Twice")));
        QCOMPARE(factory->dialog(QStringLiteral("Twice")).address, QStringLiteral("/opt/studio/second.html"));
        // The entry was replaced as a whole: address and command both come from the second dialog.
        QCOMPARE(factory->dialog(QStringLiteral("Twice")).command, second);
        QVERIFY(!factory->hasDialog(QStringLiteral("Nowhere")));
        QVERIFY(!factory->hasDialog(QString()));
        second->activate();
        nowhere->activate();
        // Two commands were activated but one request was recorded, so the one with the empty
        // address did nothing.
        QCOMPARE(m_host->calls, (QList<QStringList>{{"dialog", "Twice", "/opt/studio/second.html", "300"}}));
        // By name: the host's result, and -1 without asking it for none.
        QCOMPARE(factory->openNamedDialog(QStringLiteral("Twice")), 7);
        QCOMPARE(factory->openNamedDialog(QStringLiteral("Nowhere")), -1);
        // One request from activating the command and one from opening "Twice" by name; "Nowhere"
        // added none.
        QCOMPARE(m_host->calls.size(), 2);
    }

    void iconFromText_data()
    {
        // Rows name a kind and not a path, as the files are written into a folder that exists only
        // while the test runs.
        QTest::addColumn<QString>("kind");
        QTest::newRow("registry name") << "registry";
        QTest::newRow("svg file") << "svg";
        QTest::newRow("png file") << "png";
        QTest::newRow("unknown name") << "unknown";
        QTest::newRow("missing svg file") << "missing";
    }

    void iconFromText()
    {
        QFETCH(QString, kind);
        QTemporaryDir directory;
        if (kind == QLatin1String("registry")) {
            const QString name = iconNames().first();
            // The leading :: is needed because this slot has the same name as the function it
            // tests. Equal cache keys show that the registry's own icon is given.
            QCOMPARE(::iconFromText(name).cacheKey(), iconForName(name)->cacheKey());
        } else if (kind == QLatin1String("svg")) {
            // The upper-case suffix shows that an SVG file is known by its ending in either case.
            const QString path = directory.filePath(QStringLiteral("Square.SVG"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
                       "<rect x='0' y='0' width='8' height='16' fill='#ff0000'/></svg>");
            // Closed before the icon is read, so that the whole text is on disk by then.
            file.close();
            const QIcon icon = ::iconFromText(path);
            QVERIFY(!icon.isNull());
            // Drawn at every size: the left half red, the right half clear.
            for (int size : {16, 64}) {
                const QImage image = icon.pixmap(size, size).toImage();
                QCOMPARE(image.width(), size);
                // At size 16 the red point is x = 4 and the clear one x = 12; at 64 they are 16
                // and 48. Drawing may round a colour, hence the tolerance.
                QVERIFY(guitest::colorsNear(image.pixelColor(size / 4, size / 2), QColor(255, 0, 0), 8));
                QCOMPARE(image.pixelColor(size * 3 / 4, size / 2).alpha(), 0);
            }
            // The engine keeps its own copy: the file may go.
            QVERIFY(QFile::remove(path));
            // Size 32 wasn't asked for before, so it can't come from a pixmap drawn earlier; x = 8
            // lies in the red left half.
            QVERIFY(guitest::colorsNear(icon.pixmap(32, 32).toImage().pixelColor(8, 16), QColor(255, 0, 0), 8));
        } else if (kind == QLatin1String("png")) {
            const QString path = directory.filePath(QStringLiteral("dot.png"));
            QImage image(8, 8, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            QVERIFY(image.save(path));
            const QIcon icon = ::iconFromText(path);
            QVERIFY(guitest::colorsNear(icon.pixmap(8, 8).toImage().pixelColor(4, 4), QColor(0, 0, 255), 8));
        } else if (kind == QLatin1String("unknown")) {
            // An unknown name gives a null icon, which a caller can test for.
            QVERIFY(::iconFromText(QStringLiteral("NoSuchIconName")).isNull());
        } else {
            const QIcon icon = ::iconFromText(directory.filePath(QStringLiteral("gone.svg")));
            // For a missing SVG file the test is whether anything can be drawn, not whether the
            // icon itself is null.
            QVERIFY(icon.pixmap(16, 16).isNull());
        }
    }

    void trimming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks and line feeds") << "\n \n a b \n\n " << "a b";
        // QString::trimmed() would take the tab and the return away as well, so it can't stand in
        // for trimBlanks().
        QTest::newRow("tab and return kept") << "\t a\r" << "\t a\r";
        QTest::newRow("only blanks") << " \n " << "";
    }

    void trimming()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(trimBlanks(text), trimmed);
    }

    void styleMaps_data()
    {
        // Each pair reads name=text/unit (0 px, 1 em, 2 %, 3 auto, 4 quoted).
        QTest::addColumn<QString>("text");
        // Pairs are listed in the order the map is walked, by name and not as written: "w" comes
        // first in the units row's text but "h" in its result.
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("empty") << "" << QStringList();
        // Without quotes "News" turns into "news", and "px" is cut from the number.
        QTest::newRow("plain, lower-cased value") << "caption:News;width:300px"
                                                  << QStringList{"caption=news/0", "width=300/0"};
        QTest::newRow("quoted, blanks kept inside") << " caption : \"A  B\" ; icon:'Cube' "
                                                    << QStringList{"caption=A  B/4", "icon=Cube/4"};
        // The text is split at ';' before quotes are looked at. That leaves 'x without a closing
        // quote, so it counts as plain text, quote mark included, with unit 0.
        QTest::newRow("';' ends a quoted value too") << "a:'x;b:y" << QStringList{"a='x/0", "b=y/0"};
        // "bare" gets an empty value, ":v" is kept under an empty name, and "a:b:c" keeps only
        // what stands between the first two colons.
        QTest::newRow("no colon, empty name, ':' cut") << "bare;:v;a:b:c"
                                                       << QStringList{"=v/0", "a=b/0", "bare=/0"};
        // Units are known in either case, as "40EM" shows, and the number stays text, so "12.5"
        // loses nothing.
        QTest::newRow("units") << "w:40EM;h:50%;x:auto;y:12.5em"
                               << QStringList{"h=50/2", "w=40/1", "x=auto/3", "y=12.5/1"};
        // "Width" and "width" are two entries; of the two values given for "width", the later one
        // stays.
        QTest::newRow("names keep case, last wins") << "Width:1;width:2;width:3"
                                                    << QStringList{"Width=1/0", "width=3/0"};
        QTest::newRow("after the closing quote dropped") << "c:'Ab'cd" << QStringList{"c=Ab/4"};
    }

    void styleMaps()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pairs);
        const StyleMap style = styleFromText(text);
        QStringList found;
        // Writes an entry as name=text/unit, the form used in the rows, so one list comparison
        // checks names, values, units and the number of entries.
        for (auto entry = style.cbegin(); entry != style.cend(); ++entry)
            found.append(entry.key() + u'=' + entry.value().text + u'/' + QString::number(entry.value().unit));
        QCOMPARE(found, pairs);
    }
};

TESSARY_GUI_TEST_MAIN(TestDefinitionTools)
#include "tst_definitiontools.moc"
