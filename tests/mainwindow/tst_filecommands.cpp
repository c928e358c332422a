// The main window's file, window and help commands with a temporary
// settings root, home and installation, and recording stand-ins for the
// services they reach: where file dialogs start, the three ways of opening
// files and their fallbacks, the directory and file commands driven by
// macros (a fake xdg-open first on PATH), the external editor (a fake
// editor program), the file-type actions, Find Symbol's place, closing the
// focused editor or dock window, context help, the web history, the dock
// menu and showing an address in the disassembly.

#include "debugwindows/debugwindowset.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/disassemblywindow.h"
#include "editor/companions/findsymboldialog.h"
#include "editor/core/codeedit.h"
#include "framework/choosers/projectopendialog.h"
#include "framework/choosers/quickopendialog.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/studiocommandservices.h"
#include "mainwindow/studiowindow/studiofilecommands.h"
#include "project/propertyclass.h"
#include "settings/macros/macrotable.h"
#include "support/gui/widgethelpers.h"
#include "support/installation.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/mainwindow/recordingprogram.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/solutiontreefixture.h"
#include "tests/symbolic/testdebugger.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const char *const externalEditorKey = "Environment/Project Explorer/External Editor";

// A project system whose projects are executable with a given output file:
// `output` is the path made absolute (flag 1), `written` the path as the
// project writes it (flag 0; `output` when not set).
class OutputProjectSystem : public TestProjectSystem
{
public:
    using TestProjectSystem::TestProjectSystem;
    bool isExecutable(ProjectElement *, const QString &) override { return !output.isEmpty(); }
    QString outputFilePath(ProjectElement *, const QString &, int flags) override
    {
        return (flags & 1) || written.isEmpty() ? output : written;
    }
    QString output;
    QString written;
};

class Window : public TestStudioWindow
{
public:
    using TestStudioWindow::TestStudioWindow;
    void focusURL(const QString &url) override { urls.append(url); }
    QStringList urls;
};

// A file type whose actions are recorded; the disassembly action opens a
// disassembly view of the file.
class RecordingType : public FileType
{
public:
    explicit RecordingType(StudioWindow *window)
        : FileType(QStringLiteral("Recorded"), false, View | Edit | Disassemble, Edit, false, nullptr, nullptr, 0,
                   QString()),
          m_window(window)
    {
    }
    bool edit(const Path &file, ProjectElement *) override
    {
        actions.append(QStringLiteral("edit ") + file.fileName());
        return true;
    }
    bool view(const Path &file, ProjectElement *) override
    {
        actions.append(QStringLiteral("view ") + file.fileName());
        return true;
    }
    bool disassemble(const Path &file, ProjectElement *) override;

    QStringList actions;

private:
    StudioWindow *m_window;
};

class DisassemblyView : public CodeEdit, public StudioFileDisassemblyView
{
public:
    explicit DisassemblyView(const Path &file) : CodeEdit(nullptr, "disassembly", {}, 2) { document.setPath(file); }
    void moveToAddress(SymbolicDebuggerAddress address) override { addresses.append(address); }
    QList<SymbolicDebuggerAddress> addresses;
};

bool RecordingType::disassemble(const Path &file, ProjectElement *)
{
    actions.append(QStringLiteral("disassemble ") + file.fileName());
    m_window->addEditor(new DisassemblyView(file), nullptr);
    return true;
}

class HelpfulWidget : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    int helps = 0;
public Q_SLOTS:
    void help() { ++helps; }
};

// A dock window without a recorded site.
class Dock : public StudioDockWindow
{
public:
    explicit Dock(const char *name) : StudioDockWindow(QLatin1String(name), QIcon(), name, nullptr, name) {}
    QString dockSite(const QString &) const override { return QString(); }
};

// Answers the next file dialog with the files (names in its directory), or
// cancels it without any; records its caption and directory.
struct FileDialogAnswer
{
    explicit FileDialogAnswer(const QStringList &names)
    {
        QTimer::singleShot(0, [this, names] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answered = true;
            caption = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            if (names.isEmpty()) {
                dialog->reject();
                return;
            }
            QStringList quoted;
            for (const QString &name : names)
                quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(quoted.join(QLatin1Char(' ')));
            static_cast<QDialog *>(dialog)->accept();
        });
    }
    bool answered = false;
    QString caption;
    QString directory;
};

struct Fixture
{
    StudioSettings settings;
    QTemporaryDir directory;
    MacroTable macros;
    OutputProjectSystem *system = nullptr;
    std::unique_ptr<BasicSolutionTree<OutputProjectSystem>> tree;
    ProjectElement *project = nullptr;
    Window window{&macros};
    TestProjectWindow projects;

    Fixture()
    {
        if (!settings.settings->setting(QString::fromLatin1(externalEditorKey)))
            settings.settings->adoptSetting(
                std::make_unique<PropertyClass>(QString::fromLatin1(externalEditorKey), PropertyClass::String,
                                                QStringLiteral("General"), QStringLiteral("Test"),
                                                QStringLiteral("Test"), QStringLiteral("Test."), QString(), 0),
                EnvironmentSettings::VersionStore);
    }

    void withSolution()
    {
        QDir(directory.path()).mkpath(QStringLiteral("solution/app"));
        tree = std::make_unique<BasicSolutionTree<OutputProjectSystem>>(
            directory.filePath(QStringLiteral("solution/s.kwp")));
        system = &tree->system;
        project = tree->add(tree->solution, QStringLiteral("project"), QStringLiteral("app"));
        tree->set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), QStringLiteral("app"));
        window.useProjectSystem(system);
    }

    StudioFileCommands *commands() { return StudioFileCommands::of(&window); }

    QString file(const QString &name, const QByteArray &bytes = QByteArray())
    {
        const QString path = directory.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return QFileInfo(path).absoluteFilePath();
    }

    // An editor page in the main area, the window shown.
    CodeEdit *editorPage(const QString &name)
    {
        window.resize(900, 700);
        window.show();
        CodeEdit *editor = window.openTextFile(Path(file(name, "text\n")), 0, QString(), QPixmap(), nullptr);
        QApplication::processEvents();
        return editor;
    }
};

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_installation;
    QString m_savedPath;
    QTemporaryDir m_bin;

private Q_SLOTS:
    void initTestCase()
    {
        // An installation of the test's own: its help pages are below it.
        QDir(m_installation.path()).mkpath(QStringLiteral("bin"));
        QDir(m_installation.path()).mkpath(QStringLiteral("html"));
        QFile program(m_installation.filePath(QStringLiteral("bin/studio")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        setInstallDirectory(program.fileName(), 1);
        // A fake desktop opener first on PATH.
        QVERIFY(writeRecordingProgram(m_bin.filePath(QStringLiteral("xdg-open")), m_bin.filePath(QStringLiteral("opened"))));
        m_savedPath = qEnvironmentVariable("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path() + QLatin1Char(':') + m_savedPath));
    }

    void cleanupTestCase() { qputenv("PATH", QFile::encodeName(m_savedPath)); }

    void startDirectory_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("activeProject");
        QTest::addColumn<bool>("solution");
        QTest::addColumn<QString>("expected");
        QTest::newRow("current code editor") << true << true << true << "notes";
        QTest::newRow("active project") << false << true << true << "solution/app";
        QTest::newRow("solution") << false << false << true << "solution";
        QTest::newRow("home") << false << false << false << "~";
    }

    void startDirectory()
    {
        QFETCH(bool, editor);
        QFETCH(bool, activeProject);
        QFETCH(bool, solution);
        QFETCH(QString, expected);
        Fixture fixture;
        if (solution)
            fixture.withSolution();
        if (activeProject)
            fixture.projects.active = fixture.project;
        if (editor)
            QVERIFY(fixture.editorPage(QStringLiteral("notes/n.txt")));
        const QString wanted = expected == QLatin1String("~") ? QDir::homePath() : fixture.directory.filePath(expected);
        QCOMPARE(QDir::cleanPath(fixture.commands()->fileDialogStartDirectory()), QDir::cleanPath(wanted));
    }

    void openFileWithControlOpensQuickOpen()
    {
        Fixture fixture;
        fixture.withSolution();
        CodeEdit *page = fixture.editorPage(QStringLiteral("page.txt"));
        QVERIFY(page);
        QTest::keyPress(fixture.window.windowHandle(), Qt::Key_Control, Qt::ControlModifier);
        fixture.commands()->fileOpenFileClicked();
        QTest::keyRelease(fixture.window.windowHandle(), Qt::Key_Control, Qt::NoModifier);
        QWidget *pageWidget = fixture.window.mainWindowGroup()->activeWidget();
        auto *popup = pageWidget->findChild<QuickOpenDialog *>();
        QVERIFY(popup);
        QCOMPARE(popup->width(), 350);
        QCOMPARE(popup->pos(), pageWidget->mapToGlobal(QPoint(0, pageWidget->height())) - QPoint(0, 380));
        QVERIFY(popup->isVisible());
        popup->close();
    }

    // Each asks for the files and opens them by their kind (the window's
    // openFile, recorded here), as the Project Explorer and a drop do: a
    // binary file in the binary editor.
    void fallbacksWithoutProjectSystem_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("open file") << "fileOpenFileClicked";
        QTest::newRow("quick open") << "openQuickClicked";
        QTest::newRow("open from the solution") << "openFromSolutionClicked";
    }

    void fallbacksWithoutProjectSystem()
    {
        QFETCH(QString, command);
        Fixture fixture;
        const QString chosen = fixture.file(QStringLiteral("picked/chosen.c"), "int x;\n");
        FileDialogAnswer answer({chosen});
        QVERIFY(QMetaObject::invokeMethod(fixture.commands(), command.toLatin1().constData()));
        QVERIFY(answer.answered);
        QCOMPARE(answer.caption, QStringLiteral("Open File"));
        QCOMPARE(fixture.window.openedFiles, QStringList{chosen});
    }

    void openFromSolutionRunsTheProjectOpenDialog()
    {
        Fixture fixture;
        fixture.withSolution();
        guitest::ModalAnswer answer(-1);
        fixture.commands()->openFromSolutionClicked();
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Project Open Dialog"));
    }

    void directoryCommandsExpandTheirMacros_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("directory");
        QTest::newRow("studio") << "OpenStudioDirectory" << "studio";
        QTest::newRow("packages") << "OpenPackagesDirectory" << "packages";
        QTest::newRow("samples") << "OpenSamplesDirectory" << "packages/samples";
        QTest::newRow("targets") << "OpenTargetsDirectory" << "targets";
        QTest::newRow("user data") << "OpenStudioUserDirectory" << "user data";
        QTest::newRow("project") << "OpenProjectDirectory" << "solution/app";
    }

    void directoryCommandsExpandTheirMacros()
    {
        QFETCH(QString, command);
        QFETCH(QString, directory);
        Fixture fixture;
        fixture.withSolution();
        fixture.projects.active = fixture.project;
        const QList<QPair<const char *, const char *>> macros{{"StudioDir", "studio"},
                                                              {"PackagesDir", "packages"},
                                                              {"SamplesDir", "packages/samples"},
                                                              {"TargetsDir", "targets"},
                                                              {"StudioUserDir", "user data"}};
        for (const auto &[name, folder] : macros) {
            const QString path = fixture.directory.filePath(QString::fromLatin1(folder));
            QDir().mkpath(path);
            fixture.macros.setSystemMacro(QString::fromLatin1(name), path);
        }
        const QString log = m_bin.filePath(QStringLiteral("opened"));
        QFile::remove(log);
        auto *action = qobject_cast<StudioAction *>(tableCommand(command.toLatin1().constData()));
        QVERIFY(action);
        action->activate();
        QTRY_VERIFY(QFileInfo::exists(log));
        const QString wanted = QFileInfo(fixture.directory.filePath(directory)).absoluteFilePath();
        QCOMPARE(recordedArguments(log), QStringList{QUrl::fromLocalFile(wanted).toEncoded()});
    }

    void toolsConfigurationFileOpensByType()
    {
        Fixture fixture;
        fixture.macros.setSystemMacro(QStringLiteral("StudioUserDir"), fixture.directory.path());
        // An existing tools file opens as it is (a missing one is made: tst_tools).
        QVERIFY(!writeTestFile(fixture.directory, QStringLiteral("tools.xml"), "<tools/>\n").isEmpty());
        auto *action = qobject_cast<StudioAction *>(tableCommand("OpenToolsConfigurationFile"));
        QVERIFY(action);
        action->activate();
        QCOMPARE(fixture.window.openedFiles, QStringList{fixture.directory.path() + QStringLiteral("/tools.xml")});
        // Another sender than a command does nothing.
        fixture.window.openedFiles.clear();
        fixture.commands()->openInFileEditor();
        fixture.commands()->openInFileExplorer();
        QCOMPARE(fixture.window.openedFiles, QStringList());
    }

    void externalEditor_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("box");
        QTest::newRow("blanks") << "   " << "plain.c" << false << false;
        QTest::newRow("recorder") << "RECORDER" << "plain.c" << true << false;
        QTest::newRow("blanks and quotes in the path") << "RECORDER" << "a b/it's \"q\" -x.c" << true << false;
        QTest::newRow("missing program") << "MISSING" << "plain.c" << false << true;
        QTest::newRow("options are not split off") << "RECORDER -n" << "plain.c" << false << true;
    }

    void externalEditor()
    {
        QFETCH(QString, setting);
        QFETCH(QString, file);
        QFETCH(bool, result);
        QFETCH(bool, box);
        Fixture fixture;
        const QString log = fixture.directory.filePath(QStringLiteral("editor.log"));
        QVERIFY(writeRecordingProgram(fixture.directory.filePath(QStringLiteral("editor")), log));
        setting.replace(QStringLiteral("RECORDER"), fixture.directory.filePath(QStringLiteral("editor")));
        setting.replace(QStringLiteral("MISSING"), fixture.directory.filePath(QStringLiteral("no such editor")));
        fixture.settings.set(QString::fromLatin1(externalEditorKey), setting);
        const QString path = fixture.file(file);
        QCOMPARE(fixture.commands()->externalEditorSpecified(), !setting.trimmed().isEmpty());
        frameworktest::MessageBoxAnswer answer(StudioDialog::Ok, box ? 5000 : 200);
        QCOMPARE(fixture.commands()->openWithExternalEditor(Path(path)), result);
        if (!box)
            QTest::qWait(250);
        QCOMPARE(answer.answered(), box);
        if (box) {
            QCOMPARE(answer.heading(), QStringLiteral("Cannot start external editor"));
            QCOMPARE(answer.text(),
                     QStringLiteral("The external editor '") + setting + QStringLiteral("' could not be started."));
        }
        if (result) {
            QTRY_VERIFY(QFileInfo::exists(log));
            QCOMPARE(recordedArguments(log), QStringList{path});
        }
    }

    void editAndViewGoThroughTheTypes()
    {
        Fixture fixture;
        auto *type = new RecordingType(&fixture.window);
        fixture.window.fileTypes().registerExtension(QStringLiteral("rec"), type);
        fixture.commands()->editFile(Path(fixture.file(QStringLiteral("one.rec"))));
        fixture.commands()->viewFile(Path(fixture.file(QStringLiteral("two.rec"))));
        fixture.commands()->viewFile(Path(fixture.file(QStringLiteral("three.unknown"))));
        QCOMPARE(type->actions, (QStringList{"edit one.rec", "view two.rec"}));
    }

    void findSymbolPlacement_data()
    {
        QTest::addColumn<int>("windowHeight");
        QTest::newRow("tall page: 60 characters") << 700;
        QTest::newRow("short page: its height") << 160;
    }

    void findSymbolPlacement()
    {
        QFETCH(int, windowHeight);
        Fixture fixture;
        fixture.editorPage(QStringLiteral("page.txt"));
        fixture.window.resize(900, windowHeight);
        QApplication::processEvents();
        QWidget *page = fixture.window.mainWindowGroup()->activeWidget();
        fixture.commands()->findSymbolClicked();
        FindSymbolDialog *popup = fixture.commands()->findSymbolDialog();
        QVERIFY(popup);
        const int width = qMin(int(charsWidth(popup->fontMetrics(), 60)), page->height());
        QCOMPARE(popup->width(), width);
        QCOMPARE(popup->pos(), page->mapToGlobal(QPoint(0, page->height())) - QPoint(0, width));
        QVERIFY(popup->isVisible());
        // Kept and reused.
        fixture.commands()->findSymbolClicked();
        QCOMPARE(fixture.commands()->findSymbolDialog(), popup);
        popup->hide();
    }

    void closeCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("inDock");
        QTest::addColumn<bool>("menuBarFocused");
        QTest::addColumn<bool>("editorClosed");
        QTest::addColumn<bool>("dockHidden");
        QTest::newRow("close file in an editor") << "fileCloseClicked" << false << false << true << false;
        // As after Alt and Escape, or a menu worked from the keyboard.
        QTest::newRow("close file, the menu bar focused") << "fileCloseClicked" << false << true << true << false;
        QTest::newRow("close focused in an editor") << "windowCloseFocused" << false << false << true << false;
        QTest::newRow("close focused in a dock window") << "windowCloseFocused" << true << false << false << true;
    }

    void closeCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, inDock);
        QFETCH(bool, menuBarFocused);
        QFETCH(bool, editorClosed);
        QFETCH(bool, dockHidden);
        Fixture fixture;
        QPointer<CodeEdit> editor = fixture.editorPage(QStringLiteral("page.txt"));
        auto *dock = new Dock("Closing Dock");
        auto *field = new QLineEdit(dock);
        fixture.window.windowGroups().at(2)->addWidget(dock, 2);
        fixture.window.showWindow(dock, true);
        QApplication::processEvents();
        QSignalSpy hides(dock->hideCommand(), &StudioAction::activated);
        if (inDock)
            field->setFocus();
        else
            editor->setFocus();
        QApplication::processEvents();
        if (menuBarFocused) {
            fixture.window.menuBar()->addMenu(QStringLiteral("&File"));
            fixture.window.menuBar()->show();
            fixture.window.menuBar()->setFocus();
            QCOMPARE(QApplication::focusWidget(), fixture.window.menuBar());
        }
        QVERIFY(QMetaObject::invokeMethod(fixture.commands(), command.toLatin1().constData()));
        QApplication::processEvents();
        QCOMPARE(editor.isNull() || !editor->isVisible(), editorClosed);
        QCOMPARE(!hides.isEmpty(), dockHidden);
        // The main area's page gets the focus back from a hidden dock window.
        if (dockHidden) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(editor && focus && (focus == editor || editor->isAncestorOf(focus)));
        }
    }

    // F1 asks the focus widget, or the nearest object up from it with a
    // help() slot; else the nearest help name ("$" object name) shows its
    // installed page with the nearest anchor below it, a name without an
    // installed page the help contents with the name, and no name the help
    // contents.
    void contextHelp_data()
    {
        QTest::addColumn<bool>("helpSlot");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QStringList>("urls");
        const QString html = m_installation.path() + QStringLiteral("/html/");
        QTest::newRow("a widget with help() wins") << true << "$board_setup" << QStringList{};
        QTest::newRow("named page and anchor") << false << "$board_setup" << QStringList{html + "board_setup.htm#pins"};
        QTest::newRow("a named page not installed")
            << false << "$no_such_window" << QStringList{"dynamic://helpcontents/no_such_window"};
        QTest::newRow("nothing names a page") << false << "board_setup" << QStringList{"dynamic://helpcontents/"};
    }

    void contextHelp()
    {
        QFETCH(bool, helpSlot);
        QFETCH(QString, pageName);
        QFETCH(QStringList, urls);
        QFile installed(m_installation.filePath(QStringLiteral("html/board_setup.htm")));
        QVERIFY(installed.open(QIODevice::WriteOnly));
        installed.write("<html><title>Board setup</title></html>");
        installed.close();
        Fixture fixture;
        fixture.window.show();
        QWidget page;
        page.setObjectName(pageName);
        // The nearest anchor counts.
        QWidget group(&page);
        group.setObjectName(QStringLiteral("#outer"));
        QWidget inner(&group);
        inner.setObjectName(QStringLiteral("#pins"));
        auto *focus = helpSlot ? new HelpfulWidget(&inner) : new QLineEdit(&inner);
        page.show();
        page.activateWindow();
        focus->setFocus();
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), focus);
        fixture.commands()->helpHelpClicked();
        QCOMPARE(fixture.window.urls, urls);
        if (auto *helpful = qobject_cast<HelpfulWidget *>(focus))
            QCOMPARE(helpful->helps, 1);
    }

    void clearingTheWebHistoryDisablesBrowsing()
    {
        Fixture fixture;
        QAction *back = tableCommand("Browser.Back");
        QAction *forward = tableCommand("Browser.Forward");
        QVERIFY(back && forward);
        back->setEnabled(true);
        forward->setEnabled(true);
        fixture.commands()->webClearHistory();
        QVERIFY(!back->isEnabled());
        QVERIFY(!forward->isEnabled());
    }

    void dockMenuBuiltOnceKeepingKeys()
    {
        Fixture fixture;
        QTemporaryDir definitions;
        QFile definition(definitions.filePath(QStringLiteral("gui.xml")));
        QVERIFY(definition.open(QIODevice::WriteOnly));
        definition.write("<gui><definemenu name='ViewMenu'><item name='WindowReverseLayout'/>"
                         "<item name='ViewToggleDockTitles'/></definemenu></gui>");
        definition.close();
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(definition.fileName()));
        QAction *reverse = tableCommand("WindowReverseLayout");
        QVERIFY(reverse);
        reverse->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+R")));
        StudioPopupMenu *menu = fixture.commands()->dockMenu();
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(reverse));
        QVERIFY(menu->shortcutTextsHidden());
        QCOMPARE(reverse->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+R")));
        QCOMPARE(fixture.commands()->dockMenu(), menu);
    }

    // While debugging the live Disassembly window shows the address; at an
    // address where the program has no code to read it is said so, and the
    // window keeps what it showed; else the program's disassembly view
    // does, found where the build writes the program also when the project
    // names it relative to its directory; a program not built yet is said
    // so.
    void locateDisassembly_data()
    {
        QTest::addColumn<bool>("debugging");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("built");
        QTest::addColumn<quint64>("second");
        QTest::newRow("debugging") << true << "" << true << quint64(0x5678);
        QTest::newRow("debugging, no code there") << true << "" << true << quint64(0x9000);
        QTest::newRow("output file") << false << "" << true << quint64(0x5678);
        QTest::newRow("relative output file") << false << "./app.elf" << true << quint64(0x5678);
        QTest::newRow("not built yet") << false << "./app.elf" << false << quint64(0x5678);
    }

    void locateDisassembly()
    {
        QFETCH(bool, debugging);
        QFETCH(QString, written);
        QFETCH(bool, built);
        QFETCH(quint64, second);
        Fixture fixture;
        // "nop"s up to 0x6000, nothing above.
        TestDebugger listing(nullptr);
        listing.memory = QByteArray("\x01\x00", 2).repeated(0x3000);
        fixture.window.testDebugger = debugging ? &listing : nullptr;
        fixture.withSolution();
        fixture.projects.active = fixture.project;
        const QString program = fixture.directory.filePath(QStringLiteral("solution/app/app.elf"));
        fixture.system->output = built ? fixture.file(QStringLiteral("solution/app/app.elf"), "\x7f" "ELF") : program;
        fixture.system->written = written;
        auto *type = new RecordingType(&fixture.window);
        fixture.window.fileTypes().registerExtension(QStringLiteral("elf"), type);
        // The main window's live Disassembly window.
        auto *live = qobject_cast<DisassemblyWindow *>(DebugWindowSet::instance()->disassemblyWindow());
        QVERIFY(live);
        fixture.window.busy = debugging;
        if (!built) {
            frameworktest::MessageBoxAnswer answer(StudioDialog::Ok, 5000);
            fixture.commands()->locateDisassembly(0x1234);
            QVERIFY(answer.answered());
            QCOMPARE(answer.text(), QStringLiteral("Build the project first: ") + program + QStringLiteral(" does not exist"));
            QCOMPARE(type->actions, QStringList());
            return;
        }
        fixture.commands()->locateDisassembly(0x1234);
        if (debugging && second == 0x9000) {
            frameworktest::MessageBoxAnswer answer(StudioDialog::Ok, 5000);
            fixture.commands()->locateDisassembly(second);
            QVERIFY(answer.answered());
            QCOMPARE(answer.text(),
                     QStringLiteral("Cannot disassemble at 0x9000: the program has no code there that can be read"));
            QCOMPARE(live->codeEdit()->locationAddress(), quint64(0x1234));
            return;
        }
        fixture.commands()->locateDisassembly(0x5678);
        const QList<SymbolicDebuggerAddress> both{0x1234, 0x5678};
        if (debugging) {
            QCOMPARE(live->codeEdit()->locationAddress(), quint64(0x5678));
            QVERIFY(!live->codeEdit()->hasExecutionPoint());
            QCOMPARE(type->actions, QStringList());
            return;
        }
        QCOMPARE(live->codeEdit()->locationAddress(), quint64(0));
        QCOMPARE(type->actions, QStringList{"disassemble app.elf"});
        auto *view = dynamic_cast<DisassemblyView *>(fixture.window.findCodeEdit(Path(fixture.system->output), 2));
        QVERIFY(view);
        QCOMPARE(view->addresses, both);
    }
};

TESSARY_GUI_TEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
