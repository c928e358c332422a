// The installed versions below fake install roots, the chooser between
// them and the launcher check that opens a solution here or starts the
// installation it needs (a script that records its arguments).

#include "mainwindow/product/studiochooserdialog.h"
#include "mainwindow/product/studioinstallations.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/environment/hoststudioenvironmentsettings.h"
#include "support/installation.h"
#include "support/productidentity.h"
#include "tests/guitest.h"
#include "tests/product/hostide.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <sys/stat.h>

using hostide::readFile;
using hostide::waitFor;
using hostide::writeFile;

namespace {

// An install root in a temporary directory.
class InstallRoot
{
public:
    // "<root>/<directory>/bin/studio", a script that writes its arguments
    // to "<directory>.argv"; `versionFile` is bin/version.txt's text (none
    // when empty).
    bool add(const QString &directory, const QByteArray &versionFile = QByteArray())
    {
        const QString bin = m_root.filePath(directory + QStringLiteral("/bin"));
        const QString script = bin + QStringLiteral("/studio");
        // Written whole, then renamed: the test never reads half a record.
        const QByteArray record = QFile::encodeName(argvFile(directory));
        if (!writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record + ".part' && mv '"
                                   + record + ".part' '" + record + "'\n"))
            return false;
        if (!QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        return versionFile.isEmpty() || writeFile(bin + QStringLiteral("/version.txt"), versionFile + "\n");
    }
    QString argvFile(const QString &directory) const { return m_root.filePath(directory + QStringLiteral(".argv")); }
    QString path() const { return m_root.path(); }
    QString file(const QString &name) const { return m_root.filePath(name); }

private:
    QTemporaryDir m_root;
};

QStringList describe(const StudioInstallations &found)
{
    QStringList rows;
    for (const auto &installation : found.installations())
        rows << installation->name + QLatin1Char(' ') + installation->versionText(true);
    return rows;
}

// The settings the launcher reads, made once for the test process.
EnvironmentSettings &settings()
{
    static GCCHostStudioEnvironmentSettings made(false, QDir::tempPath(), QDir::tempPath(), QStringList());
    return made;
}

void setSetting(const char *key, bool on)
{
    EnvironmentPropertyValue *value = settings().setting(QLatin1String(key));
    QVERIFY2(value, key);
    value->setValue(on);
}

QString solutionFile(const InstallRoot &root, const QString &name, const QByteArray &target)
{
    const QString path = root.file(name);
    const QByteArray targetAttribute = target.isEmpty() ? QByteArray() : " target=\"" + target + "\"";
    writeFile(path, "<!DOCTYPE Lumora_Project_File>\n<solution Name=\"s\"" + targetAttribute + " version=\"2\"/>\n");
    return path;
}

// Answers the chooser when it shows: its texts and entries are kept, then
// the entry at `choice` is clicked and OK pressed (-1: Cancel).
class ChooserAnswer
{
public:
    explicit ChooserAnswer(int choice) : m_choice(choice)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<StudioChooserDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            title = dialog->windowTitle();
            objectName = dialog->objectName();
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                label_ = label->text();
            if (const QGroupBox *group = dialog->findChild<QGroupBox *>())
                group_ = group->title();
            for (const QPushButton *button : dialog->findChildren<QPushButton *>())
                buttons << button->text();
            const QList<StudioChooserRadioButton *> radios = dialog->findChildren<StudioChooserRadioButton *>();
            for (StudioChooserRadioButton *radio : radios) {
                entries << radio->text();
                if (radio->isChecked())
                    checked = radio->text();
                radioNames << radio->objectName();
            }
            if (m_choice < 0) {
                dialog->onCancel();
                return;
            }
            radios.value(m_choice)->click();
            dialog->onOk();
        });
        m_timer.start();
    }

    QString title, objectName, label_, group_, checked;
    QStringList entries, buttons, radioNames;

private:
    int m_choice;
    QTimer m_timer;
};

// Keeps the texts of the message box that shows and closes it (escape).
class QuestionWatcher
{
public:
    QuestionWatcher()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<StudioMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            caption = box->windowTitle();
            text = box->text();
            for (const QPushButton *button : box->findChildren<QPushButton *>())
                buttons << button->text();
            ++shown;
            box->reject();
        });
        m_timer.start();
    }
    int shown = 0;
    QString caption, text;
    QStringList buttons;

private:
    QTimer m_timer;
};

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("tessary-launcher-test"));
        QCoreApplication::setApplicationName(QStringLiteral("launcher"));
        settings();
        setSetting("Environment/Launcher Use Latest Installations Only", false);
        setSetting("Environment/Launcher/Confirm Check Solution Target", true);
    }
    void cleanup() { setLauncherInstallRoots({}); }

    // The scan: version directories with their version files, sorted, the
    // newest only when asked; names that are no product's are skipped.
    void scan_data()
    {
        QTest::addColumn<bool>("latestOnly");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << false
                             << QStringList{"Tessary for ARM 5.4.1", "Tessary for Cortex-M 5.1", "Tessary for Cortex-M 4.2"};
        QTest::newRow("latest only") << true << QStringList{"Tessary for ARM 5.4.1", "Tessary for Cortex-M 5.1"};
    }
    void scan()
    {
        QFETCH(bool, latestOnly);
        QFETCH(QStringList, expected);
        InstallRoot root;
        QVERIFY(root.add(QStringLiteral("Tessary for ARM 5.3"), "5.4.1"));
        QVERIFY(root.add(QStringLiteral("Tessary for Cortex-M 4.2")));
        QVERIFY(root.add(QStringLiteral("Tessary for Cortex-M 5.1")));
        QVERIFY(root.add(QStringLiteral("Tools")));
        QVERIFY(root.add(QStringLiteral("Other Product 1.0")));
        QVERIFY(QDir().mkpath(root.file(QStringLiteral("Tessary for Cortex-M 6.0"))));
        // "Tessary for ARM 5.3" is this IDE's directory: no record of the
        // running IDE is added.
        const StudioInstallations found(productCode(), latestOnly, {root.path()});
        QCOMPARE(describe(found), expected);
        QCOMPARE(found.productNames(), (QStringList{"Tessary for ARM", "Tessary for Cortex-M"}));
    }

    // A version file that is no small regular file (a pipe nothing writes,
    // a link to /dev/zero, whose line never ends, a folder, a file of
    // gigabytes) is not read: the installation keeps its directory's
    // version, and the scan answers at once.
    void versionFileOfNoSmallFile_data()
    {
        QTest::addColumn<QString>("stands");
        QTest::newRow("a pipe with no writer") << "pipe";
        QTest::newRow("a link to /dev/zero") << "device link";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("8 GiB without a line end") << "huge";
    }
    void versionFileOfNoSmallFile()
    {
        QFETCH(QString, stands);
        InstallRoot root;
        QVERIFY(root.add(QStringLiteral("Tessary for Cortex-M 4.2")));
        const QString version = root.file(QStringLiteral("Tessary for Cortex-M 4.2/bin/version.txt"));
        if (stands == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(version).constData(), 0600), 0);
        } else if (stands == QLatin1String("device link")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), version));
        } else if (stands == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(version));
        } else {
            QFile file(version);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(8) << 30));
        }
        const StudioInstallations found(productCode(), false, {root.path()});
        // The running IDE has a record of its own beside it.
        const QStringList rows = describe(found);
        QVERIFY2(rows.contains(QStringLiteral("Tessary for Cortex-M 4.2")), qPrintable(rows.join(u'|')));
    }

    void joinsNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("joined");
        QTest::newRow("one") << QStringList{"A"} << "A";
        QTest::newRow("two") << QStringList{"A", "B"} << "A or B";
        QTest::newRow("three") << QStringList{"A", "B", "C"} << "A, B or C";
    }
    void joinsNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, joined);
        QCOMPARE(joinProductNames(names), joined);
    }

    // A solution made for the one installed version of another product
    // starts it with the file; "-disable-launcher" only after 2.1.
    void launchesTheInstallationNeeded_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("disableLauncher");
        QTest::newRow("2.1") << QByteArray("2.1") << false;
        QTest::newRow("2.1.3") << QByteArray("2.1.3") << true;
        QTest::newRow("3.0") << QByteArray("3.0") << true;
    }
    void launchesTheInstallationNeeded()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, disableLauncher);
        InstallRoot root;
        const QString directory = QStringLiteral("Tessary for Host 2.1");
        QVERIFY(root.add(directory, version));
        setLauncherInstallRoots({root.path()});
        const QString solution = solutionFile(root, QStringLiteral("host.kwp"), "16");
        QCOMPARE(checkSolutionFile(solution), 1);
        QVERIFY(waitFor([&] { return QFileInfo::exists(root.argvFile(directory)); }, 10000));
        QCOMPARE(readFile(root.argvFile(directory)),
                 QFile::encodeName(solution) + (disableLauncher ? "\n-disable-launcher\n" : "\n"));
    }

    // A solution without a target, one other installation: the chooser
    // offers it and this IDE; this IDE's own record opens here and starts
    // nothing, the other is started, a cancel keeps the file closed. The
    // choice is remembered per product code.
    void choosesAmongInstallations_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("launched");
        QTest::newRow("this IDE") << 0 << 0 << false;
        QTest::newRow("the other") << 1 << 1 << true;
        QTest::newRow("cancelled") << -1 << 255 << false;
    }
    void choosesAmongInstallations()
    {
        QFETCH(int, choice);
        QFETCH(int, result);
        QFETCH(bool, launched);
        QSettings().clear();
        InstallRoot root;
        const QString directory = QStringLiteral("Tessary for Cortex-M 4.2");
        QVERIFY(root.add(directory));
        setLauncherInstallRoots({root.path()});
        const QString solution = solutionFile(root, QStringLiteral("any.kwp"), QByteArray());
        const QString own = QStringLiteral("Tessary for ARM ") + QString::fromUtf8(productVersionText());
        {
            ChooserAnswer answer(choice);
            QCOMPARE(checkSolutionFile(solution), result);
            QCOMPARE(answer.objectName, QStringLiteral("lumora-chooser-dialog"));
            QCOMPARE(answer.title, QStringLiteral("Lumora Launcher"));
            QCOMPARE(answer.label_, QStringLiteral("<p>There are multiple versions of Lumora installed, please select "
                                                   "which version of you want to use.</p>"));
            QCOMPARE(answer.group_, QStringLiteral("Select Installation"));
            QVERIFY(answer.buttons.contains(QStringLiteral("&OK")) && answer.buttons.contains(QStringLiteral("&Cancel")));
            QCOMPARE(answer.entries, (QStringList{own, QStringLiteral("Tessary for Cortex-M 4.2")}));
            QCOMPARE(answer.radioNames.value(0), QStringLiteral("lumora-chooser-radio-button"));
            QCOMPARE(answer.checked, own);
        }
        QTest::qWait(300);
        QCOMPARE(QFileInfo::exists(root.argvFile(directory)), launched);
        if (choice < 0)
            return;
        const QString chosen = choice == 0 ? own : QStringLiteral("Tessary for Cortex-M 4.2");
        QSettings stored;
        QCOMPARE(stored.value(QStringLiteral("Tessary Systems/Lumora Launcher/Last Selected/0/Product")).toString(),
                 chosen.section(QLatin1Char(' '), 0, -2));
        QCOMPARE(stored.value(QStringLiteral("Tessary Systems/Lumora Launcher/Last Selected/0/Version")).toString(),
                 chosen.section(QLatin1Char(' '), -1));
        // The next chooser for the code checks the remembered entry.
        ChooserAnswer again(-1);
        QCOMPARE(checkSolutionFile(solution), 255);
        QCOMPARE(again.checked, chosen);
    }

    // A solution for a product with no installation: the question (or,
    // with its setting off, the answer "&Yes" without it).
    void asksWhenTheInstallationIsMissing()
    {
        InstallRoot root;
        setLauncherInstallRoots({root.path()});
        const QString solution = solutionFile(root, QStringLiteral("host.kwp"), "16");
        {
            QuestionWatcher question;
            QCOMPARE(checkSolutionFile(solution), 1);
            QCOMPARE(question.shown, 1);
            QCOMPARE(question.caption, QStringLiteral("Launcher"));
            QCOMPARE(question.text, QStringLiteral("The solution being opened requires Tessary for Host.\n\n"
                                                   "Do you want to open the project anyway?"));
            QVERIFY(question.buttons.contains(QStringLiteral("&Yes")) && question.buttons.contains(QStringLiteral("&No")));
        }
        setSetting("Environment/Launcher/Confirm Check Solution Target", false);
        QuestionWatcher none;
        QCOMPARE(checkSolutionFile(solution), 0);
        QCOMPARE(none.shown, 0);
        setSetting("Environment/Launcher/Confirm Check Solution Target", true);
    }
};

TESSARY_GUI_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
