// A package file installed the way a user installs one: Project > Packages
// > Install Package File, the archive's path typed into the file dialog.
// The package's files and its kept description appear below the user's
// packages directory, and the IDE shows its package pages. Then a package
// the user's package source offers, installed through Project > Packages >
// Manage Packages: found by its name, marked in its Action cell, the
// wizard's Summary and Finished pages read through the clipboard, and the
// package manager opened again shows it installed. A second package file
// over a newer copy of a header asks in the IDE's message box; "Yes to
// All", typed by its letter, overwrites it.

#include "tests/journeys/journey.h"

#include "tests/testrequire.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>

namespace {

using journey::copiedText;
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

// A package of that name holding kit/include/kit.h with those contents.
bool writeKit(const QString &path, const QString &python, const QByteArray &name, const QByteArray &header)
{
    return writeArchive(path, python, "<package name=\"" + name + "\" title=\"Board Kit\" version=\"3.1\"/>",
                        QStringLiteral("kit/include/kit.h"), header);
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

// The libraries mapped into the process whose file names match `pattern`
// (anchored at the name's end), by file name.
QStringList mappedLibraries(qint64 pid, const QString &pattern)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read %1)").arg(maps.fileName())};
    QStringList names;
    const QRegularExpression driver(QStringLiteral("/(%1)$").arg(pattern));
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch match = driver.match(QString::fromUtf8(line.trimmed()));
        if (match.hasMatch() && !names.contains(match.captured(1)))
            names.append(match.captured(1));
    }
    return names;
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
        QVERIFY(writeKit(archive, python, "Board_Kit", "#define KIT 1\n"));
        QVERIFY(start());
        // No web page has been shown yet: neither the GL stack's drivers
        // (Mesa's software driver and the LLVM it loads) nor the web engine
        // are loaded.
        const QStringList drivers =
            mappedLibraries(m_studio->pid(), QStringLiteral("libLLVM[^/]*|[^/]*_dri\\.so[^/]*"));
        QVERIFY2(drivers.isEmpty(), qPrintable(drivers.join(QLatin1Char(' '))));
        const QStringList engine = mappedLibraries(m_studio->pid(), QStringLiteral("libQt6WebEngine[^/]*\\.so[^/]*"));
        QVERIFY2(engine.isEmpty(), qPrintable(engine.join(QLatin1Char(' '))));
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
        handOver();
    }

    void packageInstalledThroughThePackageManager()
    {
        // The package source is written with python3 (init).
        if (testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3")).isEmpty())
            return;
        QVERIFY(resume());
        QRect area;
        const QRect row = searchInPackageManager(QStringLiteral("Sensor"), area);
        QVERIFY2(!row.isEmpty(), "Manage Packages showed no package manager with the package's row");
        const int buttons = int(journey::dialogButtons(x().screenshot(), area).size());
        // The Action cell, at the list's right end: marked Install, the
        // wizard offers Next.
        x().click(QPoint(row.right() - 20, row.center().y()));
        QVERIFY2(waitFor([&] { return journey::dialogButtons(x().screenshot(), area).size() == buttons + 1; }, 10000, 200),
                 "the click in the Action cell enabled no Next button");
        QVERIFY(clickButton(area, 2));
        // The web view of the Summary, then of the Finished page.
        const QPoint summary(area.left() + area.width() / 2, area.top() + area.height() * 35 / 100);
        QString text = copiedOnceHolding(summary, QStringLiteral("Sensor Pack 2.0"), 20000);
        QVERIFY2(text.contains(QLatin1String("Install:")), qPrintable(text));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagemanager-summary"))));
        QVERIFY(clickButton(area, 2));
        text = copiedOnceHolding(summary, QStringLiteral(" : "), 60000);
        QVERIFY2(text.contains(QLatin1String("Sensor Pack 2.0 : OK")), qPrintable(text));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagemanager-finished"))));
        const QString header = findBelow(m_sample->userDirectory(), QStringLiteral("sensor.h"));
        QCOMPARE(journey::readFile(header), QByteArray("#define SENSOR 2\n"));
        QVERIFY(findBelow(m_sample->userDirectory(), QStringLiteral("Sensor_Pack_package.xml"))
                    .endsWith(QLatin1String("/packages/packages/Sensor_Pack_package.xml")));
        // Finish closes the wizard; opened again, it shows the package
        // installed in its information pane.
        QVERIFY(clickButton(area, 2));
        QVERIFY2(waitForNoPackageManager(), "Finish left the package manager open");
        QVERIFY2(!searchInPackageManager(QStringLiteral("Sensor"), area).isEmpty(),
                 "the package manager opened again showed no row of the package");
        const QPoint pane(area.left() + area.width() / 2, area.top() + area.height() * 80 / 100);
        text = copiedOnceHolding(pane, QStringLiteral("Installed Version"), 15000);
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Installed Version\\s+2\\.0\\s")))
                     && text.contains(QLatin1String("Drivers for the board's sensors.")),
                 qPrintable(text));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("packagemanager-installed"))));
        // Cancel on the first page closes without a question.
        QVERIFY(clickButton(area, 1));
        QVERIFY(waitForNoPackageManager());
        QVERIFY(m_studio->stop());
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

    QString sensorSource() const { return m_sample->path(QStringLiteral("sources/sensors")); }

    static QRegularExpression packageManagerTitle() { return QRegularExpression(QStringLiteral("^Package Manager$")); }

    // Project > Packages > Manage Packages (Packages is the Project menu's
    // last entry: Up from the first), the name typed into its search box
    // (which has the focus): the first row the search leaves, which is
    // selected, and the dialog's place in `area`. Null when either did not
    // show (with a screenshot).
    QRect searchInPackageManager(const QString &name, QRect &area)
    {
        if (!m_studio->menu(QStringLiteral("p"), {QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("m")}))
            return QRect();
        // Focused again once the screen is still: the dialog's window is
        // made anew when its web view first shows a page, which on a slow
        // machine comes after it was first found, and a name typed into
        // the window that went would be lost.
        if (x().focusWindow(m_studio->pid(), packageManagerTitle(), 15000).isEmpty() || !x().waitForStillScreen(10000))
            return QRect();
        const QString dialog = x().focusWindow(m_studio->pid(), packageManagerTitle(), 15000);
        if (dialog.isEmpty())
            return QRect();
        area = x().geometry(dialog);
        x().type(name);
        QRect row;
        if (!waitFor([&] { return !(row = journey::highlightedRow(x().screenshot(), area)).isEmpty(); }, 15000, 200))
            x().screenshot(journey::screenshotPath(QStringLiteral("packagemanager-failure")));
        return row;
    }

    bool waitForNoPackageManager() const
    {
        return waitFor([&] { return x().windowNamed(m_studio->pid(), packageManagerTitle()).isEmpty(); }, 10000, 200);
    }

    // The text of the web view at the point, copied again until it holds
    // `part` or the deadline passed: the last text copied.
    QString copiedOnceHolding(const QPoint &point, const QString &part, int timeoutMs) const
    {
        QString text;
        waitFor([&] { return (text = copiedText(x(), point)).contains(part); }, timeoutMs, 300);
        return text;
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
