// The Project window's answers to the spotlight search: file names only,
// in any letter case; one place per file with a hit for each occurrence;
// nothing below configurations; nothing without a solution; the same walk
// from an element of the tree.

#include "tests/guitest.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "help/historymanager.h"
#include "support/bookmark.h"

#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;

namespace {

struct SpotlightFixture : WindowFixture {
    explicit SpotlightFixture(EnvironmentFixture *settings) : WindowFixture(settings)
    {
        app = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Main"));
        lib = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Lib"));
        // A folder named like the text matches only through its own files.
        ProjectElement *folder = tree.add(app, QStringLiteral("folder"), QStringLiteral("mainstuff"));
        file(app, QStringLiteral("Main.c"));
        file(folder, QStringLiteral("util.c"));
        file(app, QStringLiteral("shared/common.h"));
        file(lib, QStringLiteral("shared/common.h"));
        file(lib, QStringLiteral("lib.c"));
        // A file element kept below a configuration is no file of the tree.
        ProjectElement *configuration = tree.configuration(lib, QStringLiteral("Debug"));
        file(configuration, QStringLiteral("hidden_main.c"));
        make();
    }
    void file(ProjectElement *parent, const QString &name)
    {
        auto element = tree.system.createElement(QStringLiteral("file"));
        element->setFileName(name);
        parent->appendChild(std::move(element));
    }
    // URL and hits of each place found, sorted by URL; from the solution's
    // root, or with `from` from that element and its later siblings.
    QStringList find(const QString &text, ProjectElement *from = nullptr)
    {
        HistoryManager results(QString(), 0);
        if (from)
            window->searchFiles(from, text, &results);
        else
            window->spotlightFind(text, &results);
        QStringList found;
        for (const Bookmark &place : results.items({}, -1))
            found.append(QStringLiteral("%1 %2 %3").arg(place.url()).arg(place.hits()).arg(place.channel()));
        found.sort();
        return found;
    }
    ProjectElement *app = nullptr;
    ProjectElement *lib = nullptr;
};

} // namespace

class TestSpotlight : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }

    void fileNamesMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("case-insensitive, file names only") << QStringLiteral("MAIN")
                                                          << QStringList{QStringLiteral("/w/Main.c 1 Projects")};
        QTest::newRow("a file in two projects") << QStringLiteral("common")
                                                << QStringList{QStringLiteral("/w/shared/common.h 2 Projects")};
        QTest::newRow("no project name") << QStringLiteral("Lib.") << QStringList{QStringLiteral("/w/lib.c 1 Projects")};
        QTest::newRow("directories are no names") << QStringLiteral("shared") << QStringList();
        QTest::newRow("every file") << QString()
                                    << QStringList{QStringLiteral("/w/Main.c 1 Projects"),
                                                   QStringLiteral("/w/lib.c 1 Projects"),
                                                   QStringLiteral("/w/shared/common.h 2 Projects"),
                                                   QStringLiteral("/w/util.c 1 Projects")};
    }

    void fileNamesMatch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        SpotlightFixture f(m_environment.get());
        QCOMPARE(f.find(text), found);
    }

    // The walk from a project covers it and the projects after it.
    void searchFromAnElement()
    {
        SpotlightFixture f(m_environment.get());
        QCOMPARE(f.find(QStringLiteral(".c"), f.lib), QStringList{QStringLiteral("/w/lib.c 1 Projects")});
        QCOMPARE(f.find(QStringLiteral(".c"), f.app),
                 (QStringList{QStringLiteral("/w/Main.c 1 Projects"), QStringLiteral("/w/lib.c 1 Projects"),
                              QStringLiteral("/w/util.c 1 Projects")}));
    }

    void noProjectSystemAddsNothing()
    {
        SpotlightFixture f(m_environment.get());
        f.gui.system = nullptr;
        QCOMPARE(f.find(QString()), QStringList());
    }

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestSpotlight)
#include "tst_spotlight.moc"
