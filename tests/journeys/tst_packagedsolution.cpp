// A packaged solution the way a user makes and opens one: the Project
// Explorer's context menu on the solution row, Package Solution (K), the
// proposed name accepted with Return; then `studio` started on the package
// file itself, the folder question answered by typing an empty folder: the
// solution unpacked there opens with its project and main.c, and the IDE
// closed with File > Exit ends with status 0.

#include "tests/journeys/journey.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using journey::waitFor;

// The rows a session file of the IDE keeps open in the Project Explorer,
// each as its path of names from the solution down.
QStringList openProjectRows(const QString &session)
{
    QDomDocument document;
    if (!document.setContent(journey::readFile(session)))
        return {};
    QStringList rows;
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("ProjectSessionItem"));
    for (int i = 0; i < items.size(); ++i)
        rows << items.at(i).toElement().attribute(QStringLiteral("path"));
    return rows;
}

} // namespace

class PackagedSolution : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

    void opensFromTheCommandLine()
    {
        QVERIFY(start());
        const QString package = m_sample->blinky(QStringLiteral("Blinky.kwr"));
        // The solution row is the tree's first: Home from anywhere in it.
        x().click(QPoint(journey::projectExplorerX, journey::projectExplorerY));
        x().key({QStringLiteral("Home"), QStringLiteral("Menu")});
        QVERIFY2(m_studio->waitForPopup(), "no context menu in the Project Explorer");
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagedsolution-menu"))));
        x().key(QStringLiteral("k"));
        const QString saving = x().waitForWindow(
            m_studio->pid(), QRegularExpression(QStringLiteral("^Save Package Solution As$")), 10000);
        QVERIFY2(!saving.isEmpty(), "Package Solution showed no file dialog");
        QVERIFY(x().focus(saving));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagedsolution-save"))));
        x().key(QStringLiteral("Return"));
        QVERIFY2(waitFor([&] { return QFileInfo(package).size() > 0; }, 20000), "no package file was written");
        // The sample's start-up code lies in the installation's template
        // folder, outside the solution's: the IDE names it as left out.
        if (!m_studio->waitForNoPopup(3000)) {
            QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagedsolution-leftout"))));
            x().key(QStringLiteral("Return"));
        }
        QVERIFY(m_studio->waitForNoPopup(10000));
        QVERIFY(m_studio->stop());
        QCOMPARE(m_studio->exitCode(), 0);

        // The package alone, in a folder of its own, opened from the command
        // line into an empty folder.
        const QString carried = m_sample->path(QStringLiteral("carried/Blinky.kwr"));
        const QString into = m_sample->path(QStringLiteral("unpacked"));
        QVERIFY(QDir().mkpath(QFileInfo(carried).path()) && QDir().mkpath(into));
        QVERIFY(QFile::copy(package, carried));
        const journey::Launch launch{QStringLiteral(STUDIO_PATH), {carried}, QFileInfo(carried).path(),
                                     m_sample->environment(), QRegularExpression(QStringLiteral("^Blinky - "))};
        const QRegularExpression folderQuestion(QStringLiteral("^Directory for solution$"));
        QVERIFY2(journey::startStudio(m_studio, m_display, launch, journey::windowTitled(folderQuestion)),
                 "opening the package asked for no folder");
        const QString question = x().windowNamed(m_studio->pid(), folderQuestion);
        QVERIFY(!question.isEmpty());
        QVERIFY(x().focus(question));
        x().type(into);
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagedsolution-folder"))));
        x().key(QStringLiteral("Return"));
        QVERIFY2(m_studio->waitUntilReady(), "the unpacked solution did not open");
        QVERIFY(journey::waitForCodeEditor(x()));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagedsolution-opened"))));
        QVERIFY(QFileInfo::exists(into + QStringLiteral("/Blinky.kwp")));
        QVERIFY(QFileInfo::exists(into + QStringLiteral("/src/main.c")));
        QVERIFY(m_studio->stop());
        QCOMPARE(m_studio->exitCode(), 0);
        // The session of the unpacked solution, written on exit beside it:
        // the Project Explorer showed the solution with its project open,
        // and the editor the project's main.c.
        const QString session = into + QStringLiteral("/Blinky.kws");
        QVERIFY2(openProjectRows(session).contains(QStringLiteral("Blinky;Blinky")),
                 qPrintable(openProjectRows(session).join(QLatin1Char('|'))));
        QVERIFY2(journey::readFile(session).contains("path=\"src/main.c\""), journey::readFile(session).constData());
    }
};

QTEST_GUILESS_MAIN(PackagedSolution)
#include "tst_packagedsolution.moc"
