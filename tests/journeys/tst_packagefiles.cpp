// A package file installed the way a user installs one: Project > Packages
// > Install Package File, the archive's path typed into the file dialog.
// The package's files and its kept description appear below the user's
// packages directory, and the IDE shows its package pages. Then a package
// the user's package source offers, installed through Project > Packages >
// Manage Packages: found by its name, marked in its Action cell, the
// wizard's Summary and Finished pages read through the clipboard, and the
// package manager opened again shows it installed.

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

// A package archive written by the independent writer of the package
// tests: the package's kept description and one header.
bool writeArchive(const QString &path, const QString &python, const QByteArray &kept, const QString &header,
                  const QByteArray &contents)
{
    const QString json = path + QStringLiteral(".json");
    QFile description(json);
    if (!description.open(QIODevice::WriteOnly))
        return false;
    const QByteArray name = kept.mid(kept.indexOf("name=\"") + 6).split('"').first();
    description.write("{\"entries\": [{\"name\": \"" + name + "_package.xml\", \"time\": 1600000000, \"data\": \""
                      + kept.toHex() + "\"}, {\"name\": \"" + header.toUtf8()
                      + "\", \"time\": 1600000000, \"data\": \"" + contents.toHex() + "\"}]}");
    if (!description.flush())
        return false;
    description.close();
    return QProcess::execute(python, {QStringLiteral(TESSARY_SOURCE_DIR "/tests/packages/data/kwq.py"),
                                      QStringLiteral("write"), path, json})
           == 0;
}

bool writeBoardKit(const QString &path, const QString &python)
{
    return writeArchive(path, python, "<package name=\"Board_Kit\" title=\"Board Kit\" version=\"3.1\"/>",
                        QStringLiteral("kit/include/kit.h"), "#define KIT 1\n");
}

// A local package source (a folder with its package.lst) offering
// "Sensor Pack" 2.0 in one archive.
bool writeSensorSource(const QString &directory, const QString &python)
{
    const QByteArray list = "<packages><pkg name=\"Sensor_Pack\" title=\"Sensor Pack\" type=\"library\" "
                            "description=\"Drivers for the board's sensors.\" author=\"Board Maker\">"
                            "<vers><ver name=\"2.0\" path=\"Sensor_Pack-2.0.kwq\"/></vers></pkg></packages>";
    QFile file(directory + QStringLiteral("/package.lst"));
    return QDir().mkpath(directory) && file.open(QIODevice::WriteOnly) && file.write(list) == list.size()
           && file.flush()
           && writeArchive(directory + QStringLiteral("/Sensor_Pack-2.0.kwq"), python,
                           "<package name=\"Sensor_Pack\" title=\"Sensor Pack\" version=\"2.0\" type=\"library\"/>",
                           QStringLiteral("sensor/include/sensor.h"), "#define SENSOR 2\n");
}

// The text a web view of a dialog holds (a summary, the information
// pane): clicked at the point, all selected and copied, read from the X
// clipboard.
QString copiedText(const journey::X &x, const QPoint &point)
{
    x.click(point);
    x.key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    return x.clipboard();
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
        const bool fresh = !m_handedOver;
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Every fresh IDE knows the local package source.
        if (!fresh)
            return;
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        QVERIFY(writeSensorSource(sensorSource(), python));
        QVERIFY(journey::writeSettings(*m_sample, {{QStringLiteral("Environment/Package/Package Sources"), sensorSource()}}));
    }

    void cleanup() { release(); }

    void cleanupTestCase() { QVERIFY(endHandedOver()); }

    void packageFileInstalledFromTheProjectMenu()
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        const QString archive = m_sample->path(QStringLiteral("Board_Kit.kwq"));
        QVERIFY(writeBoardKit(archive, python));
        QVERIFY(start());
        // Packages is the Project menu's last entry: Up from the first.
        QVERIFY(m_studio->menu(QStringLiteral("p"), {QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("f")}));
        const QString dialog = x().waitForWindow(m_studio->pid(),
                                                 QRegularExpression(QStringLiteral("^Install Target Support Packages$")), 10000);
        QVERIFY2(!dialog.isEmpty(), "Install Package File showed no file dialog");
        QVERIFY(x().focus(dialog));
        x().type(archive);
        x().key(QStringLiteral("Return"));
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
        handOver();
    }

    void packageInstalledThroughThePackageManager()
    {
        // The package source is written with python3 (init).
        if (testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3")).isEmpty())
            return;
        QVERIFY(resume());
        QString dialog = openPackageManager();
        QVERIFY2(!dialog.isEmpty(), "Manage Packages showed no package manager");
        QRect area = x().geometry(dialog);
        // The search box has the focus: the name filters the list, whose
        // first row is then selected.
        x().type(QStringLiteral("Sensor"));
        QRect row;
        const bool listed =
            waitFor([&] { return !(row = journey::highlightedRow(x().screenshot(), area)).isEmpty(); }, 15000, 200);
        if (!listed)
            x().screenshot(journey::screenshotPath(QStringLiteral("packagemanager-failure")));
        QVERIFY2(listed, "no package row after the search");
        const int buttons = int(journey::dialogButtons(x().screenshot(), area).size());
        // The Action cell, at the list's right end: marked Install, the
        // wizard offers Next.
        x().click(QPoint(row.right() - 20, row.center().y()));
        QVERIFY2(waitFor([&] { return journey::dialogButtons(x().screenshot(), area).size() == buttons + 1; }, 10000, 200),
                 "the click in the Action cell enabled no Next button");
        QVERIFY(clickButton(area, 2));
        // The summary's web view lists the install.
        const QPoint summary(area.left() + area.width() / 2, area.top() + area.height() * 35 / 100);
        QString text;
        const bool summarised = waitFor([&] {
            text = copiedText(x(), summary);
            return text.contains(QLatin1String("Sensor Pack 2.0"));
        }, 20000, 300);
        QVERIFY2(summarised && text.contains(QLatin1String("Install:")), qPrintable(text));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagemanager-summary"))));
        QVERIFY(clickButton(area, 2));
        const bool finished = waitFor([&] {
            text = copiedText(x(), summary);
            return text.contains(QLatin1String(" : "));
        }, 60000, 500);
        QVERIFY2(finished && text.contains(QLatin1String("Sensor Pack 2.0 : OK")), qPrintable(text));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagemanager-finished"))));
        const QString header = findBelow(m_sample->userDirectory(), QStringLiteral("sensor.h"));
        QCOMPARE(journey::readFile(header), QByteArray("#define SENSOR 2\n"));
        QVERIFY(findBelow(m_sample->userDirectory(), QStringLiteral("Sensor_Pack_package.xml"))
                    .endsWith(QLatin1String("/packages/packages/Sensor_Pack_package.xml")));
        // Finish closes the wizard.
        QVERIFY(clickButton(area, 2));
        QVERIFY2(waitFor([&] { return x().windowNamed(m_studio->pid(), packageManagerTitle()).isEmpty(); }, 10000, 200),
                 "Finish left the package manager open");
        // Opened again, the package manager shows the package installed.
        dialog = openPackageManager();
        QVERIFY2(!dialog.isEmpty(), "Manage Packages showed no package manager the second time");
        area = x().geometry(dialog);
        x().type(QStringLiteral("Sensor"));
        QVERIFY2(waitFor([&] { return !journey::highlightedRow(x().screenshot(), area).isEmpty(); }, 15000, 200),
                 "no package row after the second search");
        const QPoint pane(area.left() + area.width() / 2, area.top() + area.height() * 80 / 100);
        const bool shown = waitFor([&] {
            text = copiedText(x(), pane);
            return text.contains(QLatin1String("Installed Version"));
        }, 15000, 300);
        QVERIFY2(shown && text.contains(QRegularExpression(QStringLiteral("Installed Version\\s+2\\.0\\s")))
                     && text.contains(QLatin1String("Drivers for the board's sensors.")),
                 qPrintable(text));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagemanager-installed"))));
        // Cancel on the first page closes without a question.
        QVERIFY(clickButton(area, 1));
        QVERIFY(waitFor([&] { return x().windowNamed(m_studio->pid(), packageManagerTitle()).isEmpty(); }, 10000, 200));
        QVERIFY(m_studio->stop());
    }

private:
    QString sensorSource() const { return m_sample->path(QStringLiteral("sources/sensors")); }

    static QRegularExpression packageManagerTitle() { return QRegularExpression(QStringLiteral("^Package Manager$")); }

    // Project > Packages > Manage Packages (Packages is the Project menu's
    // last entry: Up from the first): the package manager's window, focused.
    QString openPackageManager()
    {
        if (!m_studio->menu(QStringLiteral("p"), {QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("m")}))
            return QString();
        const QString dialog = x().waitForWindow(m_studio->pid(), packageManagerTitle(), 15000);
        if (dialog.isEmpty() || !x().focus(dialog) || !x().waitForStillScreen(10000))
            return QString();
        return dialog;
    }

    // Clicks the dialog's button `fromRight` places from the right (1 the
    // last: Cancel; 2 the one before it: Next, or Finish at the end).
    bool clickButton(const QRect &dialog, int fromRight)
    {
        if (!x().waitForStillScreen(10000))
            return false;
        const QList<QRect> buttons = journey::dialogButtons(x().screenshot(), dialog);
        if (buttons.size() < fromRight)
            return false;
        x().click(buttons.at(buttons.size() - fromRight).center());
        return true;
    }
};

QTEST_GUILESS_MAIN(PackageFiles)
#include "tst_packagefiles.moc"
