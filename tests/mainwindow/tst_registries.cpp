/*
 * Checks what a studio window sets up when it is constructed: the history lists, file types,
 * parsers with their syntax checkers, built-in tools and perspectives. Each test makes the
 * settings first and then a window, and asks the window or the process-wide registries for the
 * result. The history lists and the parser registry are reached without a window and outlive it,
 * so the tests that fill lists clear them again. Two helpers turn a lookup into a text, empty for
 * no match, which the data rows can state directly.
 */
#include "build/tool.h"
#include "editor/core/codeeditparserregistry.h"
#include "help/historymanager.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "framework/documents/concretefiletypes.h"
#include "framework/documents/documentmarkuplanguagefiletype.h"
#include "mainwindow/studiowindow/standinparsers.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/path.h"
#include "support/settings.h"
#include "support/productidentity.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"

#include <QRegularExpression>
#include <QSet>

#include <typeinfo>

namespace {

// The menu caption of the parser registered for a file, or "" for plain text.
QString parserCaption(const QString &fileName)
{
    // The registry hands out a bare parser without its caption, so the entry is found again by
    // comparing pointers. When several entries share a parser, the first one's caption is
    // returned.
    const CodeEditParserRegistry &registry = CodeEditParserRegistry::instance();
    const CodeEditParser *parser = registry.parserFor(fileName);
    for (const CodeEditParserRegistry::Entry &entry : registry.entries()) {
        // The null check keeps a file without a parser from matching an entry that has none
        // either.
        if (parser && entry.parser.get() == parser)
            return entry.caption;
    }
    return QString();
}

// Names the dynamic class of the file type registered for a name, or gives an empty string when
// there is none. The dereferenced pointer makes typeid look at the object itself, and the digits
// are cut off: "9CFileType" becomes "CFileType". This relies on compilers that mangle names this
// way and on classes outside any namespace.
QString fileTypeClass(TestStudioWindow &window, const QString &fileName)
{
    FileType *type = window.fileTypes().fileType(Path(QStringLiteral("/work/") + fileName), false);
    if (!type)
        return QString();
    // typeid names carry the length prefix of the mangled name.
    return QString::fromLatin1(typeid(*type).name()).remove(QRegularExpression(QStringLiteral("^\\d+")));
}

} // namespace

class TestRegistries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the settings key and mode of the ten lists, then saves them all. A changed key would
    // leave a user's stored list unread, so the keys are spelled out here.
    void historyListsWithKeysAndModes()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // The table copies the global pointers, so it has to be built after the window that makes
        // the lists.
        const QList<QPair<HistoryManager *, QPair<QString, int>>> lists{
            {fileHistory, {"Environment/File History", 0}},
            {projectHistory, {"Environment/Project History", 0}},
            {browserHistory, {"Environment/Browser/History", 1}},
            {browserFavorites, {"Environment/Browser/Favorites", 1}},
            {autoAddedFavorites, {"Environment/Browser/Favorites Auto Added", 1}},
            {packageDocuments, {"", 1}},
            {taskHistory, {"Environment/Task History", 1}},
            {rssHistory, {"Environment/RSS History", 1}},
            {waypointHistory, {"", 1}},
            {extraHistory, {"", 0}},
        };
        for (const auto &[list, keyAndMode] : lists) {
            QVERIFY(list);
            QCOMPARE(list->key(), keyAndMode.first);
            QCOMPARE(list->mode(), keyAndMode.second);
        }
        // The file history comes first among all lists.
        QCOMPARE(HistoryManager::all().mid(0, 10).first(), fileHistory);
        // Every list gets a record; only the keyed ones reach the settings.
        for (const auto &[list, keyAndMode] : lists) {
            Bookmark record(QStringLiteral("/visited/") + QString::number(keyAndMode.second), -1, -1, QString(), 0, 0,
                            0, QString(), 0);
            list->add(record);
        }
        HistoryManager::saveAll();
        Settings *store = settings.settings->settingsStore(EnvironmentSettings::VersionStore);
        int stored = 0;
        for (const auto &[list, keyAndMode] : lists) {
            // An empty key marks a list that is not kept between sessions, so there is nothing to
            // look up in the store.
            const bool keyed = !keyAndMode.first.isEmpty();
            if (keyed) {
                QVERIFY2(!store->value(keyAndMode.first).isEmpty(), qPrintable(keyAndMode.first));
                ++stored;
            }
            // The lists outlive this window, and a record left behind would turn up in the tests
            // that follow.
            list->clear();
        }
        // Ten lists less the three without a key: package documents, waypoints and the extra one.
        QCOMPARE(stored, 7);
    }

    // What the user keeps outlives the 60 days the other records get: a
    // favourite and a pinned file 400 days old come back, news 61 days old
    // does not. Saving the window's settings writes every keyed list.
    void listsReadBackWithTheirExpiryRules()
    {
        StudioSettings settings;
        const QDateTime longAgo = QDateTime::currentDateTime().addDays(-400);
        Bookmark favourite(QStringLiteral("https://example.org/kept"), -1, -1, QStringLiteral("Favourite"), 0, 0, 0,
                           QString(), 0);
        favourite.setLastVisited(longAgo);
        Bookmark pinned(QStringLiteral("/src/pinned.c"), -1, -1, QStringLiteral("pinned.c"), 0, 0, 0, QString(), 0);
        pinned.setLastVisited(longAgo);
        // The pinned and the unpinned file are equally old, so the pin alone explains why one
        // returns and the other doesn't.
        pinned.setPinned(true);
        Bookmark unpinned(QStringLiteral("/src/old.c"), -1, -1, QStringLiteral("old.c"), 0, 0, 0, QString(), 0);
        unpinned.setLastVisited(longAgo);
        Bookmark news(QStringLiteral("https://example.org/news"), -1, -1, QStringLiteral("News"), 0, 0, 0,
                      QStringLiteral("Channel"), 0);
        // News is aged by its publishing date, not by a last visit. 61 days is one past the limit.
        news.setPublished(QDateTime::currentDateTime().addDays(-61));
        // Writes records into the settings directly, in the encoded form the lists read, without
        // passing through a list. The property definition is only needed for the duration of the
        // call.
        const auto storeList = [](const QString &key, const QList<Bookmark> &records) {
            const QString internal = QStringLiteral("(Internal)");
            PropertyClass definition(key, PropertyClass::StringList, internal, internal, internal, internal,
                                     QString(), 0);
            EnvironmentPropertyValue(&definition, EnvironmentSettings::VersionStore)
                .setPropertyValue(HistoryManager::encode(records));
        };
        // Stored before the new lists exist, because they read the settings when they are made.
        storeList(QStringLiteral("Environment/Browser/Favorites"), {favourite});
        storeList(QStringLiteral("Environment/File History"), {pinned, unpinned});
        storeList(QStringLiteral("Environment/RSS History"), {news});
        Settings *store = settings.settings->settingsStore(EnvironmentSettings::VersionStore);
        // The lists outlive windows: made again, as a new process makes them,
        // they read the settings back.
        for (HistoryManager **list : {&fileHistory, &projectHistory, &browserHistory, &browserFavorites,
                                      &autoAddedFavorites, &packageDocuments, &taskHistory, &rssHistory,
                                      &waypointHistory, &extraHistory}) {
            // The loop runs over the addresses of the globals so that the variables themselves
            // become null, and the next window makes the lists anew. A deleted list must also
            // leave HistoryManager::all(), which is walked below.
            delete *list;
            *list = nullptr;
        }
        // Making this window creates the lists again and reads the stored records, with the
        // expired ones dropped.
        TestStudioWindow window;
        QCOMPARE(browserFavorites->items({1, 0, 0}, 10).size(), 1);
        QCOMPARE(browserFavorites->items({1, 0, 0}, 10).first().title(), QStringLiteral("Favourite"));
        // Two records were stored under this key and only the pinned one is left.
        QCOMPARE(fileHistory->items({1, 0, 0}, 10).size(), 1);
        QCOMPARE(fileHistory->items({1, 0, 0}, 10).first().title(), QStringLiteral("pinned.c"));
        QVERIFY(rssHistory->isEmpty());

        // Added after the reading, so the save has something new to write besides the restored
        // records.
        Bookmark task(QStringLiteral("/tasks/one"), -1, -1, QStringLiteral("one"), 0, 0, 0, QString(), 0);
        taskHistory->add(task);
        window.saveSettings();
        QStringList keys;
        for (HistoryManager *list : HistoryManager::all()) {
            if (list->key().isEmpty())
                continue;
            keys.append(list->key());
            // What was stored must decode to as many records as the list holds. The 0 does not
            // limit the result to nothing: the task list's one record has to be counted for this
            // to match.
            QCOMPARE(HistoryManager::decode(store->value(list->key())).size(), list->items({}, 0).size());
        }
        QCOMPARE(keys.size(), 7);
        // The set drops duplicates, so a size of 7 again means that no two lists share a key. With
        // a shared one, the later save would overwrite the earlier list.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 7);
        QCOMPARE(HistoryManager::decode(store->value(QStringLiteral("Environment/Task History"))).first().title(),
                 QStringLiteral("one"));
        for (HistoryManager *list : HistoryManager::all())
            list->clear();
    }

    // Twelve file names, each with C++ support on and off, make 24 rows. An empty file type means
    // that no type is registered for the name.
    void fileTypesAndParsers_data()
    {
        QTest::addColumn<bool>("cpp");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("parser");
        for (bool cpp : {true, false}) {
            const char *suffix = cpp ? " (C++ on)" : " (C++ off)";
            // Starts a row, named for instance "main.cpp (C++ on)", and fills the first column.
            // The caller streams the other three, in the order the columns were added.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(name + QLatin1String(suffix))) << cpp; };
            // Switching C++ off removes the file type, but the parser still answers.
            row("main.cpp") << "main.cpp" << (cpp ? "CppFileType" : "") << "&C/C++";
            row("solution.kwp") << "solution.kwp" << "ProjectFileType" << "&XML";
            row("x.qxProject") << "x.qxProject" << "ProjectFileType" << "&XML";
            // File type and parser are looked up independently: this name has an XML parser but no
            // file type.
            row("session.kws") << "session.kws" << "" << "&XML";
            row("page.htm") << "page.htm" << "HtmlFileType" << "&HTML";
            row("notes.md") << "notes.md" << "MarkdownFileType" << "Markdown";
            row("CMakeLists.txt") << "CMakeLists.txt" << "" << "CMake File";
            row("flash.icf") << "flash.icf" << "" << "Link script";
            row("startup.S") << "startup.S" << "AsmFileType" << "&Assembly Language";
            // A name without an extension, still taken for a C++ header while C++ support is on.
            row("vector") << "vector" << (cpp ? "HFileType" : "") << "&C/C++";
            row("main.c") << "main.c" << "CFileType" << "&C/C++";
            row("program.bas") << "program.bas" << "" << "Volbrix";
        }
    }

    void fileTypesAndParsers()
    {
        QFETCH(bool, cpp);
        QFETCH(QString, fileName);
        QFETCH(QString, fileType);
        QFETCH(QString, parser);
        // The flag is global and counts while the window is constructed. It is put back before the
        // first comparison, because a failing QCOMPARE returns at once and would leave it changed
        // for the later rows.
        const bool saved = cppSupported();
        setCppSupported(cpp);
        StudioSettings settings;
        TestStudioWindow window;
        setCppSupported(saved);
        QCOMPARE(fileTypeClass(window, fileName), fileType);
        QCOMPARE(parserCaption(fileName), parser);
    }

    // The two HTML extensions have a file type object each, whereas the two linker script
    // extensions share one parser. Code that compares these pointers can rely on neither rule for
    // the other registry.
    void distinctObjectsPerExtension()
    {
        StudioSettings settings;
        TestStudioWindow window;
        FileType *htm = window.fileTypes().fileType(Path(QStringLiteral("/a.htm")), false);
        FileType *html = window.fileTypes().fileType(Path(QStringLiteral("/a.html")), false);
        QVERIFY(htm && html && htm != html);
        CodeEditParser *ld = CodeEditParserRegistry::instance().parserFor(QStringLiteral("a.ld"));
        QVERIFY(ld);
        QCOMPARE(CodeEditParserRegistry::instance().parserFor(QStringLiteral("a.icf")), ld);
    }

    // The order counts as well as the content, since a search through the entries ends at the
    // first match. The registry is shared by the process, so the exact list also shows that making
    // another window does not add the rows a second time.
    void parserRowsInOrder()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QStringList captions;
        for (const CodeEditParserRegistry::Entry &entry : CodeEditParserRegistry::instance().entries())
            captions << entry.caption;
        const QStringList expected{"&Java", "JavaScri&pt", "&XML", "&HTML", "&VHDL", "&C/C++", "Link script", "XC",
                                   "&Forth", "Volbrix", "Markdown", "&Assembly Language", "&Batch File", "&DocGen",
                                   "CMake File", "Device Tree", "YAML", "Python", "JSON"};
        QCOMPARE(captions, expected);
        for (const char *name : {"a.xml", "a.xsl", "a.fo", "a.htm", "a.html", "a.svd", "a.kwp", "a.kws", "a.qxproject"})
            QVERIFY2(CodeEditParserRegistry::instance().syntaxCheckerFor(QLatin1String(name)), name);
        // A file can have a parser and no syntax checker: "main.c" gets the C/C++ parser above,
        // yet there is no checker for the extension.
        QCOMPARE(CodeEditParserRegistry::instance().syntaxCheckerFor(QStringLiteral("a.c")), nullptr);
    }

    // The names are compared in order, so a tool that is added, renamed or moved has to be changed
    // here too.
    void nineBuiltInTools()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QStringList names;
        for (const Tool *tool : window.builtInTools())
            names << tool->objectName();
        const QStringList expected{"Tool.Disassembler",   "Tool.CodeEditor",   "Tool.BinaryEditor",
                                   "Tool.ExternalEditor", "Tool.SystemWebBrowser", "Tool.Preprocessor",
                                   "Tool.ShowDefines",    "Tool.SyntaxChecker", "Tool.CodeFormatter"};
        QCOMPARE(names, expected);
        // The window is the parent and so deletes the tool along with itself.
        QCOMPARE(window.builtInTools().first()->parent(), &window);
    }

    // The static list has only the four built-in names, while the window's own list appends those
    // the user defined.
    void perspectivesStartWithTheBuiltInOnes()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QCOMPARE(StudioWindow::perspectiveNames(),
                 (QStringList{"Welcome", "Standard", "Debug", "Properties"}));
        // Set after the window was made and still found below, so the window reads this setting
        // when asked and not just once at construction.
        settings.set(QStringLiteral("Environment/Perspectives"), QStringLiteral("Mine"));
        QCOMPARE(window.perspectives(), (QStringList{"Welcome", "Standard", "Debug", "Properties", "Mine"}));
    }
};

// The moc output included below belongs to the test class, which is declared in this source file
// and not in a header.
TESSARY_GUI_TEST_MAIN(TestRegistries)
#include "tst_registries.moc"
