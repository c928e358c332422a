// The status of a real Subversion working copy in the Project window: a
// repository made with svnadmin, a checkout with clean, modified, added and
// unversioned files, a file changed by a commit from a second checkout,
// read through the test-only Subversion provider and compared, file by
// file, with what python3 reads from "svn status -u -v --xml".

#include "tests/guitest.h"
#include "tests/projectexplorer/projectwindowfixture.h"
#include "tests/projectexplorer/svnworkingcopy.h"

#include "project/buildlogmodel.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolbackgroundupdatethread.h"
#include "projectexplorer/core/sourcecontrolui.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;

namespace {

// Reads the status of every file below the working copy as the Project
// window words it, from the client's XML.
const char oracle[] = R"(
import subprocess, sys, xml.etree.ElementTree as ET
wc = sys.argv[1]
out = subprocess.run(['svn', '--non-interactive', 'status', '-u', '-v', '--xml', wc],
                     check=True, capture_output=True).stdout
for entry in ET.fromstring(out).iter('entry'):
    path = entry.get('path')
    wcs = entry.find('wc-status')
    item = wcs.get('item')
    repos = entry.find('repos-status')
    if item in ('unversioned', 'ignored', 'none'):
        text = 'Not Controlled'
    elif item == 'modified' or wcs.get('props') == 'modified':
        text = 'Modified'
    elif repos is not None and repos.get('item') not in (None, 'none'):
        text = 'Update Available'
    elif item == 'added':
        text = 'Added'
    elif item == 'deleted':
        text = 'Removed'
    else:
        text = 'Clean'
    print(path + '\t' + text)
)";

} // namespace

class TestSvnStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void statusOfEveryFile();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
    QTemporaryDir m_dir;
};

void TestSvnStatus::initTestCase()
{
    m_environment = std::make_unique<EnvironmentFixture>();
    for (const char *tool : {"svn", "svnadmin", "python3"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL(qPrintable(QStringLiteral("%1 is missing (Debian subversion and python3)").arg(tool)));
            QSKIP("the Subversion client is not installed");
        }
    }
    QVERIFY(m_dir.isValid());
}

void TestSvnStatus::statusOfEveryFile()
{
    // Keep the client's configuration out of the home directory.
    qputenv("HOME", m_dir.path().toLocal8Bit());
    svntest::WorkingCopy copy;
    QVERIFY(copy.make(m_dir.path()));
    const QString root = copy.root;
    const QString wc = copy.wc;

    // What the client says.
    QByteArray said;
    QVERIFY(svntest::run(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(oracle), wc}, root, &said));
    QHash<QString, QString> expected;
    for (const QByteArray &line : said.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 2)
            expected.insert(QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]));
    }
    const QStringList files = copy.files;
    for (const QString &file : files)
        QVERIFY2(expected.contains(wc + QLatin1Char('/') + file), qPrintable(file));
    // The repository answers every state asked for.
    QSet<QString> states;
    for (const QString &state : expected)
        states.insert(state);
    QCOMPARE(states, (QSet<QString>{"Clean", "Modified", "Update Available", "Added", "Not Controlled"}));

    // An installation with the provider.
    const QString installation = copy.install(QStringLiteral(SVNPROVIDER_PATH));
    QVERIFY(!installation.isEmpty());
    svntest::ActiveSourceControl sourceControl(installation);

    // The solution and its files in the window.
    {
        BasicWindowFixture<> f(m_environment.get());
        f.tree.solution->setResolvedPath(wc + QLatin1String("/s.kwp"));
        f.tree.set(f.tree.solution, QStringLiteral("Common"), QStringLiteral("source_code_control_directory"), wc);
        ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        QHash<QString, ProjectElement *> elements;
        for (const QString &file : files) {
            if (file == QLatin1String("s.kwp"))
                continue;
            ProjectElement *element = f.tree.add(project, QStringLiteral("file"));
            element->setFileName(wc + QLatin1Char('/') + file);
            elements.insert(file, element);
        }
        elements.insert(QStringLiteral("s.kwp"), f.tree.solution);
        ProjectWindow *window = f.make();
        f.build();
        window->connectSourceControl();
        QVERIFY(window->state().sourceControlConnected);
        svntest::awaitStatuses(*window);
        QVERIFY(!window->sourceControl().statusRefreshPending);
        for (const QString &file : files) {
            ProjectItem *row = window->itemOf(elements.value(file));
            QVERIFY(row);
            QCOMPARE(row->sourceControlStatus().relativePath, file);
            QCOMPARE(row->sourceControlStatus().statusText + QLatin1Char(' ') + file,
                     expected.value(wc + QLatin1Char('/') + file) + QLatin1Char(' ') + file);
        }
        QCOMPARE(window->itemOf(elements.value(QStringLiteral("upd.c")))->sourceControlStatus().remoteRevision,
                 QStringLiteral("2"));
        QCOMPARE(window->itemOf(elements.value(QStringLiteral("clean.c")))->sourceControlStatus().localRevision,
                 QStringLiteral("1"));
        const BuildLogModel &log = *SourceControl::instance().buildLog();
        QVERIFY(!log.topLevel().empty());
        QCOMPARE(log.topLevel().back()->messageText(), QStringLiteral("Source control information is now up to date"));
        QVERIFY(sourceControl.ui.boxes.isEmpty());
        window->disconnectSourceControl();
    }
}

QTEST_MAIN(TestSvnStatus)
#include "tst_svnstatus.moc"
