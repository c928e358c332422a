// The project importers of the product window: the six File > Import
// commands with their texts, the plug-in road (a test plug-in built in the
// test tree, loaded from the installation's bin folder under the fixed
// names), the helper the plug-in builds its solution through, and the
// failures: a missing library, a plug-in that makes no importer, an error
// the importer reports.

#include "build/buildloginterface.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/product/importers.h"
#include "mainwindow/product/lumoragdbprojectsystem.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "framework/guibuilder/actions.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/installation.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/product/lumoratestwindow.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>

using namespace lumoratest;

namespace {

int helpersAlive = 0;

// The helper of the tests: records the errors the plug-in causes and its
// own lifetime.
class RecordingHelper : public ProductImportHelper
{
public:
    RecordingHelper(ProjectSystem *system, QStringList &errors)
        : ProductImportHelper(system, [&errors](const QString &text) { errors << text; })
    {
        ++helpersAlive;
    }
    ~RecordingHelper() override { --helpersAlive; }
};

class ImportWindow : public TestLumoraWindow
{
public:
    using TestLumoraWindow::TestLumoraWindow;
    std::unique_ptr<ImportProjectHelperFunctions> createImportHelper() override
    {
        ++helpersMade;
        return std::make_unique<RecordingHelper>(projectSystem(), errors);
    }
    QStringList errors;
    int helpersMade = 0;
};

// An installation whose bin folder holds the test plug-in as the Keil and
// the Ninja importer; the previous installation folder comes back after.
struct Installation
{
    QTemporaryDir root;
    QString saved = installDirectory().toString();

    Installation()
    {
        QDir().mkpath(root.filePath(QStringLiteral("bin")));
        QFile(root.filePath(QStringLiteral("bin/studio"))).open(QIODevice::WriteOnly);
        for (const char *name : {"bin/importKeil.so", "bin/importCMakeGeneratedNinja.so"})
            QFile::copy(QStringLiteral(IMPORT_TEST_PLUGIN), root.filePath(QLatin1String(name)));
        setInstallDirectory(root.filePath(QStringLiteral("bin/studio")), 1);
    }
    ~Installation()
    {
        if (!saved.isEmpty())
            setInstallDirectory(saved + QStringLiteral("/bin/studio"), 1);
    }
};

// Answers the error box, keeping its text.
class ErrorBoxAnswer : public guitest::ModalAnswer
{
public:
    ErrorBoxAnswer() : guitest::ModalAnswer(StudioDialog::Ok) {}
    QString shownText;

protected:
    void record(QWidget *modal) override
    {
        guitest::ModalAnswer::record(modal);
        if (auto *box = qobject_cast<StudioMessageBox *>(modal))
            shownText = box->text();
    }
};

struct ImportFixture
{
    StudioSettings settings;
    MacroTable macros;
    Installation installation;
    QTemporaryDir work;
    LumoraGDBProjectSystem system{&macros, QString()};
    std::unique_ptr<ImportWindow> window = std::make_unique<ImportWindow>(&macros);
    QString input;
    QStringList asked; // caption | filter of each question

    explicit ImportFixture(const QString &inputName = QStringLiteral("blinky.uvprojx"))
    {
        input = work.filePath(inputName);
        QFile(input).open(QIODevice::WriteOnly);
        window->useProjectSystem(&system);
        ProjectImporters::setFileQuestion([this](QWidget *, const QString &caption, const QString &, const QString &filter) {
            asked << caption + QStringLiteral(" | ") + filter;
            return input;
        });
    }
    ~ImportFixture() { ProjectImporters::setFileQuestion({}); }

    void fire(const char *command)
    {
        QAction *action = commandTable->findCommand(QLatin1String(command));
        QVERIFY2(action, command);
        static_cast<StudioAction *>(action)->activate();
    }
    QString kindGiven() const
    {
        QFile record(input + QStringLiteral(".kind"));
        return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
    }
};

} // namespace

class TestImporters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { MessageBoxAnswerQueue::clear(); }
    void cleanup() { MessageBoxAnswerQueue::clear(); }

    // Each command asks with its caption and filter and loads its kind's
    // library from the bin folder.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("library");
        QTest::newRow("Eclipse") << "FileImportProjectEclipse" << "Eclipse" << "Eclipse Project | Eclipse (.project)"
                                 << "/bin/importEclipse.so";
        QTest::newRow("GPDSC") << "FileImportProjectGPDSC" << "GPDSC" << "CMSIS Project | CMSIS (*.cpdsc *.gpdsc *.cprj)"
                               << "/bin/importGPDSC.so";
        QTest::newRow("IAR") << "FileImportProjectIAR" << "IAR" << "IAR EWARM | IAR EWARM (*.ewp *.eww)"
                             << "/bin/importIAR.so";
        QTest::newRow("Keil ARMCC") << "FileImportProjectKeil" << "Keil ARMCC"
                                    << "Keil MDK | Keil MDK (*.uvproj *.uvprojx *.uvmpw)" << "/bin/importKeil.so";
        QTest::newRow("Keil ARMCLANG") << "FileImportProjectKeil2" << "Keil ARMCLANG"
                                       << "Keil MDK | Keil MDK (*.uvproj *.uvprojx *.uvmpw)" << "/bin/importKeil.so";
        QTest::newRow("Ninja") << "FileImportCMakeGeneratedNinja" << "Ninja"
                               << "CMake Generated Ninja | Ninja (*.ninja)" << "/bin/importCMakeGeneratedNinja.so";
    }

    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QFETCH(QString, question);
        QFETCH(QString, library);
        ImportFixture f;
        const QString root = installDirectory().toString();
        QCOMPARE(ProjectImporters::libraryPath(kind), root + library);
        ProjectImporters::setFileQuestion([&](QWidget *, const QString &caption, const QString &, const QString &filter) {
            f.asked << caption + QStringLiteral(" | ") + filter;
            return QString(); // cancelled: nothing is loaded
        });
        f.fire(command.toLatin1().constData());
        QCOMPARE(f.asked, QStringList{question});
        QCOMPARE(f.window->helpersMade, 0);
    }

    void kindsMatch_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("library");
        QTest::newRow("Keil prefix") << "Keil anything" << "importKeil";
        QTest::newRow("case matters") << "keil ARMCC" << "";
        QTest::newRow("exact Eclipse") << "Eclipse " << "";
        QTest::newRow("a path is no kind") << "../../tmp/evil" << "";
    }

    void kindsMatch()
    {
        QFETCH(QString, kind);
        QFETCH(QString, library);
        const ImportKind *row = ProjectImporters::kindOf(kind);
        QCOMPARE(row ? QString::fromLatin1(row->library) : QString(), library);
        QCOMPARE(ProjectImporters::libraryPath(kind).isEmpty(), library.isEmpty());
    }

    // The plug-in builds the solution through the helper, which then goes;
    // the solution it wrote opens.
    void keilClangImport()
    {
        ImportFixture f;
        f.fire("FileImportProjectKeil2");
        QCOMPARE(f.kindGiven(), QStringLiteral("Keil ARMCLANG"));
        QCOMPARE(f.window->helpersMade, 1);
        QCOMPARE(helpersAlive, 0);
        QCOMPARE(f.window->errors, QStringList{"settingFor no_such_property failed"});
        const QString solutionPath = f.work.filePath(QStringLiteral("blinky.kwp"));
        QVERIFY(QFile::exists(solutionPath));
        QVERIFY(f.system.solution());
        QCOMPARE(QFileInfo(f.system.solution()->resolvedPath().toString()).canonicalFilePath(),
                 QFileInfo(solutionPath).canonicalFilePath());
        ProjectElement *project = f.system.findElementByName(f.system.solution(), QStringLiteral("Imported"));
        QVERIFY(project);
        // The inherited value was not written as the project's own.
        const PropertyClass *definitions = f.system.findPropertyClass(f.system.solution(), "c_preprocessor_definitions");
        QVERIFY(definitions);
        QString own;
        QVERIFY(!project->localPropertyValue(QStringLiteral("Common"), definitions, own));
        QCOMPARE(f.system.propertyValue(project, definitions, QStringLiteral("Common")), QStringLiteral("DEMO=1"));
        QFile written(solutionPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().count("c_preprocessor_definitions"), 1);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("helpers");
        QTest::newRow("missing library") << "FileImportProjectIAR" << "a.ewp" << "error loading dll: " << 0;
        QTest::newRow("no importer") << "FileImportCMakeGeneratedNinja" << "build.ninja"
                                     << "failed to create importer" << 1;
    }

    void failures()
    {
        QFETCH(QString, command);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(int, helpers);
        ImportFixture f(input);
        // The window is not shown: the error comes in the "Error reported" box.
        ErrorBoxAnswer box;
        f.fire(command.toLatin1().constData());
        QVERIFY(box.answered());
        const QString message = box.shownText;
        QVERIFY2(message.startsWith(shown), qPrintable(message));
        if (shown.startsWith(QLatin1String("error loading dll")))
            QVERIFY2(message.size() > shown.size() && message.contains(QLatin1String("importIAR.so")),
                     qPrintable(message)); // the loader's own text follows
        QCOMPARE(f.window->helpersMade, helpers);
        QCOMPARE(helpersAlive, 0);
        QVERIFY(!f.system.solution());
    }

    // An error the importer reports is shown in a box; nothing opens.
    void importerError()
    {
        ImportFixture f(QStringLiteral("broken.fail"));
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        f.fire("FileImportProjectKeil");
        QCOMPARE(f.kindGiven(), QStringLiteral("Keil ARMCC"));
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 1);
        QVERIFY(!f.system.solution());
        QCOMPARE(helpersAlive, 0);
    }

    // The window studio starts has the six commands under File > Import;
    // "Keil ARMCLANG" goes down the plug-in road to the library the
    // installation does not hold.
    void shippedWindow()
    {
        producttest::Product product;
        QVERIFY2(product.started, qPrintable(product.error));
        LumoraWindow *window = product.window();
        QMenu *file = nullptr;
        for (QAction *entry : studioMenuBar(window)->actions())
            if (entry->menu() && entry->menu()->title() == QLatin1String("&File"))
                file = entry->menu();
        QVERIFY(file);
        QMenu *import = nullptr;
        for (QAction *entry : file->actions())
            if (entry->menu() && entry->menu()->title() == QLatin1String("I&mport"))
                import = entry->menu();
        QVERIFY(import);
        QStringList names;
        for (QAction *entry : import->actions())
            names << entry->objectName();
        QCOMPARE(names, (QStringList{"FileImportProjectEclipse", "FileImportProjectGPDSC", "FileImportProjectIAR",
                                     "FileImportProjectKeil", "FileImportProjectKeil2",
                                     "FileImportCMakeGeneratedNinja"}));
        QVERIFY(!QFile::exists(ProjectImporters::libraryPath(QStringLiteral("Keil ARMCLANG"))));
        QTemporaryDir work;
        const QString input = work.filePath(QStringLiteral("blinky.uvprojx"));
        QFile(input).open(QIODevice::WriteOnly);
        QString caption;
        ProjectImporters::setFileQuestion([&](QWidget *, const QString &asked, const QString &, const QString &) {
            caption = asked;
            return input;
        });
        QAction *command = commandTable->findCommand(QStringLiteral("FileImportProjectKeil2"));
        QVERIFY(command);
        // The error goes to the status bar, or to its box where the settings
        // say so; with no importer to run, the solution stays open, and so
        // does what the Output window's build log held.
        const QString solution = window->solutionFileName();
        BuildLogInterface *log = window->builds() ? window->builds()->buildLog() : nullptr;
        QVERIFY(log);
        log->addMessage(QStringLiteral("an earlier build's row"), 0);
        const int rows = log->topLevelCount();
        QVERIFY(rows > 0);
        ErrorBoxAnswer box;
        static_cast<StudioAction *>(command)->activate();
        ProjectImporters::setFileQuestion({});
        QCOMPARE(caption, QStringLiteral("Keil MDK"));
        const QString shown = box.answered() ? box.shownText : window->studioStatusBar()->messageText();
        QVERIFY2(shown.startsWith(QLatin1String("error loading dll: ")), qPrintable(shown));
        QCOMPARE(log->topLevelCount(), rows);
        QCOMPARE(window->solutionFileName(), solution);
        QVERIFY(window->projectSystem() && window->projectSystem()->solution());
    }

    // File > Import > Eclipse Project fired from the menu of the window
    // studio starts, its file question cancelled: the same solution is open
    // with its editor, nothing was asked before the file.
    void cancelKeepsTheSolution()
    {
        producttest::Product product;
        QVERIFY2(product.started, qPrintable(product.error));
        LumoraWindow *window = product.window();
        const QString solution = window->solutionFileName();
        ProjectElement *element = window->projectSystem()->solution();
        QVERIFY(element);
        CodeEdit *editor = window->editor();
        QVERIFY(editor);
        QAction *entry = nullptr;
        for (QAction *top : studioMenuBar(window)->actions()) {
            if (!top->menu() || top->menu()->title() != QLatin1String("&File"))
                continue;
            for (QAction *item : top->menu()->actions()) {
                if (item->menu() && item->menu()->title() == QLatin1String("I&mport"))
                    entry = item->menu()->actions().value(0);
            }
        }
        QVERIFY(entry);
        QCOMPARE(entry->objectName(), QStringLiteral("FileImportProjectEclipse"));
        int asked = 0;
        ProjectImporters::setFileQuestion([&](QWidget *, const QString &, const QString &start, const QString &) {
            ++asked;
            // Asked while the solution is still open, from its folder.
            if (window->projectSystem()->solution() != element || start != QFileInfo(solution).absolutePath())
                return QStringLiteral("<closed before asking>");
            return QString();
        });
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        entry->trigger();
        ProjectImporters::setFileQuestion({});
        QCOMPARE(asked, 1);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList());
        QCOMPARE(window->solutionFileName(), solution);
        QCOMPARE(window->projectSystem()->solution(), element);
        QCOMPARE(window->editors().size(), 1);
        QCOMPARE(window->editor(), editor);
    }
};

TESSARY_GUI_TEST_MAIN(TestImporters)
#include "tst_importers.moc"
