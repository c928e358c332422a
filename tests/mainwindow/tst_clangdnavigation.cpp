// The main window's requests against the real clangd-16, on a small C
// fixture (data/clangdnavigation): go to the declaration of a function
// declared in a header, switch between a source and its header both ways,
// and rename a global used in three files (seven occurrences, counted in
// a.c's comment).

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "languageserver/server.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "tests/codeeditinspector.h"
#include "tests/mainwindow/clangdfixture.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/testrequire.h"
#include "widgets/controls/studiostatusbar.h"

#include <QDir>

namespace {

using clangdfixture::diagnosed;

// Drives a window and a running clangd over a private copy of the fixture files. Each test makes
// its own ClangdWindow, so edits, open editors and log settings do not carry over to the next. A
// test first opens files, which gives their editors a language server, then sends a request
// through client() and lets the event loop run until the result shows in an editor, the status bar
// or the log. Requests are not answered on return, so whatever depends on an answer has to be
// polled for with a timeout.
struct ClangdWindow
{
    explicit ClangdWindow(const QString &clangd, const QString &logOption = QStringLiteral("--log=error"))
    {
        macros.setSystemMacro(QStringLiteral("CLANGD"), clangd);
        settings.set(QStringLiteral("Text Editor/Show Diagnostics"), QStringLiteral("Yes"));
        // The list is replaced, not extended, so logOption is the one additional option set here.
        // Without such a setting the step is passed over.
        if (EnvironmentPropertyValue *options = settings.settings->setting(
                QStringLiteral("Environment/Language Server/Additional clangd Options")))
            options->setStringList({logOption});
        // The tests work on copies in the temporary folder, so a rename cannot alter the fixture
        // itself.
        const QDir fixture(QStringLiteral(TESSARY_TEST_DATA "/clangdnavigation"));
        for (const QString &name : fixture.entryList(QDir::Files))
            QFile::copy(fixture.filePath(name), folder.filePath(name));
        window.show();
    }

    Path file(const QString &name) const { return Path(folder.filePath(name)); }
    StudioLanguageClient &client() { return *studioLanguageClient(&window); }
    // Null while the file has no editor, and also when its editor is not a CodeEdit. The tests
    // poll this to see an editor appear or go away.
    CodeEdit *editorOf(const QString &name) { return dynamic_cast<CodeEdit *>(window.findEditor(file(name))); }
    // Opens the files and waits until clangd has read each.
    bool open(const QStringList &names)
    {
        // All files are opened before the wait begins, so the 60 seconds are shared by the whole
        // list rather than granted to each file.
        QList<CodeEdit *> opened;
        for (const QString &name : names) {
            CodeEdit *editor = window.openTextFile(file(name), 0);
            if (!editor || !editor->server)
                return false;
            opened.append(editor);
        }
        const bool ready = QTest::qWaitFor(
            [&opened] { return std::all_of(opened.begin(), opened.end(), [](CodeEdit *e) { return diagnosed(e); }); },
            60000);
        return ready;
    }

    StudioSettings settings;
    MacroTable macros;
    QTemporaryDir folder;
    // Declared last, so it is built after the macro table it points to and destroyed before the
    // table, the folder and the settings.
    TestStudioWindow window{&macros};
};

QString clangdProgram()
{
    return testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
}

} // namespace

class TestClangdNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declarationInAHeader()
    {
        const QString clangd = clangdProgram();
        if (clangd.isEmpty())
            return;
        ClangdWindow f(clangd);
        // Only c.c is opened, so an editor for a.h can come only from the request. Eleven
        // characters precede "scale" in its line, so column 12 lies within the name whether
        // columns count from zero or one.
        QVERIFY(f.open({QStringLiteral("c.c")}));
        // "scale" in "    return scale(2);" of c.c.
        f.client().goToDeclaration(CodeEditBufferPosition(7, 12), f.file(QStringLiteral("c.c")));
        QTRY_VERIFY_WITH_TIMEOUT(f.editorOf(QStringLiteral("a.h")), 30000);
        CodeEdit *header = f.editorOf(QStringLiteral("a.h"));
        // The caret is compared without waiting: it has to be in place by the time the header's
        // editor can be found.
        QCOMPARE(inspect(header).caret().position().line, 3);
        QCOMPARE(inspect(header).caret().position().column, 4);
    }

    void switchSourceAndHeader()
    {
        const QString clangd = clangdProgram();
        if (clangd.isEmpty())
            return;
        ClangdWindow f(clangd);
        QVERIFY(f.open({QStringLiteral("a.c")}));
        f.client().switchSourceHeader(f.file(QStringLiteral("a.c")));
        QTRY_VERIFY_WITH_TIMEOUT(f.editorOf(QStringLiteral("a.h")), 30000);
        f.editorOf(QStringLiteral("a.c"))->close(true);
        // a.c must be gone before the switch back, or the last check would be met by the editor
        // opened at the start.
        QTRY_VERIFY(!f.editorOf(QStringLiteral("a.c")));
        f.client().switchSourceHeader(f.file(QStringLiteral("a.h")));
        QTRY_VERIFY_WITH_TIMEOUT(f.editorOf(QStringLiteral("a.c")), 30000);
    }

    // clangd's own log (its standard error, which the server hands to its
    // log function at level 2) shows the handshake ending with one
    // "initialized" after the initialize request.
    void handshakeEndsWithInitialized()
    {
        const QString clangd = clangdProgram();
        if (clangd.isEmpty())
            return;
        ClangdWindow f(clangd, QStringLiteral("--log=info"));
        // Opened directly rather than with open(), whose wait runs the event loop and would let
        // the handshake's log lines pass before the log function is installed.
        QVERIFY(f.window.openTextFile(f.file(QStringLiteral("a.c")), 0));
        LanguageServer::Server *server = f.client().clangdServer();
        QVERIFY(server);
        // Installed before the event loop runs again: standard error is read
        // only from there.
        QStringList lines;
        server->setLogLevel(2);
        server->setLogFunction([&lines](const char *line) { lines.append(QString::fromUtf8(line)); });
        QTRY_VERIFY_WITH_TIMEOUT(!lines.filter(QStringLiteral("<-- initialized")).isEmpty(), 30000);
        const auto firstLine = [&lines](const QString &text) {
            for (qsizetype n = 0; n < lines.size(); ++n)
                if (lines.at(n).contains(text))
                    return n;
            // The cast keeps both returns of the lambda at one type, as its deduced return type
            // requires.
            return qsizetype(-1);
        };
        // The bracket matters: without it the text would also match "<-- initialized". With
        // initialize at index 3 and initialized at 9, the order check passes.
        const qsizetype initialize = firstLine(QStringLiteral("<-- initialize("));
        QVERIFY2(initialize >= 0 && initialize < firstLine(QStringLiteral("<-- initialized")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.filter(QStringLiteral("<-- initialized")).size(), 1);
        // The log function holds a reference to lines, which is destroyed before f, so it is taken
        // out while lines still exists.
        server->setLogFunction({});
    }

    void renameInThreeFiles()
    {
        const QString clangd = clangdProgram();
        if (clangd.isEmpty())
            return;
        ClangdWindow f(clangd);
        // All three files need editors, since the checks below read the renamed text from the
        // editors' buffers.
        QVERIFY(f.open({QStringLiteral("a.c"), QStringLiteral("b.c"), QStringLiteral("c.c")}));
        // "counter" in "int counter = 0;" of a.c.
        f.client().renameSymbol(CodeEditBufferPosition(4, 5), f.file(QStringLiteral("a.c")), QStringLiteral("ticks"));
        // The message serves as the signal that the rename is done, so the buffers after it are
        // compared once, without polling. One line is checked in each file: a change, a
        // declaration and a read of the global.
        StudioStatusBar *status = f.window.studioStatusBar();
        QTRY_COMPARE_WITH_TIMEOUT(status->currentMessage(), QStringLiteral("7 symbols renamed"), 30000);
        QCOMPARE(inspect(f.editorOf(QStringLiteral("b.c"))).buffer().lineAt(4)->text,
                 QStringLiteral("    ticks += 2;"));
        QCOMPARE(inspect(f.editorOf(QStringLiteral("c.c"))).buffer().lineAt(2)->text,
                 QStringLiteral("extern int ticks;"));
        QCOMPARE(inspect(f.editorOf(QStringLiteral("a.c"))).buffer().lineAt(9)->text,
                 QStringLiteral("    return value * ticks;"));
    }
};

QTEST_MAIN(TestClangdNavigation)
#include "tst_clangdnavigation.moc"
