// A package file installed the way a user installs one: Project > Packages
// > Install Package File, the archive's path typed into the file dialog.
// The package's files and its kept description appear below the user's
// packages directory, and the IDE shows its package pages. A second package
// over a newer copy of the header asks in the IDE's message box; "Yes to
// All", typed by its letter, overwrites it.

#include "tests/journeys/journey.h"

#include "tests/testrequire.h"

#include <QDirIterator>
#include <QProcess>

namespace {

using journey::waitFor;

// The first file of that name below the directory; empty when none.
QString findBelow(const QString &directory, const QString &name)
{
    QDirIterator files(directory, {name}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

// A package archive written by the independent writer of the package tests:
// a package of that name holding kit/include/kit.h with those contents.
bool writeKit(const QString &path, const QString &python, const QByteArray &name, const QByteArray &header)
{
    const QString json = path + QStringLiteral(".json");
    QFile description(json);
    if (!description.open(QIODevice::WriteOnly))
        return false;
    const QByteArray kept = "<package name=\"" + name + "\" title=\"Board Kit\" version=\"3.1\"/>";
    description.write("{\"entries\": [{\"name\": \"" + name + "_package.xml\", \"time\": 1600000000, \"data\": \""
                      + kept.toHex() + "\"}, {\"name\": \"kit/include/kit.h\", \"time\": 1600000000, \"data\": \""
                      + header.toHex() + "\"}]}");
    description.close();
    return QProcess::execute(python, {QStringLiteral(TESSARY_SOURCE_DIR "/tests/packages/data/kwq.py"),
                                      QStringLiteral("write"), path, json})
           == 0;
}

} // namespace

class PackageFiles : public journey::Journeys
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

    void packageFileInstalledFromTheProjectMenu()
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        const QString archive = m_sample->path(QStringLiteral("Board_Kit.kwq"));
        QVERIFY(writeKit(archive, python, "Board_Kit", "#define KIT 1\n"));
        QVERIFY(start());
        QVERIFY(chooseToInstall(archive));
        // The package's files are written first, its kept description
        // after them: the install has ended when both are there.
        QString header;
        QString kept;
        const bool appeared = waitFor(
            [&] {
                header = findBelow(m_sample->userDirectory(), QStringLiteral("kit.h"));
                kept = findBelow(m_sample->userDirectory(), QStringLiteral("Board_Kit_package.xml"));
                return !header.isEmpty() && !kept.isEmpty();
            },
            20000, 200);
        if (!appeared)
            x().screenshot(journey::screenshotPath(QStringLiteral("packagefile-failure")));
        QVERIFY2(appeared, "the package's header and description did not appear below the user's directory");
        QCOMPARE(journey::readFile(header), QByteArray("#define KIT 1\n"));
        QVERIFY(kept.endsWith(QLatin1String("/packages/packages/Board_Kit_package.xml")));
        QVERIFY(journey::readFile(kept).contains("installed_file"));
        QVERIFY(m_studio->waitForNoPopup(10000));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagefile"))));

        // A second package brings the same header while the user's copy is
        // newer: the IDE's message box asks, and the underlined letter of
        // "Yes to All" answers it as a user types it.
        const QString extras = m_sample->path(QStringLiteral("Board_Extras.kwq"));
        QVERIFY(writeKit(extras, python, "Board_Extras", "#define KIT 2\n"));
        QFile mine(header);
        QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine\n") == 5);
        mine.close();
        QVERIFY(chooseToInstall(extras));
        const QString question = x().waitForWindow(m_studio->pid(),
                                                   QRegularExpression(QStringLiteral("^Install Package$")), 20000);
        if (question.isEmpty())
            x().screenshot(journey::screenshotPath(QStringLiteral("packagefile-question-failure")));
        QVERIFY2(!question.isEmpty(), "installing over a newer file asked nothing");
        QVERIFY(x().focus(question));
        x().key(QStringLiteral("a"));
        const bool overwritten = waitFor([&] { return journey::readFile(header) == "#define KIT 2\n"; }, 20000, 200);
        if (!overwritten)
            x().screenshot(journey::screenshotPath(QStringLiteral("packagefile-overwrite-failure")));
        QVERIFY2(overwritten, "Yes to All did not overwrite the newer header");
        QVERIFY(m_studio->waitForNoPopup(10000));
    }

private:
    // Project > Packages > Install Package File, the archive's path typed
    // into the file dialog. Packages is the Project menu's last entry: Up
    // from the first.
    bool chooseToInstall(const QString &archive)
    {
        if (!m_studio->menu(QStringLiteral("p"), {QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("f")}))
            return false;
        const QString dialog = x().waitForWindow(
            m_studio->pid(), QRegularExpression(QStringLiteral("^Install Target Support Packages$")), 10000);
        if (dialog.isEmpty()) {
            qWarning("Install Package File showed no file dialog");
            return false;
        }
        if (!x().focus(dialog))
            return false;
        x().type(archive);
        x().key(QStringLiteral("Return"));
        return true;
    }
};

QTEST_GUILESS_MAIN(PackageFiles)
#include "tst_packagefiles.moc"
