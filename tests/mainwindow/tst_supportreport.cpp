// The support report: the installation checked against its manifest (the
// checksums the oracle python3-crcmod computes), changed options, packages
// checked against their recorded checksums, crash dumps, the overview, the
// active project's build command lines, cancelling, the report's document,
// and the whole report of a fixed installation against a golden file.

#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioreportpackages.h"
#include "mainwindow/studiowindow/studiosupportreport.h"
#include "mainwindow/studiowindow/supportreportchecks.h"
#include "project/buildflag.h"
#include "project/exportbuilder.h"
#include "project/propertyclass.h"
#include "settings/macros/studiomacros.h"
#include "support/installation.h"
#include "tests/codeeditinspector.h"
#include "tests/crcoracle.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "widgets/controls/studioprogressbar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The CRC-32/BZIP2 of each file as python3-crcmod computes it.
QList<uint32_t> oracleCrcs(const QStringList &paths)
{
    // The checksums come back in the order of the paths, so index i belongs to paths.at(i).
    // Callers take an empty list as no oracle result and return before comparing anything.
    return crcoracle::crcs(paths);
}

// True only if the file opened, took all the bytes and was flushed. An existing file is replaced,
// and an empty array succeeds and leaves an empty file, which manifestLines relies on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the parent directories so that tests can name nested paths directly. If this fails,
    // opening the file fails as well and the caller sees false.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Pads to eight digits with zeros, as the report prints checksums: 0xABC becomes 00000ABC, or
// 00000abc with upper set to false.
QString hex8(uint32_t crc, bool upper = true)
{
    const QString text = QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0'));
    return upper ? text.toUpper() : text;
}

// A package system that lists the packages it is given.
class TestPackageSystem : public QObject, public SupportReportPackageSource
{
public:
    // Makes the object available under this name as soon as it is constructed. Tests therefore
    // just declare one and fill its list; they do not hand it to the window.
    TestPackageSystem() { LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), this); }
    QList<SupportReportPackage> supportReportPackages() const override { return packages; }
    // Can be filled or replaced at any time before a report is written, as the list is handed out
    // by value on each request.
    QList<SupportReportPackage> packages;
};

// A temporary installation (its bin/ the program's) and user data root,
// environment settings of their own and the window.
struct ReportFixture
{
    // Declared first, so it is destroyed last: the files are still there while the window and the
    // settings go away.
    QTemporaryDir directory;
    StudioSettings settings;
    // Held by pointer because the window must not exist until the constructor body has set the
    // installation and user directories.
    std::unique_ptr<TestStudioWindow> window;

    ReportFixture()
    {
        QDir(directory.path()).mkpath(QStringLiteral("install/bin"));
        // No file is written at this program path. It serves to place the installation, whose root
        // is the parent of bin, so the manifest belongs in install/bin/manifest.xml.
        setInstallDirectory(install() + QStringLiteral("/bin/studio"), 1);
        setRootUserDirectory(directory.filePath(QStringLiteral("user")));
        window = std::make_unique<TestStudioWindow>();
    }
    // The user directory root is set outside this object and would outlast it, so it is reset
    // here. The body runs before the members are destroyed, while the temporary directory still
    // exists.
    ~ReportFixture() { setRootUserDirectory(QString()); }

    // Resolves symbolic links, because the temporary directory may be reached through one and the
    // expected paths have to equal those in the report as text.
    QString root() const { return QDir(directory.path()).canonicalPath(); }
    QString install() const { return root() + QStringLiteral("/install"); }
    QString installed(const QString &name) const { return install() + QLatin1Char('/') + name; }
    // Wraps the given file elements in a root element, so callers pass only the elements. Tests of
    // a damaged or unusual document write the file themselves.
    bool writeManifest(const QByteArray &body) const
    {
        return writeFile(installed(QStringLiteral("bin/manifest.xml")), "<manifest>\n" + body + "</manifest>\n");
    }

    // Looked up through the window at each call. The pointer is not owned here and should not be
    // kept beyond the window.
    StudioSupportReport *report() const { return StudioSupportReport::of(window.get()); }
    // Generates the report into a string. A cancelled run gives a marker instead of partial text,
    // so a comparison that fails for this reason is easy to recognise.
    QString text() const
    {
        QString text;
        QTextStream out(&text);
        if (!report()->writeSupportReport(out))
            return QStringLiteral("<cancelled>");
        out.flush();
        return text;
    }
    // Each call generates the whole report again, and so do section and overviewLine. Changes to
    // files or settings between two calls therefore show in the second.
    QStringList lines() const { return text().split(QLatin1Char('\n')); }
    // The lines of a section, without its title and rule; empty without it.
    QStringList section(const QString &title) const
    {
        const QStringList all = lines();
        // Looks for a line equal to the title as a whole. The overview's "Dump Files: 2" is thus
        // not mistaken for the heading "Dump Files".
        const qsizetype start = all.indexOf(title);
        if (start < 0)
            return {};
        QStringList body;
        // Starts two lines on, past the title and its rule of dashes, and stops at the first blank
        // line or the end. A section without lines gives the same empty list as a missing one.
        for (qsizetype i = start + 2; i < all.size() && !all.at(i).isEmpty(); ++i)
            body.append(all.at(i));
        return body;
    }
    // Returns the first line of the report that begins with the prefix. The colon in the prefix
    // keeps it from matching a section heading of the same name.
    QString overviewLine(const QString &prefix) const
    {
        for (const QString &line : lines()) {
            if (line.startsWith(prefix))
                return line;
        }
        return QStringLiteral("<none>");
    }
};

// An option of the report: a reportable setting made here.
EnvironmentPropertyValue *addOption(EnvironmentSettings &settings, const QString &name, const QString &title,
                                    const QString &defaultValue)
{
    // Page, group and title become the report's line: an option titled "Given" is listed as "Test
    // Page > Test Group > Given". The name is the settings key and does not appear there.
    auto definition = std::make_unique<PropertyClass>(name, PropertyClass::String, QStringLiteral("Test Page"),
                                                      QStringLiteral("Test Group"), title, QString(), defaultValue, 0);
    // The settings take over the definition. The returned value belongs to them, so callers may
    // change it but must not delete it.
    EnvironmentPropertyValue *value = settings.adoptSetting(std::move(definition), 1);
    value->setReportable(true);
    return value;
}

} // namespace

class TestSupportReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The status is the text expected after "System Files: ". Problems with the manifest itself
    // give a status but no section; the section appears for the row in which a listed file
    // differs.
    void manifestStatus_data()
    {
        QTest::addColumn<QString>("manifest"); // "none", "directory", or the document's text
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("modifiedSection");
        QTest::newRow("no manifest") << "none" << "NO MANIFEST FILE" << false;
        QTest::newRow("no installation directory") << "no installation" << "NO MANIFEST FILE" << false;
        QTest::newRow("a directory at its path") << "directory" << "CANNOT READ MANIFEST" << false;
        QTest::newRow("not XML") << "<manifest><file" << "ERROR IN MANIFEST" << false;
        // The document is well formed but lists no files, so there is neither success nor failure
        // to state and nothing follows the label.
        QTest::newRow("no file elements") << "<manifest><other file_name=\"a\"/></manifest>" << "" << false;
        // The placeholder is filled with the oracle's checksum in the test body. The root element
        // is named differently here, which shows that its name does not matter.
        QTest::newRow("every file matches") << "<m><file file_name=\"bin/a\" crc32=\"%1\"/></m>" << "OK" << false;
        // The file element sits one level deeper and is still found. Its checksum of 1 is not that
        // of the file, which leads to MODIFIED.
        QTest::newRow("a file changed") << "<m><x><file file_name=\"bin/a\" crc32=\"1\"/></x></m>" << "MODIFIED"
                                        << true;
    }
    void manifestStatus()
    {
        QFETCH(QString, manifest);
        QFETCH(QString, status);
        QFETCH(bool, modifiedSection);
        ReportFixture fixture;
        QVERIFY(writeFile(fixture.installed(QStringLiteral("bin/a")), "system file\n"));
        const QList<uint32_t> crcs = oracleCrcs({fixture.installed(QStringLiteral("bin/a"))});
        if (crcs.isEmpty())
            return;
        const QString path = fixture.installed(QStringLiteral("bin/manifest.xml"));
        // Only one case applies to each row. A directory at the manifest's path exists but cannot
        // be read as a file, which separates CANNOT READ MANIFEST from NO MANIFEST FILE; the row
        // "none" leaves the path empty.
        if (manifest == QLatin1String("directory"))
            QVERIFY(QDir().mkpath(path));
        else if (manifest == QLatin1String("no installation"))
            setInstallDirectory(fixture.root() + QStringLiteral("/nowhere/bin/studio"), 1);
        else if (manifest != QLatin1String("none"))
            QVERIFY(writeFile(path, (manifest.contains(QLatin1String("%1")) ? manifest.arg(hex8(crcs.at(0))) : manifest)
                                        .toUtf8()));
        QCOMPARE(fixture.overviewLine(QStringLiteral("System Files:")), QStringLiteral("System Files: ") + status);
        QCOMPARE(!fixture.section(QStringLiteral("Modified System Files")).isEmpty(), modifiedSection);
    }

    // Each form of line, in the manifest's order; matches (in either case of
    // hexadecimal digit) and entries without a name say nothing.
    void manifestLines()
    {
        ReportFixture fixture;
        const QStringList names{QStringLiteral("bin/same"), QStringLiteral("bin/lower"), QStringLiteral("lib/small"),
                                QStringLiteral("lib/empty")};
        QVERIFY(writeFile(fixture.installed(names.at(0)), "unchanged\n"));
        QVERIFY(writeFile(fixture.installed(names.at(1)), "lower-case checksum\n"));
        QVERIFY(writeFile(fixture.installed(names.at(2)), "small 7\n"));
        QVERIFY(writeFile(fixture.installed(names.at(3)), QByteArray()));
        // A directory where the manifest names a file: it exists, so the report must say
        // UNREADABLE and not MISSING.
        QVERIFY(QDir().mkpath(fixture.installed(QStringLiteral("lib/adir"))));
        QStringList paths;
        for (const QString &name : names)
            paths.append(fixture.installed(name));
        const QList<uint32_t> crcs = oracleCrcs(paths);
        if (crcs.isEmpty())
            return;
        // Checks the test's own input. Below 0x10000000 the checksum has a leading zero when
        // printed with eight digits, so the expected line really tests the padding of the value
        // read.
        QVERIFY(crcs.at(2) < 0x10000000);
        // An empty file has the checksum 0, so the manifest's "0" matches it and lib/empty adds no
        // line.
        QCOMPARE(crcs.at(3), 0u);
        // Nine entries produce five lines. The one without a name, the two with matching checksums
        // and the empty file are silent; the others each show a different problem.
        const QString manifest =
            QStringLiteral("<file file_name=\"\" crc32=\"12\"/>\n"
                           "<file file_name=\"bin/same\" crc32=\"%1\"/>\n"
                           "<file file_name=\"bin/lower\" crc32=\"%2\"/>\n"
                           "<file file_name=\"bin/nocrc\"/>\n"
                           "<file file_name=\"bin/badcrc\" crc32=\"xyz\"/>\n"
                           "<file file_name=\"bin/gone\" crc32=\"1234\"/>\n"
                           "<file file_name=\"lib/adir\" crc32=\"1234\"/>\n"
                           "<file file_name=\"lib/small\" crc32=\"ABC\"/>\n"
                           "<file file_name=\"lib/empty\" crc32=\"0\"/>\n")
                .arg(hex8(crcs.at(0)), hex8(crcs.at(1), false));
        QVERIFY(fixture.writeManifest(manifest.toUtf8()));
        // The lines follow the order of the entries. The short "ABC" from the manifest is printed
        // as 0x00000ABC, padded like the value read.
        const QStringList expected{
            QStringLiteral("bin/nocrc: NO CRC-32 IN MANIFEST"), QStringLiteral("bin/badcrc: INVALID CRC-32 IN MANIFEST"),
            QStringLiteral("bin/gone: MISSING"), QStringLiteral("lib/adir: UNREADABLE"),
            QStringLiteral("lib/small: MODIFIED (read 0x") + hex8(crcs.at(2)) + QStringLiteral(" expected 0x00000ABC)")};
        QCOMPARE(fixture.section(QStringLiteral("Modified System Files")), expected);
        QCOMPARE(fixture.overviewLine(QStringLiteral("System Files:")), QStringLiteral("System Files: MODIFIED"));
    }

    // Only reportable options whose text differs from the default; an empty
    // default adds no "(default value is ...)".
    void modifiedOptions()
    {
        ReportFixture fixture;
        // The settings may already differ from their defaults before the test adds its own. These
        // lines are noted first and taken out again below, leaving those the test caused.
        const QStringList before = fixture.section(QStringLiteral("Modified Environment Options"));
        addOption(*fixture.settings.settings, QStringLiteral("Test/Empty Default"), QStringLiteral("Empty"), QString())
            ->setPropertyValue(QStringLiteral("set"));
        addOption(*fixture.settings.settings, QStringLiteral("Test/With Default"), QStringLiteral("Given"),
                  QStringLiteral("old"))
            ->setPropertyValue(QStringLiteral("new"));
        // Keeps its default value "kept", so although it is reportable it must not be listed.
        addOption(*fixture.settings.settings, QStringLiteral("Test/Unchanged"), QStringLiteral("Same"),
                  QStringLiteral("kept"));
        EnvironmentPropertyValue *hidden = addOption(*fixture.settings.settings, QStringLiteral("Test/Hidden"),
                                                     QStringLiteral("Hidden"), QStringLiteral("a"));
        hidden->setPropertyValue(QStringLiteral("b"));
        // addOption made it reportable, so this is undone. Its value differs from the default,
        // which leaves the flag as the one reason it is missing from the report.
        hidden->setReportable(false);
        QStringList added = fixture.section(QStringLiteral("Modified Environment Options"));
        for (const QString &line : before)
            added.removeOne(line);
        QCOMPARE(added, (QStringList{QStringLiteral("Test Page > Test Group > Empty: set"),
                                     QStringLiteral("Test Page > Test Group > Given: new (default value is old)")}));
        QCOMPARE(fixture.overviewLine(QStringLiteral("Environment Options:")),
                 QStringLiteral("Environment Options: MODIFIED"));
    }

    // Installed packages only; "_package.xml" files are never checked.
    void packages()
    {
        ReportFixture fixture;
        TestPackageSystem system;
        const QString directory = fixture.root() + QStringLiteral("/packages/one");
        QVERIFY(writeFile(directory + QStringLiteral("/kept.h"), "kept\n"));
        QVERIFY(writeFile(directory + QStringLiteral("/changed.h"), "changed\n"));
        QVERIFY(writeFile(directory + QStringLiteral("/one_package.xml"), "<edited/>\n"));
        const QList<uint32_t> crcs =
            oracleCrcs({directory + QStringLiteral("/kept.h"), directory + QStringLiteral("/changed.h")});
        if (crcs.isEmpty())
            return;
        // Flipping the lowest bit of the checksum of changed.h ensures a mismatch, whatever the
        // oracle computed. The value true is what adds "(NOT LATEST VERSION)" to the package's
        // heading line.
        SupportReportPackage one{QStringLiteral("One"), QStringLiteral("1.2.3"), true, directory,
                                 {{QStringLiteral("changed.h"), crcs.at(1) ^ 1u},
                                  {QStringLiteral("kept.h"), crcs.at(0)},
                                  {QStringLiteral("missing.h"), 5u},
                                  {QStringLiteral("one_package.xml"), 7u}}};
        // Its single file is a package description, which is not checked, so the package is OK
        // even though 7 is just a placeholder checksum.
        SupportReportPackage descriptionOnly{QStringLiteral("Two"), QStringLiteral("2.0.0.1"), false, directory,
                                             {{QStringLiteral("one_package.xml"), 7u}}};
        // A package without a version counts as not installed. It is left out of the section and
        // of the count, although its listed file does not exist.
        SupportReportPackage notInstalled{QStringLiteral("Three"), QString(), false, directory,
                                          {{QStringLiteral("missing.h"), 5u}}};
        // The package that is not installed stands between the other two, so the test also shows
        // that skipping it neither ends the list nor changes the order.
        system.packages = {one, notInstalled, descriptionOnly};
        QCOMPARE(fixture.section(QStringLiteral("Installed Packages")),
                 (QStringList{QStringLiteral("One version 1.2.3 (NOT LATEST VERSION): MODIFIED"),
                              QStringLiteral("  changed.h: MODIFIED (read 0x") + hex8(crcs.at(1))
                                  + QStringLiteral(" expected 0x") + hex8(crcs.at(1) ^ 1u) + QLatin1Char(')'),
                              QStringLiteral("  missing.h: MISSING"), QStringLiteral("Two version 2.0.0.1: OK")}));
        QCOMPARE(fixture.overviewLine(QStringLiteral("Installed Packages:")), QStringLiteral("Installed Packages: 2"));
    }

    // With nothing registered to supply packages the overview still has its line, with a count of
    // 0, but there is no section.
    void withoutPackageSystem()
    {
        ReportFixture fixture;
        QCOMPARE(fixture.overviewLine(QStringLiteral("Installed Packages:")), QStringLiteral("Installed Packages: 0"));
        QVERIFY(fixture.section(QStringLiteral("Installed Packages")).isEmpty());
    }

    // Oldest first, whatever the names, with their sizes.
    void dumpFiles()
    {
        ReportFixture fixture;
        // Asked for after the fixture has set the user root, so the dumps land in the temporary
        // directory.
        const QString dumps = userDataDirectory() + QStringLiteral("/dumps");
        const QDateTime older(QDate(2026, 3, 4), QTime(5, 6, 7));
        const QDateTime newer(QDate(2026, 11, 12), QTime(13, 14, 15));
        // The file that comes first by name, and is written first, gets the later time. Sorting by
        // name or by creation would therefore give the wrong order. The contents are 5 and 7 bytes
        // long, which the expected lines show as sizes.
        for (const auto &[name, bytes, time] :
             {std::tuple{"a.dmp", QByteArray("newer"), newer}, std::tuple{"b.dmp", QByteArray("older!!"), older}}) {
            QFile file(dumps + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(writeFile(file.fileName(), bytes));
            // Setting a file's time needs it open. It is done after the content was written and
            // that handle closed, since writing would set the time anew.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        }
        // Lies in the same directory but has another extension, so it must appear neither in the
        // list nor in the count of 2.
        QVERIFY(writeFile(dumps + QStringLiteral("/notes.txt"), "not a dump"));
        const QString canonical = QDir(dumps).canonicalPath();
        QCOMPARE(fixture.section(QStringLiteral("Dump Files")),
                 (QStringList{QStringLiteral("2026-03-04 05:06:07  7  ") + canonical + QStringLiteral("/b.dmp"),
                              QStringLiteral("2026-11-12 13:14:15  5  ") + canonical + QStringLiteral("/a.dmp")}));
        QCOMPARE(fixture.overviewLine(QStringLiteral("Dump Files:")), QStringLiteral("Dump Files: 2"));
    }

    // Only a space puts an argument in quotation marks. Quotes, tabs and dollar signs pass through
    // as they are, so the line is meant for reading and not for a shell.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << QStringList{"/bin/studio", "a.kwp"} << "Command Line: /bin/studio a.kwp";
        QTest::newRow("a space") << QStringList{"/opt/my dir/studio", "x"} << "Command Line: \"/opt/my dir/studio\" x";
        QTest::newRow("quotes and tabs stay unquoted") << QStringList{"a\"b", "c\td", "$x"}
                                                       << "Command Line: a\"b c\td $x";
        // With no arguments the text ends at the colon, without a trailing space. wholeReport uses
        // the prefix without a space for this reason.
        QTest::newRow("none") << QStringList{} << "Command Line:";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QCOMPARE(commandLineText(arguments), line);
    }

    void withoutSolution()
    {
        ReportFixture fixture;
        const QString text = fixture.text();
        // The newlines on both sides make this match a complete line, so additional text on it
        // would fail.
        QVERIFY(text.contains(QStringLiteral("\nCurrent Solution: NO SOLUTION LOADED\n")));
        QVERIFY(!text.contains(QStringLiteral("Active Project: ")));
        QVERIFY(!text.contains(QStringLiteral("Active Build Configuration: ")));
        QVERIFY(!text.contains(QStringLiteral("Build Command Lines")));
    }

    // The active project's build as the exporter writes it, planned with
    // flags 0xA; and the overview names the project and configuration.
    void buildCommandLines()
    {
        ReportFixture fixture;
        TestProjectWindow projects;
        HostSolution solution;
        QVERIFY(solution.setUp(QStringLiteral("report")));
        // Repeats the fixture's own call after the solution has been set up, so that the fixture's
        // installation is in force for both the report and the export below.
        setInstallDirectory(fixture.install() + QStringLiteral("/bin/studio"), 1);
        ProjectElement *project =
            solution.addProject(QStringLiteral("app"), {{QStringLiteral("main.c"), "int main(void) { return 0; }\n"}});
        QVERIFY(project);
        fixture.window->useProjectSystem(solution.system.get());
        useBuildConfiguration(*fixture.window, QStringLiteral("Common"));
        // The first report is made with a configuration but no active project. The overview says
        // so, and without a project there is no section of command lines.
        const QStringList lines = fixture.lines();
        QVERIFY(lines.contains(QStringLiteral("Current Solution: ") + solution.system->solutionFileName()));
        QVERIFY(lines.contains(QStringLiteral("Active Project: NO ACTIVE PROJECT SELECTED")));
        QVERIFY(lines.contains(QStringLiteral("Active Build Configuration: Common")));
        QVERIFY(!lines.contains(QStringLiteral("Build Command Lines")));
        projects.active = project;
        const QString text = fixture.text();
        QVERIFY(text.contains(QStringLiteral("\nActive Project: app\n")));
        // The expected lines come from a second, separate run of the exporter with the same
        // project and configuration, so the test does not spell out compiler options that depend
        // on the machine.
        ExportBuilder exporter(solution.system.get(), nullptr);
        Builder *builders[] = {&exporter};
        solution.system->build(project, QStringLiteral("Common"), 1, builders, &exporter,
                               BuildFlag::Rebuild | BuildFlag::Quiet, false, false);
        QVERIFY(!exporter.lines().isEmpty());
        // Guards the comparison below: an export that did not mention the source file would match
        // an equally incomplete report.
        QVERIFY(exporter.lines().join(QLatin1Char('\n')).contains(QStringLiteral("main.c")));
        // Tested against the end of the text, so the command lines also have to be the last
        // section of the report.
        QVERIFY(text.endsWith(QStringLiteral("Build Command Lines\n-------------------\n")
                              + exporter.lines().join(QLatin1Char('\n')) + QLatin1Char('\n')));
    }

    // Cancelled at its third unit: false, no editor, the state as it was.
    void cancelling()
    {
        ReportFixture fixture;
        // Four entries, so that work is left when the third unit cancels. If generation went on
        // regardless, the observer would see unit 4 and the count below would differ.
        QVERIFY(fixture.writeManifest("<file file_name=\"a\" crc32=\"1\"/><file file_name=\"b\" crc32=\"1\"/>"
                                      "<file file_name=\"c\" crc32=\"1\"/><file file_name=\"d\" crc32=\"1\"/>"));
        int units = 0;
        // Called for each unit with its number. Cancelling from inside it acts while the report is
        // being generated, without timers or simulated clicks.
        fixture.report()->setUnitObserver([&units](StudioProgressDialog *dialog, int unit) {
            units = unit;
            if (unit == 3)
                dialog->cancelClicked();
        });
        // A finished report puts the window into idle, so the test starts from another state:
        // still building afterwards means the cancelled run did not touch it. The slot is called
        // directly because the command is off during a build.
        fixture.window->setState(StudioWindow::Building);
        const int editors = fixture.window->codeEditors().size();
        fixture.report()->helpSupportReportClicked();
        QCOMPARE(units, 3);
        QCOMPARE(fixture.window->codeEditors().size(), editors);
        QCOMPARE(fixture.window->state(), int(StudioWindow::Building));
        // The progress dialog has to be gone by the time the call returns, also when it was
        // cancelled.
        QVERIFY(fixture.window->findChildren<StudioProgressDialog *>().isEmpty());
    }

    // The report opens as an untitled "Report<n>.txt", modified, and the
    // window becomes idle; the units cover entries, settings and packages.
    void reportDocument()
    {
        ReportFixture fixture;
        TestPackageSystem system;
        // Has no version, so it would not be listed as installed, yet it still takes up one unit
        // of progress.
        system.packages = {SupportReportPackage{QStringLiteral("P"), QString(), false, QString(), {}}};
        QVERIFY(fixture.writeManifest("<file file_name=\"a\" crc32=\"1\"/>"));
        int units = 0;
        fixture.report()->setUnitObserver([&units](StudioProgressDialog *dialog, int unit) {
            units = unit;
            QCOMPARE(dialog->label()->text(), QStringLiteral("Generating Report"));
        });
        fixture.report()->helpSupportReportClicked();
        // The last unit number is the total: one manifest entry, one for each named setting and
        // one for the package.
        QCOMPARE(units, int(1 + fixture.settings.settings->namedValues().size() + 1));
        QCOMPARE(fixture.window->codeEditors().size(), 1);
        CodeEdit *editor = fixture.window->codeEditors().first();
        // The number in the title is not fixed, so any digits are accepted.
        QVERIFY(QRegularExpression(QStringLiteral("^Report\\d+\\.txt$")).match(editor->windowTitle()).hasMatch());
        QVERIFY(editor->isModified());
        QCOMPARE(fixture.window->state(), int(StudioWindow::Idle));
        // Reads the text back out of the editor's buffer, so what is checked is the document the
        // user gets and not the generated string.
        const QString text = inspect(editor).buffer().lineTexts(0, inspect(editor).buffer().lineCount());
        QVERIFY(text.startsWith(QStringLiteral("Overview\n--------\nVersion: ")));
        QVERIFY(text.contains(QStringLiteral("\nModified System Files\n-------------------------\na: MISSING\n")));
    }

    // A fixed installation, byte for byte, the lines that change from run to
    // run and machine to machine replaced by markers first.
    void wholeReport()
    {
        ReportFixture fixture;
        QVERIFY(writeFile(fixture.installed(QStringLiteral("bin/tool")), "tool\n"));
        QVERIFY(writeFile(fixture.installed(QStringLiteral("include/header.h")), "#pragma once\n"));
        const QList<uint32_t> crcs = oracleCrcs({fixture.installed(QStringLiteral("bin/tool"))});
        if (crcs.isEmpty())
            return;
        // One entry for each outcome: bin/tool matches its file, include/header.h is listed with a
        // made-up checksum, and lib/gone.a does not exist. The file contents are fixed, so their
        // checksums can stand in the golden file.
        QVERIFY(fixture.writeManifest(QStringLiteral("<file file_name=\"bin/tool\" crc32=\"%1\"/>\n"
                                                     "<file file_name=\"include/header.h\" crc32=\"0BADF00D\"/>\n"
                                                     "<file file_name=\"lib/gone.a\" crc32=\"1\"/>\n")
                                          .arg(hex8(crcs.at(0)))
                                          .toUtf8()));
        addOption(*fixture.settings.settings, QStringLiteral("Test/Option"), QStringLiteral("Option"),
                  QStringLiteral("default"))
            ->setPropertyValue(QStringLiteral("changed"));
        const QString dump = userDataDirectory() + QStringLiteral("/dumps/crash.dmp");
        QVERIFY(writeFile(dump, "MDMP"));
        QFile dumpFile(dump);
        QVERIFY(dumpFile.open(QIODevice::ReadWrite));
        // A fixed time keeps the dump's line the same in each run; otherwise it would show when
        // the test ran.
        QVERIFY(dumpFile.setFileTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime));
        dumpFile.close();
        QStringList lines = fixture.lines();
        // Options of the real table changed by the fixture's machine are not
        // the test's: only the test page is kept.
        const qsizetype options = lines.indexOf(QStringLiteral("Modified Environment Options"));
        QVERIFY(options >= 0);
        // The index moves on only past a line that is kept. After a removal the next line slides
        // into the same position and has to be looked at there. The blank line after the section
        // ends the loop.
        for (qsizetype i = options + 2; i < lines.size() && !lines.at(i).isEmpty();) {
            if (lines.at(i).startsWith(QLatin1String("Test Page > ")))
                ++i;
            else
                lines.removeAt(i);
        }
        // These prefixes stay in the text so that the golden file still checks that each line
        // exists and where. "Display " has no colon, which lets one prefix cover the lines of all
        // displays.
        static const QStringList changing{"Version: ", "Operating System: ", "Processors: ", "Display ",
                                          "Command Line:", "Current Working Directory: ", "Installation Date: ",
                                          "Current Date: "};
        for (QString &line : lines) {
            for (const QString &prefix : changing) {
                if (line.startsWith(prefix)) {
                    line = prefix + QStringLiteral("<changes>");
                    // One marker for each line is enough, and by now the line no longer holds its
                    // original text.
                    break;
                }
            }
            // The temporary directory has a new name in each run. It may occur anywhere in a line,
            // so this is done for all lines and not by prefix.
            line.replace(fixture.root(), QStringLiteral("<root>"));
        }
        // One marker for however many displays there are.
        const QString display = QStringLiteral("Display <changes>");
        // Removes from the end, so the first marker keeps its place: three displays take two
        // passes. With one display or none the loop does nothing.
        while (lines.count(display) > 1)
            lines.removeAt(lines.lastIndexOf(display));
        QFile golden(QStringLiteral(TESSARY_TEST_DATA "/supportreport.golden"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // Splitting and joining at the same character keeps blank lines and the final newline, so
        // the golden file has to end exactly as the report does.
        QCOMPARE(lines.join(QLatin1Char('\n')), QString::fromUtf8(golden.readAll()));
    }
};

TESSARY_GUI_TEST_MAIN(TestSupportReport)
#include "tst_supportreport.moc"
