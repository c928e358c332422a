/*
 * Loads XML fixtures through GUIBuilder and checks the texts, the merged document and the
 * definition names that come out. A configuration file is first copied into a temporary
 * installation and loaded into StartupConfiguration, since some of the expected texts come from
 * it. The tests then make builders of their own on one shared macro table, load a definition or
 * key scheme, and query the result. Texts are read from the builder and also through the static
 * GUIBuilder::string, which relies on the provider held by StringProvider, so process-wide state
 * takes part too.
 */
#include "framework/guibuilder/guibuilder.h"

#include "project/stringprovider.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/startupconfiguration.h"
#include "support/productidentity.h"
#include "tests/guitest.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(TESSARY_TEST_DATA "/guidefinition/") + QLatin1String(name);
}

// The names of the items directly below the first element `tag` named
// `name`, descending into nested menus too.
QStringList itemNames(const QDomDocument &document, const QString &menuName)
{
    QStringList names;
    const QDomNodeList menus = document.elementsByTagName(QStringLiteral("definemenu"));
    for (int i = 0; i < menus.count(); ++i) {
        const QDomElement menu = menus.item(i).toElement();
        if (menu.attribute(QStringLiteral("name")) != menuName)
            continue;
        // elementsByTagName answers descendants in document order, so the items of a submenu
        // appear where the submenu stands. That is how the "Nested" row of menuMerge_data can
        // expect the flat list X, A, Z. Menus sharing one name have their items joined.
        const QDomNodeList items = menu.elementsByTagName(QStringLiteral("item"));
        for (int j = 0; j < items.count(); ++j)
            names.append(items.item(j).toElement().attribute(QStringLiteral("name")));
    }
    return names;
}

} // namespace

class TestGuiDefinition : public QObject
{
    Q_OBJECT

    MacroTable m_macros;
    QTemporaryDir m_installation;
    // Empty until mergedDocument has looked the program up; canonical must not run before that.
    QString m_xmllint;

    // Runs xmllint over the file and answers its canonical form without
    // ignorable blanks.
    QByteArray canonical(const QString &path)
    {
        QProcess process;
        process.start(m_xmllint, {QStringLiteral("--noblanks"), QStringLiteral("--c14n"), path});
        // A failed run answers a message instead of an empty array, so the caller's check for
        // "<gui>" fails and prints the reason.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return QByteArray("xmllint failed: ") + process.readAllStandardError();
        return process.readAllStandardOutput();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The installation configuration is read once per process, before
        // any definition is loaded.
        QVERIFY(QDir(m_installation.path()).mkpath(QStringLiteral("bin")));
        // QFile::copy creates no directories, hence the mkpath before it.
        QVERIFY(QFile::copy(fixture("config.xml"), m_installation.filePath(QStringLiteral("bin/config.xml"))));
        StartupConfiguration::instance(&m_macros).load(m_installation.path());
        QVERIFY(!StartupConfiguration::instance(&m_macros).document().isNull());
    }

    // Before any builder exists there is no text, and the provider that a
    // builder installs answers null for what it does not hold.
    void unknownKeys()
    {
        // Clears the process-wide provider so that the first lookup really finds none; the builder
        // made further down puts one in place again.
        StringProvider::setInstance(nullptr);
        QVERIFY(GUIBuilder::string(QStringLiteral("FileOpen.text")).isNull());
        GUIStringProvider orphan;
        QVERIFY(orphan.string(QStringLiteral("FileOpen.text")).isNull());
        GUIBuilder builder(&m_macros);
        QVERIFY(StringProvider::instance());
        QVERIFY(GUIBuilder::string(QStringLiteral("Unknown.text")).isNull());
        QVERIFY(builder.loadDefinition(fixture("definition.xml")));
        QVERIFY(GUIBuilder::string(QStringLiteral("Unknown.text")).isNull());
        QCOMPARE(StringProvider::instance()->string(QStringLiteral("FileOpen.text")), QStringLiteral("Open"));
    }

    // The "defined" column is needed because a null QString compares equal to an empty one.
    // "Nested.text" and "OnlyGerman.text" both expect "", yet the first is stored as an empty text
    // and the second is not stored at all.
    void texts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("defined");
        // Only the two product names are filled in here; $(StudioDir) stays literal in the
        // expected text, as a macro the builder leaves alone.
        const QString about = QStringLiteral("About %1 by %2 in $(StudioDir)")
                                  .arg(QString::fromUtf8(ideFamilyName()), QString::fromUtf8(companyName()));
        QTest::newRow("first scheme") << "FileOpen.text" << "Open" << true;
        QTest::newRow("entity") << "FileOpen.menu" << "&Open..." << true;
        QTest::newRow("own macros expanded, others kept") << "About.text" << about << true;
        QTest::newRow("element instead of text") << "Nested.text" << "" << true;
        QTest::newRow("item without name") << ".text" << "nameless" << true;
        QTest::newRow("configuration appended to the first scheme")
            << "Shared.text" << "from the configuration" << true;
        QTest::newRow("second scheme ignored") << "OnlyGerman.text" << "" << false;
        QTest::newRow("configuration of the second scheme ignored") << "FromGerman.text" << "" << false;
        QTest::newRow("configuration scheme without counterpart") << "FromAbsent.text" << "" << false;
    }

    void texts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, defined);
        GUIBuilder builder(&m_macros);
        QVERIFY(builder.loadDefinition(fixture("definition.xml")));
        QCOMPARE(builder.storedText(key).isNull(), !defined);
        QCOMPARE(builder.storedText(key), text);
        // The static lookup goes through the provider, so this also shows that the newest builder
        // is the one being asked.
        QCOMPARE(GUIBuilder::string(key), builder.storedText(key));
    }

    // A second load replaces the document and the texts it defines again;
    // the others stay.
    void secondLoad()
    {
        GUIBuilder builder(&m_macros);
        QVERIFY(builder.loadDefinition(fixture("definition.xml")));
        QVERIFY(builder.loadDefinition(fixture("second.xml")));
        QCOMPARE(builder.storedText(QStringLiteral("FileOpen.text")), QStringLiteral("Open again"));
        // Defined by the first file alone, this text survives, while the menus checked next are
        // gone with the replaced document.
        QCOMPARE(builder.storedText(QStringLiteral("FileOpen.menu")), QStringLiteral("&Open..."));
        QVERIFY(builder.definitionNames(QStringLiteral("definemenu")).isEmpty());
    }

    void keyScheme()
    {
        // A key scheme feeds the same text store under the suffixes ".key" and ".alt" but leaves
        // the document without a root element. The macro in the alternative key is stored
        // unexpanded.
        GUIBuilder builder(&m_macros);
        QVERIFY(builder.loadKeyScheme(fixture("keyscheme.xml")));
        QCOMPARE(builder.storedText(QStringLiteral("FileOpen.key")), QStringLiteral("Ctrl+O"));
        QCOMPARE(builder.storedText(QStringLiteral("FileOpen.alt")), QStringLiteral("$(OWNER)"));
        QVERIFY(builder.document().documentElement().isNull());
    }

    void menuMerge_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // With A and B merged in that order, each insertion lands in front of the previous one,
        // giving B, A, X. The next row differs: B goes behind A, giving X, A, B, Y.
        QTest::newRow("insert-before reverses") << "Before" << QStringList{"B", "A", "X"};
        QTest::newRow("insert-after keeps the order") << "After" << QStringList{"X", "A", "B", "Y"};
        QTest::newRow("anchor in a submenu") << "Nested" << QStringList{"X", "A", "Z"};
        QTest::newRow("missing anchor appends") << "NoAnchor" << QStringList{"X", "A", "B"};
    }

    void menuMerge()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        GUIBuilder builder(&m_macros);
        QVERIFY(builder.loadDefinition(fixture("definition.xml")));
        QCOMPARE(itemNames(builder.document(), menu), items);
    }

    void dialogsAndWindows()
    {
        GUIBuilder builder(&m_macros);
        QVERIFY(builder.loadDefinition(fixture("definition.xml")));
        const QDomElement root = builder.document().documentElement();
        // Walking back from the last child fixes the order of the sections as well as their
        // presence: dialogs, then windows, at the end of the root.
        QCOMPARE(root.lastChildElement().tagName(), QStringLiteral("windows"));
        QCOMPARE(root.lastChildElement().previousSiblingElement().tagName(), QStringLiteral("dialogs"));
        QCOMPARE(builder.definitionNames(QStringLiteral("dialog")),
                 (QStringList{QStringLiteral("Welcome"), QStringLiteral("Styled")}));
        const QDomElement welcome = root.firstChildElement(QStringLiteral("dialogs")).firstChildElement();
        QVERIFY(!welcome.hasAttribute(QStringLiteral("style")));
        QCOMPARE(welcome.attribute(QStringLiteral("open-action")), QStringLiteral("HelpWelcome"));
        QCOMPARE(builder.definitionNames(QStringLiteral("window")), QStringList{QStringLiteral("News")});
    }

    // The whole merged document against the golden file, both in canonical
    // form.
    void mergedDocument()
    {
        m_xmllint = testrequire::requireProgram("xmllint");
        // Without the program there is nothing to compare with, so the test ends before it loads
        // anything.
        if (m_xmllint.isEmpty())
            return;
        GUIBuilder builder(&m_macros);
        QVERIFY(builder.loadDefinition(fixture("definition.xml")));
        QTemporaryDir directory;
        const QString merged = directory.filePath(QStringLiteral("merged.xml"));
        QFile file(merged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The indentation chosen here has no effect on the comparison, since xmllint is told to
        // drop ignorable blanks.
        QVERIFY(file.write(builder.document().toByteArray(1)) > 0);
        // Closing flushes the buffered bytes; xmllint, a separate process, could otherwise read a
        // truncated document.
        file.close();
        const QByteArray actual = canonical(merged);
        // Must precede the comparison: if xmllint failed on both files with the same message, the
        // two results would be equal and the test would pass.
        QVERIFY2(actual.startsWith("<gui>"), actual.constData());
        QCOMPARE(actual, canonical(fixture("merged.xml")));
    }

    // Files that cannot be read or parsed answer false and store nothing.
    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("directory") << "directory";
        QTest::newRow("not well-formed") << "broken";
    }

    void failures()
    {
        QFETCH(QString, kind);
        QTemporaryDir directory;
        // The default serves the "missing" row: the directory is new, so no file of that name
        // exists in it.
        QString path = directory.filePath(QStringLiteral("missing.xml"));
        if (kind == QLatin1String("directory")) {
            // A directory bearing the file's name exists but cannot be read as a file, which tests
            // more than a mere existence check.
            path = directory.filePath(QStringLiteral("definition.xml"));
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("broken")) {
            path = fixture("broken.xml");
        }
        GUIBuilder builder(&m_macros);
        QVERIFY(!builder.loadDefinition(path));
        // Both loaders are tried on one builder, so the checks below cover what either failure
        // might have left behind.
        QVERIFY(!builder.loadKeyScheme(path));
        QVERIFY(builder.texts().isEmpty());
        QVERIFY(builder.document().documentElement().isNull());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// the class.
TESSARY_GUI_TEST_MAIN(TestGuiDefinition)
#include "tst_guidefinition.moc"
