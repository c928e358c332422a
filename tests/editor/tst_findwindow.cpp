// The Find window: its controls per look-in choice, the options title, the
// parameters it gathers, and runs over a temporary tree (steps of 1000
// lines, breadth-first folders, a symbolic-link loop, exclude patterns,
// status texts, stop, refine, replace), with grep as the oracle of the
// matched lines.

#include "editor/companions/findcombobox.h"
#include "editor/companions/findresultswidget.h"
#include "editor/companions/findwindow.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "help/historymanager.h"
#include "framework/documents/spotlightinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/bookmark.h"
#include "support/gui/guihost.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/titlelabel.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The main window's side of a run: open editors, the active one, and the
// editors a replace run opens (recorded).
class RecordingHost : public WindowOnlyGuiHost
{
public:
    using WindowOnlyGuiHost::WindowOnlyGuiHost;

    // Stands in for opening a file in the main window: it loads the file into a new editor that is
    // never shown. The host keeps ownership and the caller gets a plain pointer, valid until
    // init() clears the list. If the file can't be read, the editor is still returned, without the
    // file's lines.
    QWidget *openTextFile(const QString &path, int, const QString &, const QPixmap &, QWidget *) override
    {
        opened.append(path);
        auto editor = std::make_unique<CodeEdit>();
        QFile file(path);
        // Splitting at line breaks keeps the empty piece after a final break, so "old text\n"
        // becomes two lines, the second one empty.
        if (file.open(QIODevice::ReadOnly))
            inspect(*editor).buffer().setLines(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')));
        editor->setPath(Path(path), false);
        // Growing the vector moves the unique pointers but not the editors, so pointers returned
        // earlier stay valid.
        replaced.push_back(std::move(editor));
        return replaced.back().get();
    }
    QList<Edit *> editors() const override { return openEditors; }
    Edit *activeEdit(bool) const override { return active; }
    QWidget *findEditor(const QString &path) const override
    {
        // Paths are compared as exact strings, and an editor that is not a CodeEdit is passed
        // over. Without a hit the result is null.
        for (Edit *edit : openEditors)
            if (auto *editor = dynamic_cast<CodeEdit *>(edit); editor && editor->path().toString() == path)
                return editor;
        return nullptr;
    }

    // Holds the paths in the order of opening, with a path listed again if it is opened twice.
    QStringList opened;
    std::vector<std::unique_ptr<CodeEdit>> replaced;
    // These editors belong to the test that lists them; the host neither deletes them nor notices
    // when they go.
    QList<Edit *> openEditors;
    Edit *active = nullptr;
};

// The editor's side: the open editor of a path, for the document reader.
class OpenEditorsHost : public EditorHost
{
public:
    // Keeps just a reference, so the recording host has to outlive this object.
    explicit OpenEditorsHost(const RecordingHost &windows) : m_windows(windows) {}
    CodeEdit *findEditor(const Path &path) override
    {
        // The cast passes a null result through, so a path without an open editor gives null here
        // too.
        return qobject_cast<CodeEdit *>(m_windows.findEditor(path.toString()));
    }

private:
    const RecordingHost &m_windows;
};

// A window of the IDE that answers the whole-IDE search.
class Searcher : public QObject, public SpotlightInterface
{
public:
    // The parent places the searcher in the object tree of the main window, which is where the
    // whole-IDE search has to find it.
    Searcher(QObject *parent, QList<Bookmark> records) : QObject(parent), m_records(std::move(records)) {}
    // The searched text is ignored and all records are handed over, so the expected counts follow
    // from the lists alone.
    void spotlightFind(const QString &, HistoryManager *results) override
    {
        for (Bookmark record : m_records)
            results->add(record);
    }

private:
    QList<Bookmark> m_records;
};

EnvironmentPropertyValue *setting(const char *key)
{
    return environmentSettings->setting(QString::fromLatin1(key));
}

// Boolean settings are written as the texts "Yes" and "No", the form in which the settings store
// them.
void setBoolean(const char *key, bool on)
{
    editortest::setSetting(key, on ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Creates missing parent folders, so a test can name nested files directly. A final line break is
// added, which gives the document one more, empty, line than the list has. A failed check marks
// the test as failed but returns from this helper only; the calling test goes on.
void writeFile(const QString &path, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

// Builds the parameters without touching the controls of a window. By default the search covers
// sub-folders and files of every type, without regard to case; the replacement stays empty until a
// replace test sets it.
FindParameters folderSearch(const QString &folder, const QString &text, quint32 flags = 0, bool recursive = true)
{
    FindParameters parameters;
    parameters.context = recursive ? FindParameters::FolderAndSubfolders : FindParameters::SingleFolder;
    parameters.findText = text;
    parameters.flags = flags;
    parameters.folder = folder;
    parameters.fileTypes = QStringLiteral("*");
    return parameters;
}

// "relative/path:line" (1-based) of every listed result.
QSet<QString> listedResults(FindWindow &window, const QString &root)
{
    QSet<QString> found;
    // The iterator visits file rows and result rows alike, and the cast keeps the results. Their
    // lines count from 0, hence the + 1 that makes them comparable with grep. As a set, the return
    // value ignores order and would merge two results on one line.
    for (QTreeWidgetItemIterator it(window.results()); *it; ++it)
        if (auto *item = dynamic_cast<TextFileResultItem *>(*it))
            found.insert(QDir(root).relativeFilePath(item->file().toString()) + QLatin1Char(':') +
                         QString::number(item->line() + 1));
    return found;
}

int depthBelow(const QString &root, const QString &path)
{
    // Counts the slashes of the relative path: "top.txt" is at depth 0, "d2/d21/d211/deepest.txt"
    // at depth 3.
    return int(QDir(root).relativeFilePath(path).count(QLatin1Char('/')));
}

} // namespace

class FindWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The temporary settings have to be in place before the first window is built, since
        // windows read their stored choices in the constructor and runs write options and
        // histories back.
        m_settings = std::make_unique<editortest::TemporarySettings>();
        setGuiHost(&m_host);
        setEditorHost(&m_editors);
    }
    void cleanupTestCase()
    {
        // The hosts are members of this object, so they are unregistered while they still exist.
        setGuiHost(nullptr);
        setEditorHost(nullptr);
    }
    void init()
    {
        // Runs and windows write these options back, so a value left by one test would change the
        // flags, the title or the visible controls in the next.
        for (const char *key : {"Find In Files/Match Case", "Find In Files/Match Whole Word", "Find In Files/Use RegExp",
                                "Find In Files/Search Dependencies", "Find In Files/Flat Output",
                                "Find In Files/Collapse Results", "Find Window/Show Options"})
            setBoolean(key, false);
        setting("Find In Files/Exclude File Types")->setStringList({});
        editortest::setSetting("Find Window/Context", QString());
        m_host.opened.clear();
        m_host.replaced.clear();
        // currentDocumentNeverNamesFiles() registers an editor from its own stack. These pointers
        // have to be dropped before another test looks at them, and
        // noActiveEditorCompletesWithoutMatches() depends on the null active editor.
        m_host.openEditors.clear();
        m_host.active = nullptr;
    }

    void enablingAndVisibilityPerLookIn_data()
    {
        // The context is the index of the look-in choice. A folder can be entered for 4 and 5
        // only; the whole-IDE search (6) offers no replacing, even when both texts are filled in.
        QTest::addColumn<int>("context");
        QTest::addColumn<bool>("folderBox");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("replace");
        QTest::newRow("current document") << 0 << false << false << true;
        QTest::newRow("open documents") << 1 << true << false << true;
        QTest::newRow("project") << 2 << true << false << true;
        QTest::newRow("solution") << 3 << true << false << true;
        QTest::newRow("single folder") << 4 << true << true << true;
        QTest::newRow("folder and sub-folders") << 5 << true << true << true;
        QTest::newRow("whole IDE") << 6 << false << false << false;
    }

    void enablingAndVisibilityPerLookIn()
    {
        QFETCH(int, context);
        // Set before the window is built, so that it opens with its options disclosed. Controls
        // inside a closed disclosure would report themselves as not visible in every row, as would
        // those of a window that was not shown.
        setBoolean("Find Window/Show Options", true);
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.show();
        window.setContext(context);
        // Emptied explicitly, so that the button states do not depend on the texts a new window
        // starts with.
        window.findCombo()->lineEdit()->clear();
        window.replaceCombo()->lineEdit()->clear();
        QVERIFY(!window.findButton()->isEnabled());
        QVERIFY(!window.replaceButton()->isEnabled());
        window.findCombo()->lineEdit()->setText(QStringLiteral("x"));
        QVERIFY(window.findButton()->isEnabled());
        // Replace also needs a replacement.
        QVERIFY(!window.replaceButton()->isEnabled());
        window.replaceCombo()->lineEdit()->setText(QStringLiteral("y"));
        QTEST(window.replaceButton()->isEnabled(), "replace");
        QTEST(window.folderBox()->isVisible(), "folderBox");
        QTEST(window.folderCombo()->isVisible(), "folder");
        QTEST(window.folderLabel()->isVisible(), "folder");
        QCOMPARE(window.findButton()->text(), QStringLiteral("Find"));
    }

    void optionsTitle_data()
    {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("fileTypes");
        QTest::addColumn<QString>("title");
        QTest::newRow("nothing") << false << "" << "Additional options";
        QTest::newRow("case only") << true << "" << "Additional options: match case";
        // Of a filter item only the patterns inside the parentheses reach the title, after the
        // match options. An empty part leaves no separator behind, as "case only" shows.
        QTest::newRow("filter item") << true << "C Files (*.c *.h)" << "Additional options: match case, *.c *.h";
        QTest::newRow("plain patterns") << false << "*.c;*.h" << "Additional options: *.c *.h";
    }

    void optionsTitle()
    {
        QFETCH(bool, matchCase);
        QFETCH(QString, fileTypes);
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.fileTypeCombo()->setEditText(fileTypes);
        // The setting changes behind the back of the window, so the title is rebuilt by an
        // explicit call.
        setBoolean("Find In Files/Match Case", matchCase);
        window.updateTitle();
        QTEST(window.optionsDisclosure()->label()->text(), "title");
        // While closed, the label sums up the options; once revealed, it labels the replace field
        // instead. Revealing also stores the open state, which init() had set to false.
        window.optionsDisclosure()->reveal();
        QCOMPARE(window.optionsDisclosure()->label()->text(), QStringLiteral("Replace with:"));
        QCOMPARE(setting("Find Window/Show Options")->booleanValue(), true);
    }

    void fileTypePatterns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("patterns");
        QTest::newRow("filter item") << "C Files (*.c *.h)" << "*.c *.h";
        QTest::newRow("semicolons") << "*.c;*.h" << "*.c *.h";
        // Semicolons, commas and blanks all separate patterns, and the empty pieces between
        // neighbouring separators are dropped: ", " and the two blanks each end up as a single
        // blank.
        QTest::newRow("commas and blanks") << "*.c, *.s  *.h" << "*.c *.s *.h";
        // With several pairs of parentheses the last one holds the patterns, so "(x)" counts as
        // part of the name.
        QTest::newRow("last parentheses") << "A (x) B (*.x)" << "*.x";
        QTest::newRow("empty") << "" << "";
    }

    void fileTypePatterns()
    {
        QFETCH(QString, text);
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.fileTypeCombo()->setEditText(text);
        QTEST(window.fileTypePatterns(), "patterns");
    }

    void fileTypeItems_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("item");
        // The part behind the bar lists bare extensions, each of which gets "*." in front. A lone
        // "*" is kept as it is, and a row without a bar yields an empty item.
        QTest::newRow("two extensions") << "C Files|c;h" << "C Files (*.c *.h)";
        QTest::newRow("all files") << "All Files|*" << "All Files (*)";
        QTest::newRow("no bar") << "C Files" << "";
    }

    void fileTypeItems()
    {
        QFETCH(QString, row);
        QTEST(FindWindow::fileTypeItem(row), "item");
    }

    void contextStoredOnlyByTheUser()
    {
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        // A context set by code changes the window but not the stored setting, which stays empty
        // as init() left it.
        window.setContext(3);
        QCOMPARE(setting("Find Window/Context")->propertyValue(), QString());
        window.lookInCombo()->setCurrentIndex(4);
        // Called by hand to play the user's choice, as setting the index alone is not one. The
        // choice is stored as its text, and the reopened window has to turn that text back into
        // index 4.
        window.contextChanged();
        QCOMPARE(setting("Find Window/Context")->propertyValue(), QStringLiteral("Single Folder Only"));
        FindWindow reopened(QStringLiteral("Find"), QIcon(), "FindWindow");
        QCOMPARE(reopened.lookInCombo()->currentIndex(), 4);
    }

    void parametersFromTheControls()
    {
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.setContext(5);
        window.findCombo()->setText(QStringLiteral("needle"));
        window.replaceCombo()->setText(QStringLiteral("pin"));
        // An empty folder entry is not passed on as empty: the parameters then name the solution
        // folder through its macro.
        window.folderCombo()->setFileName(QString());
        setBoolean("Find In Files/Match Case", true);
        setBoolean("Find In Files/Search Dependencies", true);
        const FindParameters parameters = window.findParameters();
        QCOMPARE(parameters.context, 5);
        QCOMPARE(parameters.findText, QStringLiteral("needle"));
        QCOMPARE(parameters.replaceText, QStringLiteral("pin"));
        // Compared as a whole, so the options that init() switched off must not appear in the
        // flags either.
        QCOMPARE(parameters.flags, quint32(FindParameters::MatchCase | FindParameters::Dependencies));
        QCOMPARE(parameters.folder, QStringLiteral("$(SolutionDir)"));
    }

    void fileReadInStepsOfThousandLines()
    {
        QTemporaryDir root;
        QStringList lines;
        // Every hundredth line matches, from 0 to 2400, which makes the 25 matches expected below.
        for (int index = 0; index < 2500; ++index)
            lines.append(index % 100 == 0 ? QStringLiteral("needle %1").arg(index) : QStringLiteral("hay"));
        // Without a final line break: the document has exactly 2500 lines
        // (a break at the end starts an empty last line, as in the editor).
        QFile file(root.filePath(QStringLiteral("big.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QLatin1Char('\n')).toUtf8());
        file.close();
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.search(folderSearch(root.path(), QStringLiteral("needle"), 0, false), false);
        // search() only starts the run; the steps follow from the event loop. Until QTRY_COMPARE
        // spins that loop nothing has been read, which is why the state is still 1 and the status
        // has no matches yet.
        QCOMPARE(window.runState(), 1);
        QCOMPARE(window.statusText(), QStringLiteral("Searching - no matches"));
        QTRY_COMPARE(window.runState(), 0);
        // 2500 lines give two full steps and a last one with the remaining 500.
        QCOMPARE(window.stepLineCounts(), (QList<int>{1000, 1000, 500}));
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - 25 matches in 1 file"));
    }

    void oneResultPerLine()
    {
        QTemporaryDir root;
        // The text occurs three times in the first line, yet a line is listed and counted once.
        writeFile(root.filePath(QStringLiteral("a.txt")), {QStringLiteral("x x x"), QStringLiteral("y")});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.search(folderSearch(root.path(), QStringLiteral("x")), false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - 1 match in 1 file"));
        QCOMPARE(window.results()->topLevelItem(0)->childCount(), 1);
    }

    void foldersBreadthFirst()
    {
        QTemporaryDir root;
        // Listed neither by level nor by name, and with branches of different depth, so that a
        // depth-first walk would read deep.txt before two.txt and break the expected order of
        // depths.
        for (const char *name : {"top.txt", "d1/one.txt", "d2/two.txt", "d1/d11/deep.txt", "d2/d21/deeper.txt",
                                 "d2/d21/d211/deepest.txt"})
            writeFile(root.filePath(QString::fromLatin1(name)), {QStringLiteral("needle")});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.search(folderSearch(root.path(), QStringLiteral("needle")), false);
        QTRY_COMPARE(window.runState(), 0);
        const QStringList read = window.filesRead();
        QCOMPARE(read.size(), 6);
        QList<int> depths;
        for (const QString &path : read)
            depths.append(depthBelow(root.path(), path));
        // Each level is read before the next one (any order within a level).
        QCOMPARE(depths, (QList<int>{0, 1, 1, 2, 2, 3}));
    }

    void singleFolderStaysOnTop()
    {
        QTemporaryDir root;
        writeFile(root.filePath(QStringLiteral("top.txt")), {QStringLiteral("needle")});
        writeFile(root.filePath(QStringLiteral("sub/below.txt")), {QStringLiteral("needle")});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        // The last argument of folderSearch() selects the single folder; the file in "sub" must
        // not even be read, which is stronger than not being listed.
        window.search(folderSearch(root.path(), QStringLiteral("needle"), 0, false), false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(window.filesRead().size(), 1);
    }

    void symlinkLoopEnds()
    {
        QTemporaryDir root;
        writeFile(root.filePath(QStringLiteral("a/file.txt")), {QStringLiteral("needle")});
        // "a/up" leads back to the root and "again" is a second way into "a". Followed blindly,
        // file.txt would be found as a/file.txt, again/file.txt, a/up/a/file.txt and so on without
        // end.
        QVERIFY(QFile::link(root.path(), root.filePath(QStringLiteral("a/up"))));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("a")), root.filePath(QStringLiteral("again"))));
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.search(folderSearch(root.path(), QStringLiteral("needle")), false);
        QTRY_COMPARE(window.runState(), 0);
        // The directory behind both links is entered once.
        QCOMPARE(window.filesRead().size(), 1);
        QCOMPARE(window.matchCount(), 1);
    }

    void excludePatternsOnWholePaths()
    {
        QTemporaryDir root;
        for (const char *name : {"keep.c", "drop.o", "build/keep.c", "src/keep.h"})
            writeFile(root.filePath(QString::fromLatin1(name)), {QStringLiteral("needle")});
        setting("Find In Files/Exclude File Types")->setStringList({QStringLiteral("*.o"), QStringLiteral("*/build/*")});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.search(folderSearch(root.path(), QStringLiteral("needle")), false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(listedResults(window, root.path()), (QSet<QString>{"keep.c:1", "src/keep.h:1"}));
        // A name-only pattern does not match a whole path.
        setting("Find In Files/Exclude File Types")->setStringList({QStringLiteral("keep.c")});
        // The same window is used again, so the run has to pick up the changed setting. The new
        // list replaces the old one, which brings drop.o and build/keep.c back: all four files are
        // listed.
        window.search(folderSearch(root.path(), QStringLiteral("needle")), false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(listedResults(window, root.path()).size(), 4);
    }

    void binaryFilesAreSearchedToo()
    {
        QTemporaryDir root;
        QFile file(root.filePath(QStringLiteral("data.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x00\x01\xff\xfe", 4) + "needle" + QByteArray("\x00\n\x7f", 3));
        file.close();
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.search(folderSearch(root.path(), QStringLiteral("needle")), false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(listedResults(window, root.path()), QSet<QString>{QStringLiteral("data.bin:1")});
    }

    void includePatternsByName()
    {
        QTemporaryDir root;
        for (const char *name : {"a.c", "b.h", "c.txt"})
            writeFile(root.filePath(QString::fromLatin1(name)), {QStringLiteral("needle")});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        FindParameters parameters = folderSearch(root.path(), QStringLiteral("needle"));
        // Several patterns are separated by blanks, and a file is taken if one of them fits its
        // name; c.txt fits neither.
        parameters.fileTypes = QStringLiteral("*.c *.h");
        window.search(parameters, false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(listedResults(window, root.path()), (QSet<QString>{"a.c:1", "b.h:1"}));
    }

    // Without a stored file type the entry starts empty and a run lists
    // every file; a stored one comes back.
    void emptyFileTypeSearchesEveryFile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("nothing stored") << "" << "Additional options" << QStringList{"a.c:1", "b.h:1", "c.txt:1"};
        QTest::newRow("stored patterns") << "*.txt" << "Additional options: *.txt" << QStringList{"c.txt:1"};
    }

    void emptyFileTypeSearchesEveryFile()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, found);
        // The window reads the stored file type when it is built, so the setting is written
        // before. It is emptied right after that, because init() does not reset it and later tests
        // expect an empty entry.
        editortest::setSetting("Find Window/File Type", stored);
        QTemporaryDir root;
        for (const char *name : {"a.c", "b.h", "c.txt"})
            writeFile(root.filePath(QString::fromLatin1(name)), {QStringLiteral("needle")});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        editortest::setSetting("Find Window/File Type", QString());
        QCOMPARE(window.fileTypeCombo()->currentText(), stored);
        QTEST(window.optionsDisclosure()->label()->text(), "title");
        FindParameters parameters = folderSearch(root.path(), QStringLiteral("needle"));
        // With no types in the parameters, the entry of the window still decides: for the stored
        // "*.txt" just c.txt is expected, for an empty entry all three files.
        parameters.fileTypes.clear();
        window.search(parameters, false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(listedResults(window, root.path()), QSet<QString>(found.begin(), found.end()));
    }

    void statusTexts()
    {
        QTemporaryDir root;
        // 12 matching lines in 3 files; 5 of them hold "red".
        writeFile(root.filePath(QStringLiteral("one.txt")),
                  {"match red", "match red", "match blue", "match blue"});
        writeFile(root.filePath(QStringLiteral("two.txt")),
                  {"match red", "match red", "match blue", "match blue"});
        writeFile(root.filePath(QStringLiteral("three.txt")),
                  {"match red", "match blue", "match blue", "match blue", "nothing"});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.search(folderSearch(root.path(), QStringLiteral("match")), false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - 12 matches in 3 files"));
        // Refining works on the finished list without a new run. "blue" leaves 2 + 2 + 3 = 7 rows
        // and hides the 5 red ones; the badge shows the first number, the status the second.
        window.refineBox()->lineEdit()->setText(QStringLiteral("blue"));
        QCOMPARE(window.refineBox()->lineEdit()->badgeText(), QStringLiteral("7 submatches"));
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - 12 matches in 3 files - 5 filtered out"));
        QCOMPARE(window.refineBox()->lineEdit()->hintText(), window.statusText());
        // When no row is left the badge says so in words. Clearing the field then removes the
        // badge and the filtered part of the status.
        window.refineBox()->lineEdit()->setText(QStringLiteral("green"));
        QCOMPARE(window.refineBox()->lineEdit()->badgeText(), QStringLiteral("No match"));
        window.refineBox()->lineEdit()->clear();
        QCOMPARE(window.refineBox()->lineEdit()->badgeText(), QString());
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - 12 matches in 3 files"));

        // A new run starts from zero: the 12 earlier matches may not add to the single line found
        // here.
        window.search(folderSearch(root.path(), QStringLiteral("nothing")), false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - 1 match in 1 file"));
    }

    void matchesPastTheListingLimitAreCounted()
    {
        QTemporaryDir root;
        writeFile(root.filePath(QStringLiteral("a.txt")), {"needle 1", "needle 2", "needle 3", "needle 4"});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        // The limit has to be set before the run, as it applies while results are listed. The
        // fourth match is still counted and shows up as "not listed".
        window.results()->setResultLimit(3);
        window.search(folderSearch(root.path(), QStringLiteral("needle")), false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(window.results()->topLevelItem(0)->childCount(), 3);
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - 4 matches in 1 file - 1 not listed"));
        // Refining hides listed rows only.
        window.refineBox()->lineEdit()->setText(QStringLiteral("2"));
        QCOMPARE(window.statusText(),
                 QStringLiteral("Search complete - 4 matches in 1 file - 2 filtered out - 1 not listed"));
    }

    void currentDocumentNeverNamesFiles()
    {
        CodeEdit editor;
        // The text is put straight into the buffer and nothing writes it to the path, so the
        // matches come from the open editor. Four of the five lines contain "a"; the third holds
        // it three times and counts once.
        inspect(editor).buffer().setLines({"a", "b a", "a a a", "c", "a"});
        editor.setPath(Path(QStringLiteral("/tmp/current-document.c")), false);
        m_host.openEditors = {&editor};
        m_host.active = &editor;
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        FindParameters parameters;
        parameters.context = FindParameters::CurrentDocument;
        parameters.findText = QStringLiteral("a");
        window.search(parameters, false);
        QTRY_COMPARE(window.runState(), 0);
        // The text ends after the count, where a folder search would go on with "in 1 file".
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - 4 matches"));
    }

    void noActiveEditorCompletesWithoutMatches()
    {
        // Without an active editor the run has nothing to read. It still has to come to a normal
        // end and show its empty message, not stay in the running state.
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        FindParameters parameters;
        parameters.context = FindParameters::CurrentDocument;
        parameters.findText = QStringLiteral("a");
        window.search(parameters, false);
        QTRY_COMPARE(window.runState(), 0);
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - no matches"));
        QCOMPARE(window.results()->emptyMessage(), QStringLiteral("No results"));
    }

    void stopShowsInterrupted()
    {
        QTemporaryDir root;
        QStringList lines(1500, QStringLiteral("hay"));
        lines[3] = QStringLiteral("needle");
        lines[7] = QStringLiteral("needle");
        lines[1400] = QStringLiteral("needle");
        writeFile(root.filePath(QStringLiteral("big.txt")), lines);
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        // Stopped right after its first step, before the next one can run.
        QString buttonAtStop;
        QString statusAtStop;
        // The slot runs inside the run, right after a step was read. The check for one step limits
        // the stop to that moment.
        connect(&window, &FindWindow::stepRead, &window, [&] {
            if (window.stepLineCounts().size() != 1)
                return;
            window.stopFind();
            buttonAtStop = window.findButton()->text();
            statusAtStop = window.statusText();
        });
        window.search(folderSearch(root.path(), QStringLiteral("needle"), 0, false), false);
        // A second start while running does nothing.
        window.search(folderSearch(root.path(), QStringLiteral("hay"), 0, false), false);
        QTRY_COMPARE(window.runState(), 0);
        // Values are collected in the slot and compared out here, because a failing QCOMPARE
        // returns from the function it stands in, which would be the lambda and not the test.
        QCOMPARE(buttonAtStop, QStringLiteral("Find"));
        QCOMPARE(statusAtStop, QStringLiteral("Interrupted - 2 matches in 1 file"));
        // The pending step ends the run, reads nothing more and lists what
        // was found so far.
        QTRY_COMPARE(window.results()->topLevelItemCount(), 1);
        // One full step and no second entry: the 501 or so remaining lines were not read.
        QCOMPARE(window.stepLineCounts(), QList<int>{FindWindow::linesPerStep});
        QCOMPARE(window.results()->topLevelItem(0)->childCount(), 2);
        QCOMPARE(window.statusText(), QStringLiteral("Interrupted - 2 matches in 1 file"));
    }

    void buttonsWhileRunning()
    {
        QTemporaryDir root;
        writeFile(root.filePath(QStringLiteral("a.txt")), {QStringLiteral("needle")});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.search(folderSearch(root.path(), QStringLiteral("needle")), false);
        // Checked before the event loop runs, so the search is certain to be still going. The find
        // button now stops the run and must stay enabled, while the searched text is locked; the
        // look-in choice remains open.
        QCOMPARE(window.findButton()->text(), QStringLiteral("Stop"));
        QVERIFY(window.findButton()->isEnabled());
        QVERIFY(!window.replaceButton()->isEnabled());
        QVERIFY(!window.findCombo()->isEnabled());
        QVERIFY(window.lookInCombo()->isEnabled());
        QTRY_COMPARE(window.runState(), 0);
        QVERIFY(window.findCombo()->isEnabled());
    }

    void runWritesOptionsAndHistories()
    {
        QTemporaryDir root;
        writeFile(root.filePath(QStringLiteral("a.txt")), {QStringLiteral("Needle")});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        // The flags and texts come from the parameters and not from the controls, and the run
        // itself writes them to the settings. init() had switched Match Case off, so the value
        // read below can only come from this run.
        window.search(folderSearch(root.path(), QStringLiteral("Needle"), FindParameters::MatchCase), false);
        QTRY_COMPARE(window.runState(), 0);
        QVERIFY(setting("Find In Files/Match Case")->booleanValue());
        // The latest entry stands first in each history.
        QCOMPARE(setting("Find In Files/Find History")->listValue(false).value(0), QStringLiteral("Needle"));
        QCOMPARE(setting("Find In Files/Folder History")->listValue(true).value(0), root.path());
    }

    void replaceChangesOnlyFilesWithMatches()
    {
        QTemporaryDir root;
        writeFile(root.filePath(QStringLiteral("one.txt")), {QStringLiteral("old text")});
        writeFile(root.filePath(QStringLiteral("two.txt")), {QStringLiteral("nothing here")});
        writeFile(root.filePath(QStringLiteral("sub/three.txt")), {QStringLiteral("x"), QStringLiteral("old old")});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        FindParameters parameters = folderSearch(root.path(), QStringLiteral("old"));
        parameters.replaceText = QStringLiteral("new");
        window.search(parameters, true);
        // A replace run has its own state, 2, and turns the replace button into the stop button,
        // where a plain search has state 1 and uses the find button.
        QCOMPARE(window.runState(), 2);
        QCOMPARE(window.replaceButton()->text(), QStringLiteral("Stop"));
        QTRY_COMPARE(window.runState(), 0);
        // Sorted before comparing, so the test does not depend on the order in which the files are
        // opened. two.txt has no match and must not appear at all.
        QStringList opened = m_host.opened;
        opened.sort();
        QCOMPARE(opened, (QStringList{root.filePath(QStringLiteral("one.txt")),
                                      root.filePath(QStringLiteral("sub/three.txt"))}));
        for (const auto &editor : m_host.replaced)
            QVERIFY2(!inspect(*editor).buffer().lineText(0).contains(QStringLiteral("old")) &&
                         !inspect(*editor).buffer().lineText(1).contains(QStringLiteral("old")),
                     qPrintable(editor->path().toString()));
    }

    void wholeIdeCountsListedRecords()
    {
        QWidget mainWindow;
        new Searcher(&mainWindow, {Bookmark(QStringLiteral("/src/b.c"), -1, -1, QStringLiteral("/src/b.c"), 1, 0, 0,
                                            QStringLiteral("Open Editors"), 0),
                                   Bookmark(QStringLiteral("/src/a.c"), -1, -1, QStringLiteral("/src/a.c"), 1, 0, 0,
                                            QStringLiteral("Open Editors"), 0)});
        // This searcher hangs one level deeper, so the window has to look through all descendants
        // of the main window and not just its direct children.
        auto *inner = new QObject(&mainWindow);
        new Searcher(inner, {Bookmark(QStringLiteral("https://example.invalid/a"), -1, -1, QStringLiteral("a page"),
                                      1, 0, 0, QStringLiteral("Bookmarks"), 0)});
        RecordingHost host(&mainWindow);
        setGuiHost(&host);
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        FindParameters parameters;
        parameters.context = FindWindow::WholeIDE;
        parameters.findText = QStringLiteral("a");
        window.search(parameters, false);
        // Put back before the first check: a failing QCOMPARE leaves the function, and the
        // registered host would then point to a destroyed local object.
        setGuiHost(&m_host);
        // No timer: the scope ends at once.
        QCOMPARE(window.runState(), 0);
        FindResultsWidget *results = window.results();
        QCOMPARE(results->topLevelItemCount(), 2);
        // Groups and rows come out sorted: "Bookmarks" is listed before "Open Editors" although it
        // was added last, and a.c before b.c although b.c was added first.
        QCOMPARE(results->topLevelItem(0)->text(0), QStringLiteral("Bookmarks"));
        QTreeWidgetItem *editors = results->topLevelItem(1);
        QCOMPARE(editors->childCount(), 2);
        QCOMPARE(editors->child(0)->text(0), QStringLiteral("/src/a.c"));
        QCOMPARE(window.statusText(), QStringLiteral("Search complete - 3 matches in 2 files"));
    }

    void matchesAsGrepFinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<QStringList>("grepFlags");
        // Each row pairs the flags of the window with the grep options of the same meaning: -F for
        // literal text, -E for expressions, -w for whole words and -i for any case. "a.b(" would
        // be an unfinished group as an expression, so it passes only if it is taken literally.
        QTest::newRow("literal with specials") << "a.b(" << quint32(FindParameters::MatchCase) << QStringList{"-F"};
        QTest::newRow("regexp") << "ba[rz]+q?" << quint32(FindParameters::RegularExpression | FindParameters::MatchCase)
                                << QStringList{"-E"};
        QTest::newRow("whole word") << "foo" << quint32(FindParameters::WholeWord | FindParameters::MatchCase)
                                    << QStringList{"-F", "-w"};
        QTest::newRow("any case") << "FOO" << quint32(0) << QStringList{"-F", "-i"};
        // Combines all three: the expression matches "foo", "Foo" and "FoO" as words of their own,
        // but not "fooo" or "foobar".
        QTest::newRow("regexp, whole word, any case")
            << "f[o]{2}" << quint32(FindParameters::RegularExpression | FindParameters::WholeWord)
            << QStringList{"-E", "-w", "-i"};
    }

    void matchesAsGrepFinds()
    {
        QFETCH(QString, text);
        QFETCH(quint32, flags);
        QFETCH(QStringList, grepFlags);
        const QString grep = testrequire::requireProgram("grep");
        // Without grep there is nothing to compare with, so the test ends here.
        if (grep.isEmpty())
            return;
        QTemporaryDir root;
        // The lines are chosen for near misses: "axb(y)" would match if the dot were a wildcard,
        // and "_foo", "foo_" and "FOO_BAR" are not whole words because the underscore belongs to a
        // word.
        writeFile(root.filePath(QStringLiteral("one.c")),
                  {"int foo = 1;", "foobar();", "a.b(x)", "axb(y)", "FOO_BAR", "Foo foo"});
        writeFile(root.filePath(QStringLiteral("sub/two.h")),
                  {"barzq", "bar", "ba", "_foo", "foo_", "x foo x", "baz a.b( c"});
        writeFile(root.filePath(QStringLiteral("sub/deeper/three.txt")),
                  {"nothing", "FoO", "fooo", "barrrz", "a.b(", ""});
        FindWindow window(QStringLiteral("Find"), QIcon(), "FindWindow");
        window.search(folderSearch(root.path(), text, flags), false);
        QTRY_COMPARE(window.runState(), 0);

        QProcess process;
        process.setWorkingDirectory(root.path());
        // -r, -n and -H give one row per matching line with its path and line number, such as
        // "./one.c:1:int foo = 1;". The -e in front keeps a text from being read as an option.
        process.start(grep, QStringList{QStringLiteral("-rnH")} + grepFlags + QStringList{QStringLiteral("-e"), text,
                                                                                         QStringLiteral(".")});
        QVERIFY(process.waitForFinished(10000));
        QSet<QString> expected;
        for (const QString &row : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                          Qt::SkipEmptyParts)) {
            // Only the first two fields are used, so a colon in the matched text does no harm; the
            // file names hold none. cleanPath() removes the leading "./", which turns the example
            // into "one.c:1", the form of listedResults().
            const QStringList parts = row.split(QLatin1Char(':'));
            expected.insert(QDir::cleanPath(parts.at(0)) + QLatin1Char(':') + parts.at(1));
        }
        // Two empty sets would be equal, so a grep call that finds nothing must not pass as
        // agreement.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(listedResults(window, root.path()), expected);
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    RecordingHost m_host;
    // Declared after m_host because it is built from a reference to it; members are destroyed in
    // reverse order, so the reference stays valid to the end.
    OpenEditorsHost m_editors{m_host};
};

TESSARY_GUI_TEST_MAIN(FindWindowTest)
#include "tst_findwindow.moc"
