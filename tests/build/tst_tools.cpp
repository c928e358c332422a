// The Tools menu's commands run for real: the internal tools in their order,
// the menu filled with those that apply, the syntax checker running gcc into
// its own log, the editor tools' runs and targets, the disassembler through a
// file type, web search and an external tool's output file.
#include "build/buildhost.h"
#include "build/buildlog.h"
#include "build/builtintools.h"
#include "build/externaltool.h"
#include "build/toolsmenu.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "project/stringprovider.h"
#include "support/path.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "tests/gcc/gcctree.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

// The main window as the tools see it, recording what they ask.
class ToolHost : public BuildHost
{
public:
    // The host registers itself on construction and clears the registration on destruction, so at
    // most one may exist at a time. The tests declare it before their tools, which makes it the
    // last to go: tools are destroyed while the host is still registered.
    ToolHost() { setBuildHost(this); }
    ~ToolHost() override { setBuildHost(nullptr); }

    QString buildConfiguration() const override { return configuration; }
    ProjectSystem *projectSystem() const override { return system; }
    ProjectElement *currentProjectElement() const override { return current; }
    // The accessor is const but must hand out a table that tools can change, hence the mutable
    // member. The same holds for openEditor, which the const findEditor, findCodeEdit and
    // activeCodeEdit return.
    MacroTable *macroTable() const override { return &macros; }
    void connectBuildLog(BuildLog *log, const QString &title) override
    {
        // Requests of different kinds go into one list as plain text, so a test can compare their
        // order as well as their arguments, for example "connect Copy" before "raise Copy".
        calls << QStringLiteral("connect ") + title;
        logs.append(log);
    }
    void raiseOutputView(const QString &title) override { calls << QStringLiteral("raise ") + title; }
    void showOutputWindow() override { calls << QStringLiteral("show output"); }
    QWidget *openTextFile(const QString &path, int writeState) override
    {
        calls << QStringLiteral("text %1 %2").arg(path).arg(writeState);
        // The request is recorded whether or not an editor is given. With giveEditors left false
        // the tool gets null, which is enough for tests that only look at which path was opened.
        return giveEditors ? &openEditor : nullptr;
    }
    QWidget *openBinaryFile(const QString &path, int writeState) override
    {
        calls << QStringLiteral("binary %1 %2").arg(path).arg(writeState);
        return nullptr;
    }
    // Only the exact path in openPath counts as open. Setting openPath between two runs is how a
    // test moves a tool from its "open it" branch to its "already open" branch.
    QWidget *findEditor(const QString &path) const override { return path == openPath ? &openEditor : nullptr; }
    QWidget *findCodeEdit(const QString &path) const override { return path == openPath ? &openEditor : nullptr; }
    QWidget *newTextEditor(const QString &nameTemplate) override
    {
        calls << QStringLiteral("new ") + nameTemplate;
        return &newEditor;
    }
    void focusEdit(QWidget *editor) override { calls << QStringLiteral("focus ") + editor->objectName(); }
    QWidget *activeCodeEdit() const override { return active ? &openEditor : nullptr; }
    void executeQuery(QWidget *editor, const QString &query) override
    {
        // Both arguments are passed in one call, which replaces the two markers in a single pass.
        // A "%1" inside the query itself is therefore recorded as it stands.
        calls << QStringLiteral("query %1 %2").arg(editor->objectName(), query);
    }
    void sourceFormat(QWidget *editor) override { calls << QStringLiteral("format ") + editor->objectName(); }
    // The same stamp is answered for whichever editor is asked about, so a test sets loadedStamp
    // to decide whether the editor's contents look outdated.
    FileStamp loadedFileStamp(QWidget *) const override { return loadedStamp; }
    void loadFile(QWidget *editor, const QString &path) override
    {
        calls << QStringLiteral("load %1 %2").arg(editor->objectName(), path);
    }

    QString configuration = QStringLiteral("Common");
    ProjectSystem *system = nullptr;
    ProjectElement *current = nullptr;
    QString openPath;
    bool active = false;
    bool giveEditors = false;
    FileStamp loadedStamp;
    mutable MacroTable macros;
    mutable QWidget openEditor;
    QWidget newEditor;
    QStringList calls;
    // Borrowed pointers, kept to count registrations and compare identity. The logs are reached
    // through their tools, so they must not be used here after the tool is gone.
    QList<BuildLog *> logs;
};

// Carries out the disassemble action of file types.
struct DisassemblyHandler : FileTypeHandler
{
    // Filled in call order. The handler does no disassembling; the length of this list tells how
    // often the action was reached.
    QStringList files;
    bool onFileDisassemble(FileType *, const Path &file, ProjectElement *) override
    {
        files.append(file.toString());
        return true;
    }
};

// Answers one key and gives a null string for the rest. The key is the name
// webSearchAsksTheActiveEditor gives its tool, "Search.Web", followed by ".query", so the two have
// to change together.
struct QueryStrings : StringProvider
{
    QString string(const QString &key) const override
    {
        return key == QLatin1String("Search.Web.query") ? QStringLiteral("https://example.org/?q=%1") : QString();
    }
};

// Project P of a GCC solution in a temporary directory: main.c and, in
// folder F, bad.c (an error on line 3) and good.c.
struct ToolTree : GccTree
{
    // Removed with its contents when the tree is destroyed, so files that tools write below it,
    // such as obj/main_PP.c, need no clean-up in the tests.
    QTemporaryDir directory;
    ProjectElement *app = nullptr;
    ProjectElement *main = nullptr;
    ProjectElement *folder = nullptr;

    ToolTree()
    {
        setAll(solution, plainCompileSettings);
        app = executable(QStringLiteral("P"));
        set(app, QStringLiteral("project_directory"), directory.path());
        // This adds an element to the project, not a file on disk. The name is relative and
        // resolves against project_directory, set just before, which is why tools report
        // path("main.c"). Tests that run a compiler write the contents themselves.
        main = file(app, QStringLiteral("main.c"));
        folder = add(app, QStringLiteral("folder"), QStringLiteral("F"));
        file(folder, QStringLiteral("bad.c"));
        file(folder, QStringLiteral("good.c"));
    }

    QString path(const QString &name) const { return directory.filePath(name); }

    // The project's compiler is the given gcc.
    bool useCompiler(const QString &gcc)
    {
        const QString tools = path(QStringLiteral("tools"));
        // The link gives the compiler the plain name "gcc" inside the toolchain directory,
        // whatever the real program is called, gcc-12 for instance. Linking fails when the name is
        // taken, so a second call on the same tree answers false.
        if (!QDir().mkpath(tools) || !QFile::link(gcc, tools + QStringLiteral("/gcc")))
            return false;
        set(app, QStringLiteral("build_toolchain_directory"), tools);
        return true;
    }
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opening for writing truncates an existing file, and the directory must already exist. A
    // failed write returns -1 and a partial one a smaller count, so both compare unequal to the
    // size. The destructor closes the file on return, so the bytes are there for a tool started
    // next.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList actionNames(const QMenu &menu)
{
    QStringList names;
    // An action without an object name contributes an empty string rather than being skipped, so
    // an unexpected entry still shows up in the comparison.
    for (const QAction *action : menu.actions())
        names.append(action->objectName());
    return names;
}

// The first error located in the file.
const BuildLogEntry *findLocated(const BuildLogModel &model, const QString &fileName)
{
    for (const BuildLogEntry *entry : model.navigationList()) {
        // Matching the end of the location lets a bare name such as "bad.c" find the entry
        // whatever directory stands before it. The entry returned belongs to the model, so don't
        // hold it across another run, which clears the log.
        if (entry->location().url().endsWith(fileName) && entry->location().severity() == 4)
            return entry;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in "_data" supplies the rows for the
// slot of the same name without the ending. The build host, the file types and the string provider
// are global, so each test that needs one installs its own and takes it away again; no test relies
// on what an earlier one set.
class TestTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void internalToolsInTheirOrder()
    {
        QObject owner;
        // The tools are children of owner, so the list holds plain pointers that nobody here
        // deletes; they go when owner goes out of scope.
        const QList<Tool *> tools = createInternalTools(&owner);
        QStringList names;
        QStringList classes;
        for (const Tool *tool : tools) {
            names.append(tool->objectName());
            classes.append(QString::fromLatin1(tool->metaObject()->className()));
            // No target has been set yet, and these tools stay disabled until they get one that
            // applies.
            QVERIFY(!tool->isEnabled());
            QCOMPARE(tool->parent(), &owner);
        }
        // The positions matter further down: index 5 is the preprocessor, 6 show defines, 7 the
        // syntax checker and 8 the formatter. Inserting a tool before them means adjusting those
        // indexes.
        QCOMPARE(names, (QStringList{"Tool.Disassembler", "Tool.CodeEditor", "Tool.BinaryEditor", "Tool.ExternalEditor",
                                     "Tool.SystemWebBrowser", "Tool.Preprocessor", "Tool.ShowDefines",
                                     "Tool.SyntaxChecker", "Tool.CodeFormatter"}));
        // The class name comes from the meta-object, so a tool class lacking Q_OBJECT would report
        // its base class here. Read against the list above by position: "Tool.SystemWebBrowser",
        // the fifth, is a DefaultBrowserTool.
        QCOMPARE(classes, (QStringList{"DisassemblerTool", "CodeEditorTool", "BinaryEditorTool", "ExternalEditorTool",
                                       "DefaultBrowserTool", "PreprocessorTool", "ShowDefinesTool",
                                       "SyntaxCheckerTool", "CodeFormatterTool"}));
        // ShowDefinesTool derives from PreprocessorTool, so the cast succeeds for both entries and
        // showDefines() is what tells them apart.
        const auto *defines = qobject_cast<const PreprocessorTool *>(tools.at(6));
        QVERIFY(defines && defines->showDefines());
        QVERIFY(!qobject_cast<const PreprocessorTool *>(tools.at(5))->showDefines());
        // The two texts serve different places: the output name titles the log view, as in "raise
        // Syntax Checker", while the caption starts the log's messages, as in "Finished Checking
        // Syntax".
        const auto *checker = qobject_cast<const InternalBuildTool *>(tools.at(7));
        QCOMPARE(checker->outputName(), QStringLiteral("Syntax Checker"));
        QCOMPARE(checker->caption(), QStringLiteral("Checking Syntax"));
        const auto *formatter = qobject_cast<const InternalBuildTool *>(tools.at(8));
        QCOMPARE(formatter->outputName(), QStringLiteral("Code Formatter"));
        QCOMPARE(formatter->caption(), QStringLiteral("Formatting Code"));
    }

    void menuHoldsTheApplicableTools_data()
    {
        // A keyword rather than an element, because the tree exists only once the test function
        // runs; that function turns "file", "folder", "location", "web" or "none" into the real
        // target.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("externalEditor");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("C file") << "file" << false
                                << QStringList{"Tool.CodeEditor", "Tool.BinaryEditor", "Tool.Preprocessor",
                                               "Tool.ShowDefines", "Tool.SyntaxChecker", "Tool.CodeFormatter"};
        // The formatter takes files only, though the folder holds C files.
        QTest::newRow("folder") << "folder" << false << QStringList{"Tool.SyntaxChecker"};
        QTest::newRow("local file") << "location" << false
                                    << QStringList{"Tool.CodeEditor", "Tool.BinaryEditor", "Tool.SystemWebBrowser"};
        QTest::newRow("local file, external editor")
            << "location" << true
            << QStringList{"Tool.CodeEditor", "Tool.BinaryEditor", "Tool.ExternalEditor", "Tool.SystemWebBrowser"};
        QTest::newRow("web address") << "web" << false << QStringList{"Tool.SystemWebBrowser"};
        QTest::newRow("nothing") << "none" << false << QStringList{};
    }
    void menuHoldsTheApplicableTools()
    {
        QFETCH(QString, target);
        QFETCH(bool, externalEditor);
        QFETCH(QStringList, names);
        // The base constructor has already registered this object, so setting the flag afterwards
        // still works: the tools ask through the virtual function when the menu is filled.
        struct EditorHost : ToolHost
        {
            bool external = false;
            bool externalEditorSpecified() const override { return external; }
        } host;
        host.external = externalEditor;
        ToolTree tree;
        QObject owner;
        const QList<Tool *> tools = createInternalTools(&owner);
        QMenu menu;
        // Filling the menu must drop what was there before. This action has no object name, so if
        // it survived, the names would hold an extra empty string and even the "nothing" row would
        // fail.
        menu.addAction(QStringLiteral("stale entry"));
        if (target == QLatin1String("file"))
            toolsmenu::setToolsElement(tools, &menu, tree.main, QStringLiteral("Common"));
        else if (target == QLatin1String("folder"))
            toolsmenu::setToolsElement(tools, &menu, tree.folder, QStringLiteral("Common"));
        else if (target == QLatin1String("none"))
            toolsmenu::setToolsElement(tools, &menu, nullptr, QString());
        else {
            const QString path = tree.path(QStringLiteral("notes.txt"));
            QVERIFY(writeFile(path, "notes"));
            Bookmark location;
            location.setUrl(target == QLatin1String("web") ? QStringLiteral("https://example.org/") : path);
            toolsmenu::setToolsFile(tools, &menu, location);
        }
        // Compares the order as well as the choice: the applicable tools keep the relative order
        // in which createInternalTools lists them.
        QCOMPARE(actionNames(menu), names);
    }

    void syntaxCheckerLogsTheCompilersError()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("gcc-12"), QStringLiteral("gcc-12"));
        if (gcc.isEmpty())
            return;
        ToolHost host;
        ToolTree tree;
        QVERIFY(tree.useCompiler(gcc));
        // The undeclared name stands on the third line of the text, after "int f(void)" and "{",
        // which is the line the error's location is checked against below.
        QVERIFY(writeFile(tree.path(QStringLiteral("bad.c")), "int f(void)\n{\n    return missing;\n}\n"));
        QVERIFY(writeFile(tree.path(QStringLiteral("good.c")), "int g(void) { return 0; }\n"));
        // A borrowed pointer into the tree. The tree is destroyed before the host, which is fine
        // because the host's destructor only clears its registration.
        host.system = tree.system.get();

        QObject owner;
        SyntaxCheckerTool checker(&owner);
        QMenu menu;
        toolsmenu::setToolsElement({&checker}, &menu, tree.folder, QStringLiteral("Common"));
        QVERIFY(checker.isEnabled());
        // Triggering a disabled action does nothing, so the check before it keeps a wrong target
        // from looking like a silent run. The run is complete when trigger() returns, and the log
        // can be read at once.
        checker.trigger();

        QVERIFY(checker.log());
        QCOMPARE(host.calls, (QStringList{"connect Syntax Checker", "raise Syntax Checker", "show output"}));
        QCOMPARE(host.logs, QList<BuildLog *>{checker.log()});
        const BuildLogModel &model = *checker.log()->model();
        // One group entry for the run and one closing entry; the messages about the single files
        // are not at the top level.
        QCOMPARE(model.topLevel().size(), size_t(2));
        QCOMPARE(model.topLevel().front()->messageText(), QStringLiteral("Checking Syntax 'F' in configuration 'Common'"));
        // Both files count as done, bad.c too: a compiler error in one file does not stop the run
        // before the next.
        QCOMPARE(model.topLevel().front()->doneSteps(), 2);
        QCOMPARE(model.topLevel().back()->messageText(), QStringLiteral("Finished Checking Syntax"));
        const BuildLogEntry *error = findLocated(model, QStringLiteral("bad.c"));
        QVERIFY2(error, qPrintable(model.copyAllText()));
        QCOMPARE(error->location().line(), 3);
        QVERIFY(error->messageText().contains(QStringLiteral("missing")));
        // The name and the word are looked for separately, because the quotation marks gcc puts
        // around the name depend on the locale.
        QVERIFY(error->messageText().contains(QStringLiteral("undeclared")));
        QVERIFY(!findLocated(model, QStringLiteral("good.c")));
        // The build tools keep their target.
        QCOMPARE(checker.targetElement(), tree.folder);

        // A second run clears the log first and registers nothing again.
        checker.trigger();
        QCOMPARE(host.logs.size(), 1);
        // Had the first run's entries stayed, there would be four here.
        QCOMPARE(checker.log()->model()->topLevel().size(), size_t(2));
    }

    // The preprocessed file opens writable; an editor that loaded it before
    // it was written again loads it anew.
    void preprocessorShowsItsResult_data()
    {
        QTest::addColumn<bool>("showDefines");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("preprocessor") << false << QByteArray("int value = 42;");
        // The same source gives different results: the plain run replaces ANSWER and leaves "int
        // value = 42;", while this one reports the macro's definition.
        QTest::newRow("show defines") << true << QByteArray("#define ANSWER 42");
    }
    void preprocessorShowsItsResult()
    {
        QFETCH(bool, showDefines);
        QFETCH(QByteArray, expected);
        const QString gcc = testrequire::requireProgram(QStringLiteral("gcc-12"), QStringLiteral("gcc-12"));
        if (gcc.isEmpty())
            return;
        ToolHost host;
        host.openEditor.setObjectName(QStringLiteral("open"));
        host.giveEditors = true;
        ToolTree tree;
        QVERIFY(tree.useCompiler(gcc));
        QVERIFY(writeFile(tree.path(QStringLiteral("main.c")), "#define ANSWER 42\nint value = ANSWER;\n"));
        // The editor shows another file than the one the tool writes.
        host.loadedStamp = FileStamp::of(tree.path(QStringLiteral("main.c")));
        QObject owner;
        // Declared after owner, so it is destroyed first and takes itself off owner's list of
        // children. In the reverse order owner would delete the tool and the pointer would delete
        // it again.
        std::unique_ptr<PreprocessorTool> tool;
        if (showDefines)
            tool = std::make_unique<ShowDefinesTool>(&owner);
        else
            tool = std::make_unique<PreprocessorTool>(&owner, false);
        tool->setTarget(tree.main, QStringLiteral("Common"));
        QVERIFY(tool->isEnabled());
        tool->trigger();
        // The result goes into the obj directory below the project directory, with "_PP" put
        // between base name and extension: main.c becomes main_PP.c.
        const QString result = tree.path(QStringLiteral("obj/main_PP.c"));
        QCOMPARE(host.calls, (QStringList{"text " + result + " 1", "load open " + result}));
        QFile file(result);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only containment is checked, since gcc can surround the wanted line with line markers or
        // with its own predefined macros.
        QVERIFY2(file.readAll().contains(expected), expected.constData());
        // An editor that cannot say when it loaded is left alone.
        host.calls.clear();
        host.loadedStamp = FileStamp();
        tool->setTarget(tree.main, QStringLiteral("Common"));
        tool->trigger();
        QCOMPARE(host.calls, QStringList{"text " + result + " 1"});
    }

    void formatterFormatsInTheEditor()
    {
        ToolHost host;
        host.openEditor.setObjectName(QStringLiteral("open"));
        host.giveEditors = true;
        ToolTree tree;
        host.system = tree.system.get();
        QObject owner;
        CodeFormatterTool formatter(&owner);
        // This test doesn't write main.c to disk. The host hands out an editor for its path, and
        // the formatting is asked of that editor.
        formatter.setTarget(tree.main, QStringLiteral("Common"));
        QVERIFY(formatter.isEnabled());
        formatter.trigger();
        QCOMPARE(host.calls, (QStringList{"connect Code Formatter", "raise Code Formatter", "show output",
                                          "text " + tree.path(QStringLiteral("main.c")) + " 1", "format open"}));
        const BuildLogModel &model = *formatter.log()->model();
        // For a single file the first entry is the bare caption; a run over a folder adds the
        // folder and configuration, as in "Checking Syntax 'F' in configuration 'Common'".
        QCOMPARE(model.topLevel().front()->messageText(), QStringLiteral("Formatting Code"));
        QCOMPARE(model.topLevel().back()->messageText(), QStringLiteral("Finished Formatting Code"));
        QCOMPARE(model.topLevel().back()->doneSteps(), 1);
    }

    void largeRunAsksFirst()
    {
        ToolHost host;
        ToolTree tree;
        // The folder already holds bad.c and good.c, so 18 more make 20. The files exist only as
        // elements, which is enough because the command "true" reads nothing.
        for (int i = 0; i < 18; ++i)
            tree.file(tree.folder, QStringLiteral("more%1.c").arg(i));
        host.system = tree.system.get();
        QObject owner;
        ExternalTool tool(QPixmap(), QStringLiteral("Touching"), QStringLiteral("true"), QString(), QString(),
                          &owner, "Tool.Touch");
        tool.setTarget(tree.folder, QStringLiteral("Common")); // 20 files
        MessageBoxAnswerQueue::clear();
        // The answers are used up in this order: the first run is cancelled and the second
        // confirmed.
        MessageBoxAnswerQueue::push({int(StudioDialog::Cancel), int(StudioDialog::Ok)});
        tool.trigger();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Confirm tool execution"});
        // Cancelling has to leave no trace: no log is created or connected and no view is raised.
        QVERIFY(host.calls.isEmpty());
        QCOMPARE(tool.log(), nullptr);
        tool.trigger();
        // An empty queue proves that the second run asked again and took the Ok; the earlier
        // answer is not remembered.
        QVERIFY(MessageBoxAnswerQueue::isEmpty());
        QVERIFY(tool.log());
        QCOMPARE(tool.log()->model()->topLevel().front()->childCount(), 20);
        MessageBoxAnswerQueue::clear();
    }

    void internalToolRunsAndForgetsItsTarget()
    {
        ToolHost host;
        ToolTree tree;
        host.system = tree.system.get();
        QObject owner;
        CodeEditorTool editor(&owner);
        BinaryEditorTool binary(&owner);
        editor.setTarget(tree.main, QStringLiteral("Common"));
        QVERIFY(editor.isEnabled());
        editor.trigger();
        QCOMPARE(host.calls, QStringList{"text " + tree.path(QStringLiteral("main.c")) + " 0"});
        // After the run the element is dropped, which also disables the tool, so it needs a new
        // target before it can be triggered again.
        QCOMPARE(editor.targetElement(), nullptr);
        QVERIFY(!editor.isEnabled());

        // Excluded in the build configuration: nothing opens; a location
        // opens whatever the project says.
        tree.set(tree.main, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
        host.calls.clear();
        binary.setTarget(tree.main, QStringLiteral("Common"));
        binary.trigger();
        QVERIFY(host.calls.isEmpty());
        binary.setTargetFile(tree.path(QStringLiteral("main.c")));
        binary.trigger();
        QCOMPARE(host.calls, QStringList{"binary " + tree.path(QStringLiteral("main.c")) + " 0"});
        // A target given as a file location outlives the run, unlike the project element that the
        // code editor tool dropped above.
        QVERIFY(binary.isEnabled());

        // Without a target the Project window's current element is taken.
        host.calls.clear();
        // The file has to be back in the build first, or its exclusion would keep it from opening
        // and hide whether the current element was taken.
        tree.set(tree.main, QStringLiteral("build_exclude_from_build"), QStringLiteral("No"));
        host.current = tree.main;
        editor.setTarget(nullptr, QString());
        editor.execute(); // disabled without a target: only the slot reaches it
        QCOMPARE(host.calls, QStringList{"text " + tree.path(QStringLiteral("main.c")) + " 0"});
    }

    void disassemblerGoesThroughTheFileType()
    {
        ToolHost host;
        host.openEditor.setObjectName(QStringLiteral("open"));
        DisassemblyHandler handler;
        FileTypes types;
        types.registerExtension(QStringLiteral("elf"),
                                new FileType(QStringLiteral("ELF"), true, FileType::View | FileType::Disassemble,
                                             FileType::Disassemble, false, &handler, nullptr, 0, QString()));
        // Uses the same handler as "elf" but lists View alone. The tool being disabled for app.bin
        // thus comes from the type's actions, not from a missing handler.
        types.registerExtension(QStringLiteral("bin"), new FileType(QStringLiteral("Binary"), true, FileType::View,
                                                                    FileType::View, false, &handler, nullptr, 0,
                                                                    QString()));
        // The registry is a local object, so the global pointer is reset at the end of the test,
        // before types goes out of scope.
        FileTypes::setInstance(&types);
        QTemporaryDir directory;
        const QString elf = directory.filePath(QStringLiteral("app.elf"));
        const QString bin = directory.filePath(QStringLiteral("app.bin"));
        // The literal is split because a hex escape takes in every hex digit that follows, and "E"
        // is one. The four bytes are enough, as the handler only records the path.
        QVERIFY(writeFile(elf, "\x7f" "ELF"));
        QVERIFY(writeFile(bin, "data"));
        QObject owner;
        DisassemblerTool tool(&owner);
        tool.setTargetFile(bin);
        QVERIFY(!tool.isEnabled()); // no Disassemble action
        tool.setTargetFile(directory.filePath(QStringLiteral("missing.elf")));
        QVERIFY(!tool.isEnabled()); // no file
        tool.setTargetFile(elf);
        QVERIFY(tool.isEnabled());
        tool.trigger();
        QCOMPARE(handler.files, QStringList{elf});
        // An open editor of the file gets the focus instead.
        host.openPath = elf;
        tool.trigger();
        // Still one entry: the handler was not called for the second run. That run needed no new
        // target, as the file location was kept.
        QCOMPARE(handler.files.size(), 1);
        QCOMPARE(host.calls, QStringList{"focus open"});
        FileTypes::setInstance(nullptr);
    }

    void webSearchAsksTheActiveEditor()
    {
        ToolHost host;
        host.openEditor.setObjectName(QStringLiteral("edit"));
        QueryStrings strings;
        StringProvider::setInstance(&strings);
        QObject owner;
        WebSearchTool search(QPixmap(), &owner, "Search.Web");
        // The provider is gone before the tool is used, so this passes only if the tool takes its
        // query text during construction.
        StringProvider::setInstance(nullptr);
        QVERIFY(search.isEnabled());
        search.trigger(); // no active code editor: nothing
        QVERIFY(host.calls.isEmpty());
        host.active = true;
        search.trigger();
        // The tool hands over the address with its "%1" still in place; nothing has been filled in
        // by the time the host gets it.
        QCOMPARE(host.calls, QStringList{"query edit https://example.org/?q=%1"});
    }

    void externalToolShowsItsOutputFile()
    {
        ToolHost host;
        host.openEditor.setObjectName(QStringLiteral("open"));
        host.newEditor.setObjectName(QStringLiteral("new"));
        QTemporaryDir directory;
        const QString input = directory.filePath(QStringLiteral("notes.txt"));
        const QString output = directory.filePath(QStringLiteral("notes.out"));
        QVERIFY(writeFile(input, "text\n"));
        QObject owner;
        // For notes.txt the output pattern gives "notes.out", placed next to the input, and the
        // command becomes a cp from the one path to the other.
        ExternalTool tool(QPixmap(), QStringLiteral("Copying"), QStringLiteral("cp $(InputPath) $(OutputPath)"),
                          QString(), QStringLiteral("$(InputBaseName).out"), &owner, "Tool.Copy");
        // The action's text becomes the title of the log view, "connect Copy", while "Copying" is
        // the caption used in the messages.
        tool.setText(QStringLiteral("Copy"));
        tool.setTargetFile(input);
        QVERIFY(tool.isEnabled());
        tool.trigger();
        QVERIFY(QFile::exists(output));
        // No editor has the output open, so a new one is asked for, with a name template, and the
        // file is then loaded into it.
        QCOMPARE(host.calls, (QStringList{"connect Copy", "raise Copy", "show output", "new File%1.txt",
                                          "load new " + output}));
        QCOMPARE(tool.log()->model()->topLevel().front()->messageText(), "Copying " + input);
        // Open already: loaded into that editor again.
        host.calls.clear();
        host.openPath = output;
        tool.trigger();
        // "connect Copy" is missing this time because the log was registered by the first run; the
        // view is still raised for each run.
        QCOMPARE(host.calls, (QStringList{"raise Copy", "show output", "load open " + output}));
    }

    // A run over a folder processes the files whose whole name matches.
    void externalToolRunsOverMatchingFiles()
    {
        ToolHost host;
        ToolTree tree;
        // Contains ".c" but does not end in it, so it tells a match of the whole name against
        // "*.c" from a search within the name.
        tree.file(tree.folder, QStringLiteral("x.c.bak"));
        host.system = tree.system.get();
        QObject owner;
        ExternalTool tool(QPixmap(), QStringLiteral("Listing"), QStringLiteral("echo $(InputFileName)"),
                          QStringLiteral("*.c"), QString(), &owner, "Tool.List");
        tool.setText(QStringLiteral("List"));
        tool.setTarget(tree.folder, QStringLiteral("Common"));
        QVERIFY(tool.isEnabled());
        tool.trigger();
        const BuildLogModel &model = *tool.log()->model();
        QCOMPARE(model.topLevel().size(), size_t(2));
        const BuildLogEntry *group = model.topLevel().front().get();
        QCOMPARE(group->messageText(), QStringLiteral("Listing 'F' in configuration 'Common'"));
        QStringList files;
        for (const auto &child : group->children())
            files.append(child->messageText());
        QCOMPARE(files, (QStringList{"Listing bad.c", "Listing good.c"}));
        QCOMPARE(model.topLevel().back()->messageText(), QStringLiteral("Finished Listing"));
        // Only the two matching files are counted, although the folder holds three.
        QCOMPARE(model.topLevel().back()->doneSteps(), 2);
    }
};

// The class with Q_OBJECT is declared in this source file rather than in a header, so the
// generated moc code must be included after it, as the last line does.
TESSARY_GUI_TEST_MAIN(TestTools)
#include "tst_tools.moc"
