// Untitled documents, text pasted into editors, exports to a text editor,
// the searches started from the current editor and the actions the file-type
// registry hands to the main window.

#include "editor/core/codeedit.h"
#include "framework/documents/concretefiletypes.h"
#include "mainwindow/studiowindow/studiodocuments.h"
#include "mainwindow/studiowindow/studiofiletypeactions.h"
#include "mainwindow/studiowindow/studiofindservices.h"
#include "mainwindow/studiowindow/studioservices.h"
#include "project/propertyclass.h"
#include "support/findparameters.h"
#include "support/gui/guihost.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/solutiontest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/solutiontreefixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

namespace {

// The find window as the searches see it: records what they ask.
class TestFindWindow : public QWidget, public FindWindowService
{
public:
    // Registering under the name "FindWindow" is how the searches reach this object, so a test has
    // to create one before it calls a search and keep it alive until its checks are done.
    TestFindWindow() { LaterObjects::instance().registerObject(QStringLiteral("FindWindow"), this); }
    void search(const FindParameters &parameters, bool replace) override
    {
        // The searches are kept as a list, so a test can prove that exactly one was asked for,
        // while replaced holds only the flag of the latest call.
        searches.append(parameters);
        replaced = replace;
    }
    // Clearing the text and setting the scope are what findInContext asks for when there is
    // nothing to search for. Counting the clears shows that it happened once.
    void clearFindText() override { ++clears; }
    void setScope(int context) override { scope = context; }

    QList<FindParameters> searches;
    bool replaced = false;
    int clears = 0;
    // No test passes -1 as a context (findInContext uses 0, 2 and 3), so a matching scope proves
    // that setScope was called.
    int scope = -1;
};

// Text and run calls go into one list, so a comparison checks their order too: the text has to be
// set before the dialog runs.
class TestFindFilesDialog : public QObject, public FindFilesDialogService
{
public:
    TestFindFilesDialog() { LaterObjects::instance().registerObject(QStringLiteral("FindFilesDialog"), this); }
    void setFindText(const QString &text) override { calls.append(QStringLiteral("text ") + text); }
    // Returns at once with no event loop of its own, so the test goes on without anyone closing a
    // dialog.
    int runFocused() override
    {
        calls.append(QStringLiteral("run"));
        return 0;
    }
    QStringList calls;
};

class TestPackageSystem : public QObject, public PackageInstallService
{
public:
    TestPackageSystem() { LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), this); }
    void installPackageFile(const QString &path, const QString &baseName, bool interactive) override
    {
        // The three arguments are joined with '|' so that one string comparison covers them all,
        // as in "<path>|board|asked" for an interactive install of board.pkg.
        installs.append(path + QLatin1Char('|') + baseName + QLatin1Char('|') + (interactive ? "asked" : "silent"));
    }
    QStringList installs;
};

// Binary editors made by the window while the object lives.
struct BinaryEditorFactory
{
    BinaryEditorFactory()
    {
        // The editor is made with an empty path, and its parent is null unless the given object is
        // a widget. The path a test later finds it by is therefore not set here.
        LaterObjects::instance().registerFactory(QStringLiteral("BinaryEdit"), [](QObject *parent) -> QObject * {
            return new TestBinaryEdit(Path(), qobject_cast<QWidget *>(parent));
        });
    }
    // The registry is shared by the whole process, so the factory has to go with this object.
    // Otherwise a later test would get binary editors it did not ask for.
    ~BinaryEditorFactory() { LaterObjects::instance().unregisterFactory(QStringLiteral("BinaryEdit")); }
};

// Gives a setting a value whether or not it is already defined. A minimal definition is adopted
// only for an unknown key, so a second call with the same key just changes the value and a
// data-driven test can call it for every row.
void addSetting(StudioSettings &settings, const QString &key, PropertyClass::Type type, const QString &value)
{
    if (!settings.settings->setting(key))
        settings.settings->adoptSetting(std::make_unique<PropertyClass>(key, type, QStringLiteral("Test"),
                                                                        QStringLiteral("Test"), QStringLiteral("T"),
                                                                        QStringLiteral("T."), QString(), 0),
                                        EnvironmentSettings::VersionStore);
    settings.set(key, value);
}

// Reads the lines from the editor's buffer one by one, so the tests compare line contents and do
// not depend on which line break the pasted text used.
QStringList editorLines(CodeEdit *editor)
{
    QStringList lines;
    for (int i = 0; i < editor->numberOfLines(); ++i)
        lines.append(inspect(editor).buffer().lineText(i));
    return lines;
}

// Loads by recording the path; the first load asks the file-type action
// for the same file again, as a second request during a running load.
class ReenteringProjectWindow : public TestProjectWindow
{
public:
    bool loadSolution(ProjectSystem *, const QString &path, ProjectLoadProgressInterface *, bool) override
    {
        // The path is recorded before the nested request, which makes the size 1 only in the first
        // load. If a nested load did get through, it would show as a second entry and would not
        // start a third request.
        loads.append(path);
        if (actions && loads.size() == 1)
            nestedAnswer = actions->onFileLoad(type, Path(path), nullptr);
        return true;
    }
    QStringList loads;
    // Both pointers are set by the test before it loads anything, and neither object is owned
    // here. With actions left null a load only records its path.
    StudioFileTypeActions *actions = nullptr;
    FileType *type = nullptr;
    bool nestedAnswer = false;
};

// Records the windows it is asked to focus.
class FocusRecordingWindow : public TestStudioWindow
{
public:
    void focusWindow(QWidget *widget) override
    {
        // The call is recorded and then passed on to the base class, so the window still does its
        // normal focusing while the test looks on.
        focused.append(widget);
        TestStudioWindow::focusWindow(widget);
    }
    QList<QWidget *> focused;
};

// A product layer's window: it makes disassembly editors and records what
// it was given.
class DisassemblingWindow : public TestStudioWindow
{
public:
    CodeEdit *createDisassemblyEditor(FileType *type, const Path &path, ProjectElement *element) override
    {
        // The request is recorded before the editor is made. The 2 given to the editor is the
        // value the test later reads back from kind(), which shows that the window's newest editor
        // is this one.
        asked.append({type, path.toString(), element});
        return new CodeEdit(nullptr, nullptr, {}, 2, false);
    }
    // The pointers are kept only to be compared by address with the test's local objects, so a
    // request must not be used after those have gone.
    struct Request
    {
        FileType *type;
        QString path;
        ProjectElement *element;
    };
    QList<Request> asked;
};

// The member order matters: the settings are built before the window and destroyed after it, and
// documents is looked up from the finished window, so it has to come last. It is a plain pointer
// that the fixture does not delete.
struct Fixture
{
    StudioSettings settings;
    FocusRecordingWindow window;
    StudioDocuments *documents = StudioDocuments::of(&window);
};

} // namespace

// Each test builds its own window, so editors do not carry over, but the untitled counters belong
// to the process and go on from test to test. Qt Test runs the slots in the order they are
// declared, which is why untitledNames has to stay first and why later tests check only the "File"
// prefix of such names.
class TestDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: the untitled counters start at 1 in this process.
    void untitledNames()
    {
        Fixture fixture;
        QVERIFY(fixture.documents);
        // Without a binary editor nothing is made and no counter moves.
        QVERIFY(!fixture.documents->newBinaryEditor());
        fixture.documents->newBlankFile();
        QCOMPARE(fixture.window.codeEditors().last()->path().toString(), QStringLiteral("File1.txt"));
        {
            // The factory lives only in this block, so a binary editor can be made here and not
            // before or after it.
            BinaryEditorFactory factory;
            Edit *binary = fixture.documents->newBinaryEditor();
            QVERIFY(binary);
            QCOMPARE(dynamic_cast<QWidget *>(binary)->windowIconText(), QStringLiteral("Binary1.bin"));
            QVERIFY(fixture.window.editors().contains(binary));
        }
        // Text and binary documents count separately: Binary1 was made in between, yet the next
        // text file is File2 and not File3.
        fixture.documents->newBlankFile();
        QCOMPARE(fixture.window.codeEditors().last()->path().toString(), QStringLiteral("File2.txt"));
        // The number replaces %1 and comes from the same counter as the blank files. After File1
        // and File2 the report is therefore number 3, although it is the first with its name.
        CodeEdit *report = fixture.window.newTextEditor(QStringLiteral("Report%1.txt"));
        QCOMPARE(report->path().toString(), QStringLiteral("Report3.txt"));
        QVERIFY(!report->hasFileName() || !QFileInfo::exists(report->path().toString()));
    }

    void pasteText()
    {
        Fixture fixture;
        fixture.documents->newBlankFile();
        CodeEdit *editor = fixture.window.codeEditors().last();
        // A CR LF pair and a lone CR each count as one line break, so the text gives three lines
        // with no empty one between "one" and "two".
        fixture.documents->pasteText(QStringLiteral("one\r\ntwo\rthree"));
        QCOMPARE(editorLines(editor), (QStringList{"one", "two", "three"}));
        // One undoable edit.
        QVERIFY(editor->canUndo());
        // Pasting goes through the editor's read-only state: the second paste has to leave the
        // three lines as they were.
        editor->setReadOnly(Edit::NeverEditable, true);
        fixture.documents->pasteText(QStringLiteral("more"));
        QCOMPARE(editorLines(editor), (QStringList{"one", "two", "three"}));
    }

    void pasteNewDocument()
    {
        Fixture fixture;
        QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
        const int before = fixture.window.codeEditors().size();
        fixture.documents->pasteNewDocument();
        QCOMPARE(fixture.window.codeEditors().size(), before + 1);
        CodeEdit *editor = fixture.window.codeEditors().last();
        // Only the prefix is checked, because the number depends on how many untitled documents
        // the earlier tests have made.
        QVERIFY(editor->path().toString().startsWith(QStringLiteral("File")));
        QCOMPARE(editorLines(editor), (QStringList{"x", "y"}));
        // The caret ends at the start of the new document and not behind the pasted text.
        QCOMPARE(inspect(editor).caret().position().line, 0);
        QCOMPARE(inspect(editor).caret().position().column, 0);
    }

    void findInFiles()
    {
        Fixture fixture;
        TestFindFilesDialog dialog;
        fixture.documents->newBlankFile();
        CodeEdit *editor = fixture.window.codeEditors().last();
        fixture.documents->findInFiles();
        // With an empty editor there is no word to offer, so the dialog is run without its text
        // being set.
        QCOMPARE(dialog.calls, QStringList{"run"});
        editor->insertText(QStringLiteral("led_init();"));
        // Column 2 lies inside "led_init". The underscore belongs to the word and the parenthesis
        // ends it, so the text offered is "led_init" without "();".
        editor->setCaretPosition({0, 2});
        dialog.calls.clear();
        fixture.documents->findInFiles();
        QCOMPARE(dialog.calls, (QStringList{"text led_init", "run"}));
    }

    void exportWithoutSolution()
    {
        Fixture fixture;
        // A fixed clock makes the file name predictable. The time 14:07 is written as "14h07",
        // which avoids the colon that Windows does not allow in file names.
        fixture.documents->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
        CodeEdit *editor = fixture.documents->exportToTextEditor(QStringLiteral("Terminal"), {"a", "b"});
        QVERIFY(editor);
        QCOMPARE(editor->path().toString(), QStringLiteral("Terminal - 05-Mar-24 at 14h07.txt"));
        QCOMPARE(editorLines(editor), (QStringList{"a", "b"}));
        // The exported text exists only in the editor so far, so it has to count as modified.
        QVERIFY(editor->isModified());
        // Through the GUI host, as the terminal window exports.
        const int before = fixture.window.codeEditors().size();
        // The global GUI host has to lead to this fixture's window, which the editor count shows.
        guiHost()->exportToTextEditor(QStringLiteral("Graph"), {"x"});
        QCOMPARE(fixture.window.codeEditors().size(), before + 1);
        QVERIFY(fixture.window.codeEditors().last()->path().toString().startsWith(QStringLiteral("Graph - ")));
    }

    void exportWithSolution()
    {
        Fixture fixture;
        QTemporaryDir directory;
        BasicSolutionTree<TestProjectSystem> tree(directory.filePath(QStringLiteral("s.kwp")));
        fixture.window.useProjectSystem(&tree.system);
        fixture.documents->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
        CodeEdit *editor = fixture.documents->exportToTextEditor(QString(), {"a"});
        // The closing slash makes sure the file lies inside the directory and not in a neighbour
        // whose name merely begins the same way.
        const QString expected = QFileInfo(directory.path()).absoluteFilePath() + QStringLiteral("/");
        QVERIFY2(editor->path().toString().startsWith(expected), qPrintable(editor->path().toString()));
        QVERIFY(editor->path().toString().endsWith(QStringLiteral("05-Mar-24 at 14h07.txt")));
        // A real location: saving writes there without asking.
        QVERIFY(editor->hasFileName());
        // The tree is declared after the fixture and so is destroyed before it. The window has to
        // let go of the project system here, or it would be left with a pointer to a destroyed
        // object.
        fixture.window.useProjectSystem(nullptr);
    }

    void tagExpression_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("matches");
        const QStringList plain{"TODO", "FIXME"};
        QTest::newRow("line comment") << plain << "// TODO: x" << true;
        QTest::newRow("block comment") << plain << "/*FIXME*/" << true;
        QTest::newRow("longer word") << plain << "//TODOS" << false;
        QTest::newRow("hash comment") << plain << "# TODO" << false;
        QTest::newRow("C++") << QStringList{"C++"} << "// C++11 only" << true;
        QTest::newRow("C++ as a pattern") << QStringList{"C++"} << "// CCC11" << false;
        // Put into the pattern unescaped, this parenthesis would open a group that is never
        // closed, and the expression would be invalid.
        QTest::newRow("open parenthesis") << QStringList{"TODO("} << "/* TODO(fix) */" << true;
    }

    void tagExpression()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, line);
        QFETCH(bool, matches);
        const QRegularExpression expression(StudioDocuments::tagExpression(tags));
        // An invalid expression simply matches nothing, so without this check the rows that expect
        // no match would pass for the wrong reason.
        QVERIFY(expression.isValid());
        QCOMPARE(expression.match(line).hasMatch(), matches);
    }

    void tagExpressionText()
    {
        QCOMPARE(StudioDocuments::tagExpression({"TODO", "FIXME"}), QStringLiteral("(//|/\\*)\\s*\\b(TODO|FIXME)\\b"));
        // An empty tag list still gives a complete expression, with an empty group where the tags
        // would be.
        QCOMPARE(StudioDocuments::tagExpression({}), QStringLiteral("(//|/\\*)\\s*\\b()\\b"));
    }

    void tagSearch()
    {
        Fixture fixture;
        // The tags are stored as one string separated by semicolons, and they come back in the
        // same order as the alternatives of the expression.
        addSetting(fixture.settings, QStringLiteral("Text Editor/FIXME Tags"), PropertyClass::StringList,
                   QStringLiteral("TODO;FIXME"));
        addSetting(fixture.settings, QStringLiteral("Find In Files/Search Dependencies"), PropertyClass::Boolean,
                   QStringLiteral("Yes"));
        TestFindWindow find;
        fixture.documents->findFixmeTags();
        // The size is checked first because a failed QCOMPARE leaves the function, so first() is
        // never called on an empty list.
        QCOMPARE(find.searches.size(), 1);
        const FindParameters &search = find.searches.first();
        QCOMPARE(search.findText, QStringLiteral("(//|/\\*)\\s*\\b(TODO|FIXME)\\b"));
        QCOMPARE(search.context, qint32(FindParameters::EntireSolution));
        QCOMPARE(search.flags, quint32(FindParameters::RegularExpression | FindParameters::MatchCase
                                       | FindParameters::Dependencies));
        QVERIFY(!find.replaced);
    }

    void findInContext_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("dependencies");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("found");
        QTest::addColumn<quint32>("flags");
        const quint32 word = FindParameters::WholeWord | FindParameters::MatchCase;
        // The caret is set to column 2, inside "alpha", so the whole word is taken and searched
        // for as a whole word.
        QTest::newRow("word at the caret") << "alpha beta" << false << false << 2 << "alpha" << word;
        // The selection covers columns 0 to 2, which is "alp". Being only part of a word, it is
        // searched for without WholeWord, which would miss it inside "alpha".
        QTest::newRow("selection") << "alpha beta" << true << false << 3 << "alp" << quint32(FindParameters::MatchCase);
        QTest::newRow("dependencies") << "alpha beta" << false << true << 0 << "alpha"
                                      << (word | FindParameters::Dependencies);
        // An empty found text marks the row where no search may start. Its flags are never
        // compared, because the test returns before that.
        QTest::newRow("empty") << "" << false << false << 3 << "" << quint32(0);
    }

    void findInContext()
    {
        QFETCH(QString, text);
        QFETCH(bool, select);
        QFETCH(bool, dependencies);
        QFETCH(int, context);
        QFETCH(QString, found);
        QFETCH(quint32, flags);
        Fixture fixture;
        // The value is written for "No" as well as for "Yes", so a row does not depend on what the
        // setting held before it.
        addSetting(fixture.settings, QStringLiteral("Find In Files/Search Dependencies"), PropertyClass::Boolean,
                   dependencies ? QStringLiteral("Yes") : QStringLiteral("No"));
        TestFindWindow find;
        fixture.documents->newBlankFile();
        CodeEdit *editor = fixture.window.codeEditors().last();
        editor->insertText(text);
        editor->setCaretPosition({0, 2});
        if (select)
            editor->setSelection({{0, 0}, {0, 3}}, true);
        // The editor made last is the one the search takes its text from.
        QCOMPARE(fixture.documents->searchTarget(), editor);
        fixture.documents->findInContext(context);
        if (found.isEmpty()) {
            QVERIFY(find.searches.isEmpty());
            QCOMPARE(find.clears, 1);
            QCOMPARE(find.scope, context);
            // With nothing to search for, the user is taken to the find window instead, which has
            // been cleared and set to the requested context.
            QCOMPARE(fixture.window.focused.last(), &find);
            // The checks below expect one search and would fail for this row.
            return;
        }
        QCOMPARE(find.searches.size(), 1);
        QCOMPARE(find.searches.first().findText, found);
        QCOMPARE(find.searches.first().flags, flags);
        QCOMPARE(find.searches.first().context, qint32(context));
    }

    void fileTypeActions()
    {
        Fixture fixture;
        QTemporaryDir directory;
        const Path package = writeTestFile(directory, QStringLiteral("board.pkg"), "package");
        const Path data = writeTestFile(directory, QStringLiteral("data.bin"), "\x01\x02");
        const Path text = writeTestFile(directory, QStringLiteral("notes.txt"), "notes\n");
        // The actions object is a child of the window, so it is found by its type and needs no
        // accessor.
        auto *actions = fixture.window.findChild<StudioFileTypeActions *>();
        QVERIFY(actions);
        // The registry's types hand their actions to it.
        FileType *registered = fixture.window.fileTypes().fileType(text, true);
        // The registry may have no type for this file. If it has one, that type has to use this
        // window's actions object and not another.
        QVERIFY(!registered || registered->handler() == actions);

        TestPackageSystem packages;
        PackageFileType packageType(actions);
        QVERIFY(actions->onFileView(&packageType, package, nullptr));
        // Viewing a package installs it interactively, and the base name is passed without its
        // extension: board.pkg gives "board".
        QCOMPARE(packages.installs, QStringList{package.toString() + QStringLiteral("|board|asked")});
        // Editing a package file opens it as text, installing nothing.
        QVERIFY(actions->onFileEdit(&packageType, package, nullptr));
        // The count is still the 1 from viewing, so editing added no install.
        QCOMPARE(packages.installs.size(), 1);

        BinaryEditorFactory factory;
        // This type and the text type below differ only in their name and second argument, yet
        // viewing opens a binary editor for one and a code editor for the other.
        FileType binaryType(QStringLiteral("Data"), true, 1, 1, false, actions, nullptr, 0, QString());
        QVERIFY(actions->onFileView(&binaryType, data, nullptr));
        // The factory makes the editor with an empty path, so finding it by the data file shows
        // that it was given its path afterwards. The cast shows that it came from the factory.
        QVERIFY(dynamic_cast<TestBinaryEdit *>(fixture.window.findEditor(data)));
        FileType textType(QStringLiteral("Text"), false, 1, 1, false, actions, nullptr, 0, QString());
        QVERIFY(actions->onFileView(&textType, text, nullptr));
        QVERIFY(fixture.window.findCodeEdit(text, 0));

        // Loading is for solution files only (solutionLoadsOnce).
        QVERIFY(!actions->onFileLoad(&textType, text, nullptr));
        // Run, compile and build report exactly whether an element was given.
        ProjectElement element(nullptr, nullptr, QStringLiteral("project"));
        // The same type and file are used with and without an element, so the element alone
        // decides the answer.
        QVERIFY(actions->onFileRun(&textType, text, &element));
        QVERIFY(actions->onFileCompile(&textType, text, &element));
        QVERIFY(actions->onFileBuild(&textType, text, &element));
        QVERIFY(!actions->onFileRun(&textType, text, nullptr));
        QVERIFY(!actions->onFileCompile(&textType, text, nullptr));
        QVERIFY(!actions->onFileBuild(&textType, text, nullptr));
        QVERIFY(!actions->onFileDisassemble(&textType, text, nullptr));
    }

    // Disassembly editors come from the product layer's window and become
    // the window's editors; the base window makes none.
    void disassemblyEditorFromTheProductLayer()
    {
        // The shared fixture has a different window class, so the parts are built here, again with
        // the settings before the window.
        StudioSettings settings;
        DisassemblingWindow window;
        auto *actions = window.findChild<StudioFileTypeActions *>();
        QVERIFY(actions);
        FileType objectType(QStringLiteral("Object"), true, 1, 1, false, actions, nullptr, 0, QString());
        ProjectElement element(nullptr, nullptr, QStringLiteral("file"));
        const Path object(QStringLiteral("/w/app.elf"));
        const int before = window.codeEditors().size();
        QVERIFY(actions->onFileDisassemble(&objectType, object, &element));
        QCOMPARE(window.asked.size(), 1);
        // Type and element are compared by address: the window has to receive the caller's own
        // objects.
        QCOMPARE(window.asked.first().type, &objectType);
        QCOMPARE(window.asked.first().path, object.toString());
        QCOMPARE(window.asked.first().element, &element);
        // The actions object has to add the returned editor to the window's editors, since
        // createDisassemblyEditor only makes it.
        QCOMPARE(window.codeEditors().size(), before + 1);
        QCOMPARE(window.codeEditors().last()->kind(), 2);
    }

    void solutionLoadsOnce()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        // The file has to exist on disk for the request, but its content stays minimal because the
        // project window here only records the path and reads nothing.
        QVERIFY(writeSolutionFile(path, "<solution Name=\"App\"/>\n"));
        SolutionWindow fixture;
        ReenteringProjectWindow projects;
        // The file type needs the actions object, and the project window needs both for its nested
        // request, so they are linked in this order before the load starts.
        projects.actions = fixture.window.findChild<StudioFileTypeActions *>();
        ProjectFileType type(projects.actions);
        projects.type = &type;
        // No answers are prepared, so the load has to get through without asking anything.
        DialogAnswers none({});
        QVERIFY(projects.actions->onFileLoad(&type, Path(path), nullptr));
        // The nested request named the same file. Had it loaded as well, the path would be listed
        // twice.
        QCOMPARE(projects.loads, QStringList{path});
        // The request during the load was handled, and loaded nothing.
        QVERIFY(projects.nestedAnswer);
        QCOMPARE(none.unexpected, 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
