// Source formatting of the code editor: clang-format (checked against
// clang-format-16 itself, and through a fake program that records its
// arguments), the requests a language server receives, the end-of-file
// line feeds and the on-save clean-ups with the save that must survive a
// failed format.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/editorhost.h"
#include "project/buildlogsink.h"
#include "project/stringprovider.h"
#include "settings/macros/studiomacros.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// TESSARY_TEST_DATA has to be a string literal, since it is joined with "/format" at compile time.
const QString dataDir = QStringLiteral(TESSARY_TEST_DATA "/format");

// A file that cannot be opened reads as empty text, so callers that need content check for that
// themselves.
QString readText(const QString &path)
{
    // Opened without QIODevice::Text, so line ends arrive as they are on disk.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // write() counts bytes, so the result is compared with the length of the UTF-8 form and not
    // with that of the QString.
    QVERIFY(file.write(text.toUtf8()) == text.toUtf8().size());
}

// Lines are joined without a line feed after the last one. A text ending in a line feed therefore
// shows as a last empty line: {"a", "b", ""} gives "a\nb\n".
QString documentText(const CodeEdit &editor)
{
    QStringList texts;
    for (const auto &line : inspect(editor).buffer().lines)
        texts.append(line->text);
    return texts.join(QLatin1Char('\n'));
}

// clang-format-16 run by the test itself.
QString oracle(const QStringList &arguments, const QString &input, const QString &directory)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("clang-format-16"));
    // An empty result stands for a missing program.
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    process.write(input.toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// clang-format-16 is on PATH; when not, the miss is reported as every
// missing oracle is (a failure under CI).
bool requireOracle()
{
    return !testrequire::requireProgram(QStringLiteral("clang-format-16"), QStringLiteral("clang-format-16")).isEmpty();
}

// PATH narrowed to one folder for a test's lifetime (the fake program's,
// or an empty one for a missing clang-format).
class PathGuard
{
public:
    // With keepSystem the folder goes in front of the old PATH, so its programs win while the
    // system's tools can still be found. Without it the folder is the whole PATH. The old value is
    // read in the initialiser list, before the body overwrites the variable.
    explicit PathGuard(const QString &folder, bool keepSystem = false)
        : m_old(qgetenv("PATH")), m_keepSystem(keepSystem)
    {
        qputenv("PATH", folder.toLocal8Bit() + (m_keepSystem ? QByteArray(":") + m_old : QByteArray()));
    }
    ~PathGuard() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
    bool m_keepSystem = false;
};

// The fake program's controls, unset again at the end.
class FakeProgram
{
public:
    FakeProgram() : path(dataDir + QStringLiteral("/fakebin"), true), argsFile(folder.filePath(QStringLiteral("args")))
    {
        qputenv("FAKE_CF_ARGS", argsFile.toLocal8Bit());
    }
    ~FakeProgram()
    {
        // The list includes variables that a test sets on its own; one left behind, such as
        // FAKE_CF_EXIT, would make the runs of later tests fail.
        for (const char *name : {"FAKE_CF_ARGS", "FAKE_CF_STDERR", "FAKE_CF_OUTPUT", "FAKE_CF_EXIT"})
            qunsetenv(name);
    }
    // Working directory, then the arguments.
    QStringList recorded() const
    {
        // If the program never ran there is no file, the text is empty and so is the list. Tests
        // also use the file's existence to tell whether the formatter was started.
        QString text = readText(argsFile);
        // The last line feed would otherwise add an empty item: "dir\n--style=file\n" has to give
        // two items, not three.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        // split() on an empty string returns one empty item, hence the separate case.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    // Must stay above argsFile, which is built from this folder's path. Tests also place their
    // source files here, and the folder is removed with the object.
    QTemporaryDir folder;
    PathGuard path;
    QString argsFile;
};

// Keeps the errors, which the tests compare, and drops every other kind of entry.
class RecordingLog : public BuildLogSink
{
public:
    void beginGroup(const QString &) override {}
    void endGroup() override {}
    void addError(const QString &text) override { errors.append(text); }
    void addWarning(const QString &) override {}
    void addNote(const QString &) override {}
    void addMessage(const QString &) override {}
    BuildLogEntry *processOutput(const QString &, bool) override { return nullptr; }
    QStringList errors;
};

// The choices of the tab clean-up, as the GUI strings give them.
class TabChoices : public StringProvider
{
public:
    // Registers itself as the program-wide provider, so it must be created before the editor that
    // saves and must outlive it. The destructor clears the pointer again.
    TabChoices() { StringProvider::setInstance(this); }
    ~TabChoices() override { StringProvider::setInstance(nullptr); }
    QString string(const QString &key) const override
    {
        // The choices are one string separated by semicolons. Their texts must match the "tabs"
        // values in onSaveCleanups_data().
        if (key == QLatin1String("Text Editor/Cleanup Tabs On Save.enumerates"))
            return QStringLiteral("Do Nothing;Convert Tabs To Spaces;Convert Spaces To Tabs");
        if (key == QLatin1String("Text Editor/Cleanup Tabs On Save.default"))
            return QStringLiteral("Do Nothing");
        return key.endsWith(QLatin1String(".page")) ? QStringLiteral("Text Editor") : QString();
    }
};

// Gives each clean-up something to do: a leading tab and two trailing spaces on the first line,
// four leading spaces on the second.
const char *const original = "\tint a;  \n    int b;\n";

// Makes its log the target of the formatter's messages for as long as it lives. The host is
// unregistered in the destructor body, before the log member is destroyed.
class FormatterLogHost : public EditorHost
{
public:
    FormatterLogHost() { setEditorHost(this); }
    ~FormatterLogHost() override { setEditorHost(nullptr); }
    BuildLogSink *codeFormatterLog() override { return &log; }
    RecordingLog log;
};

// The params of the first message of a method the fake server read.
QJsonObject paramsOf(const QString &messages, const QString &method)
{
    for (const QString &line : messages.split(QLatin1Char('\n'))) {
        // A line that is not valid JSON becomes an empty object, whose method matches nothing, so
        // it is skipped. When no message matches, the result is an empty object.
        const QJsonObject message = QJsonDocument::fromJson(line.toUtf8()).object();
        if (message.value(QStringLiteral("method")).toString() == method)
            return message.value(QStringLiteral("params")).toObject();
    }
    return {};
}

} // namespace

class FormattingTest : public QObject
{
    Q_OBJECT

private:
    // A member, so that the folder named in TESSARY_ROOT_USER_DIR exists until the last test has
    // run.
    QTemporaryDir m_userRoot;
    QString m_styleFile;

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before userDataDirectory() is asked, so that the style file lands in the
        // temporary folder and not in the user's own data.
        qputenv("TESSARY_ROOT_USER_DIR", m_userRoot.path().toLocal8Bit());
        QVERIFY(QDir().mkpath(userDataDirectory()));
        m_styleFile = userDataDirectory() + QStringLiteral("/studio-clang-format.yaml");
        // copy() neither creates folders nor overwrites a file, so the folder is made first.
        QVERIFY(QFile::copy(dataDir + QStringLiteral("/style.yaml"), m_styleFile));
    }

    // The editor's result equals clang-format-16 on the same text with the
    // generated style file, whole and for lines 6 to 8.
    void clangFormatMatchesOracle_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::newRow("whole") << false;
        QTest::newRow("--lines=6:8") << true;
    }
    void clangFormatMatchesOracle()
    {
        QFETCH(bool, selection);
        if (!requireOracle())
            return;
        editortest::TemporarySettings settings;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("x.c"));
        const QString text = readText(dataDir + QStringLiteral("/messy.c"));
        writeText(path, text);
        // The bare file name is enough here because the oracle runs in the file's folder.
        QStringList arguments{QStringLiteral("--style=file:") + m_styleFile, QStringLiteral("--assume-filename=x.c")};
        if (selection)
            arguments << QStringLiteral("--lines=6:8");
        QString expected = oracle(arguments, text, folder.path());
        QVERIFY(!expected.isEmpty());
        CodeEdit editor;
        QVERIFY(editor.load(Path(path)));
        if (selection)
            editor.setSelection({{5, 0}, {8, 0}}, true);
        QVERIFY(inspect(editor).tools().runClangFormat(selection));
        QCOMPARE(documentText(editor), expected);
        // One undo step gives the text back.
        editor.undo();
        QCOMPARE(documentText(editor), text);
    }

    // The fake program sees one style argument, the absolute path, the
    // lines of the selection, and runs in the file's folder.
    void argumentVector_data()
    {
        QTest::addColumn<bool>("ownStyleFile");
        QTest::addColumn<bool>("selection");
        QTest::newRow("generated style, whole") << false << false;
        QTest::newRow(".clang-format, selection 5,0-8,0") << true << true;
    }
    void argumentVector()
    {
        QFETCH(bool, ownStyleFile);
        QFETCH(bool, selection);
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Use .clang-format File", ownStyleFile ? "true" : "false");
        FakeProgram fake;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("y.c"));
        CodeEdit editor;
        // The file is never written: the editor needs its path for the arguments and the working
        // directory, while the text comes from the buffer.
        editor.setPath(Path(path), false);
        inspect(editor).buffer().setLines(QStringList(10, QStringLiteral("int a;")));
        if (selection)
            editor.setSelection({{5, 0}, {8, 0}}, true);
        QVERIFY(inspect(editor).tools().runClangFormat(selection));
        // The temporary folder may be reached through a symbolic link, so both the expected and
        // the recorded directory are made canonical before comparing. The --assume-filename path
        // stays as it was given to the editor.
        QStringList expected{QDir(folder.path()).canonicalPath(),
                             ownStyleFile ? QStringLiteral("--style=file") : QStringLiteral("--style=file:") + m_styleFile,
                             QStringLiteral("--assume-filename=") + path};
        if (selection)
            expected << QStringLiteral("--lines=6:8");
        QStringList recorded = fake.recorded();
        // Without this check a program that never ran would cause an out-of-range access instead
        // of a readable mismatch below.
        if (!recorded.isEmpty())
            recorded[0] = QDir(recorded[0]).canonicalPath();
        QCOMPARE(recorded, expected);
    }

    // Output equal to the input: no undo step, caret and top line kept.
    void formattedTextChangesNothing()
    {
        editortest::TemporarySettings settings;
        FakeProgram fake;
        CodeEdit editor;
        // Small enough that 40 lines do not fit, so there is a scroll position to lose.
        editor.resize(300, 60);
        editor.setPath(Path(fake.folder.filePath(QStringLiteral("z.c"))), false);
        QStringList lines;
        for (int n = 0; n < 40; ++n)
            lines << QStringLiteral("int v%1;").arg(n);
        inspect(editor).buffer().setLines(lines);
        editor.setCaretPosition({20, 3});
        editor.setTopLine(15);
        // Read back rather than taken to be 15, so the test asks just that formatting leaves the
        // position alone.
        const int top = editor.topLine();
        QVERIFY(inspect(editor).tools().runClangFormat(false));
        QVERIFY(!editor.canUndo());
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(20, 3));
        QCOMPARE(editor.topLine(), top);
    }

    void linesAtEndOfFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QStringList>("result");
        // The setting is the total number of line feeds at the end, not the number to add. "a\nb"
        // with 2 gets two, while "a\nb\n" in the next row already has one and gets one; both end
        // as "a\nb\n\n".
        QTest::newRow("output without a final line feed: two added")
            << QStringList{"a", "b"} << 2 << false << QStringList{"a", "b", "", ""};
        QTest::newRow("output with a final line feed: one more")
            << QStringList{"a", "b", ""} << 2 << false << QStringList{"a", "b", "", ""};
        QTest::newRow("a selection: none") << QStringList{"a", "b"} << 2 << true << QStringList{"a", "b"};
        QTest::newRow("0: as formatted") << QStringList{"a", "b"} << 0 << false << QStringList{"a", "b"};
    }
    void linesAtEndOfFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, wanted);
        QFETCH(bool, selection);
        QFETCH(QStringList, result);
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Extra Formatting/LinesAtEOF", QString::number(wanted));
        FakeProgram fake;
        CodeEdit editor;
        editor.setPath(Path(fake.folder.filePath(QStringLiteral("e.c"))), false);
        inspect(editor).buffer().setLines(lines);
        // This selection covers the whole text, yet it still counts as a selection and gets no
        // line feeds.
        if (selection)
            editor.setSelection({{0, 0}, {1, 1}}, true);
        QVERIFY(inspect(editor).tools().runClangFormat(selection));
        // Splitting keeps empty parts, so each line feed at the end shows as one more empty item.
        QCOMPARE(documentText(editor).split(QLatin1Char('\n')), result);
    }

    // Standard error up to its first NUL reaches the Code Formatter log; a
    // failing run leaves the document alone.
    void errorOutputReachesLog()
    {
        editortest::TemporarySettings settings;
        // Declared before the editor, so it is still registered while the editor is destroyed.
        FormatterLogHost host;
        FakeProgram fake;
        // An environment value cannot contain a NUL, so the backslash and three digits are passed
        // as text for the fake program to turn into one. "hidden" comes after it and must not
        // reach the log.
        qputenv("FAKE_CF_STDERR", "bad style\\000hidden");
        qputenv("FAKE_CF_EXIT", "1");
        CodeEdit editor;
        editor.setPath(Path(fake.folder.filePath(QStringLiteral("w.c"))), false);
        inspect(editor).buffer().setLines({QStringLiteral("int  a ;")});
        QVERIFY(!inspect(editor).tools().runClangFormat(false));
        QCOMPARE(host.log.errors, QStringList{"bad style"});
        QCOMPARE(documentText(editor), QStringLiteral("int  a ;"));
    }

    // No clang-format anywhere: the command says so; a save with format on
    // save still writes the document, unformatted, and says that too.
    void missingClangFormat()
    {
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Format On Save", "true");
        QTemporaryDir empty;
        PathGuard path(empty.path());
        const QString file = empty.filePath(QStringLiteral("m.c"));
        writeText(file, QStringLiteral("int  a ;\n"));
        CodeEdit editor;
        QVERIFY(editor.load(Path(file)));
        // Attached after loading, so the counts below cover the command and the save alone.
        QSignalSpy errors(&editor, &CodeEdit::error);
        editor.sourceFormat();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("clang-format not found"));
        editor.setCaretPosition({0, 0});
        editor.insertText(QStringLiteral("static "));
        // A failed format must not fail the save, or the user's edit would not reach the disk.
        QVERIFY(editor.save());
        QCOMPARE(readText(file), QStringLiteral("static int  a ;\n"));
        // One error from the command above and two from the save, 1 + 2 = 3. The notice about the
        // unformatted save comes last.
        QCOMPARE(errors.size(), 3);
        QCOMPARE(errors.at(2).at(0).toString(),
                 QStringLiteral("Format on save failed: the document was saved unformatted"));
    }

    // All three clean-ups off: nothing recorded; any on: one undo step.
    void onSaveCleanups_data()
    {
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<bool>("format");
        QTest::addColumn<QString>("written");
        QTest::newRow("all off") << false << "Do Nothing" << false << QString::fromLatin1(original);
        QTest::newRow("trailing space") << true << "Do Nothing" << false << QStringLiteral("\tint a;\n    int b;\n");
        QTest::newRow("tabs to spaces") << false << "Convert Tabs To Spaces" << false
                                        << QStringLiteral("    int a;  \n    int b;\n");
        // With tab size 4, "int" fills columns 4 to 6 and the space at column 7 reaches the stop
        // at 8, so that single space becomes a tab. After "a;" the two trailing spaces fill
        // columns 10 and 11 up to the stop at 12 and become one tab.
        QTest::newRow("spaces to tabs") << false << "Convert Spaces To Tabs" << false
                                        << QStringLiteral("\tint\ta;\t\n\tint\tb;\n");
        // The fake program hands its input back, so the expected text shows the other two
        // clean-ups while the format step still has to run.
        QTest::newRow("all three") << true << "Convert Tabs To Spaces" << true
                                   << QStringLiteral("    int a;\n    int b;\n");
    }
    void onSaveCleanups()
    {
        QFETCH(bool, trailing);
        QFETCH(QString, tabs);
        QFETCH(bool, format);
        QFETCH(QString, written);
        TabChoices choices;
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Delete Trailing Space On Save", trailing ? "true" : "false");
        editortest::setSetting("Text Editor/Cleanup Tabs On Save", tabs);
        editortest::setSetting("Text Editor/Format On Save", format ? "true" : "false");
        // Installed in every row, so that a missing argument file proves the formatter was not
        // started.
        FakeProgram fake;
        const QString file = fake.folder.filePath(QStringLiteral("s.c"));
        writeText(file, QString::fromLatin1(original));
        CodeEdit editor;
        QVERIFY(editor.load(Path(file)));
        inspect(editor).fields().options.tabSize = 4;
        // The clean-up follows its setting and not this option: the "spaces to tabs" row writes
        // tabs although useTabs is false.
        inspect(editor).fields().options.useTabs = false;
        const auto before = inspect(editor).document().undoHistory().undoSteps().size();
        QVERIFY(editor.save());
        QCOMPARE(readText(file), written);
        const bool changed = written != QString::fromLatin1(original);
        // However many clean-ups change the text, they share one undo step; a save that changes
        // nothing adds none.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), before + (changed ? 1 : 0));
        QCOMPARE(QFileInfo::exists(fake.argsFile), format);
        if (changed) {
            // A single undo has to bring back the loaded text, even after all three clean-ups.
            editor.undo();
            QCOMPARE(documentText(editor), QString::fromLatin1(original));
        }
    }

    // A running server receives the requests of kinds 7 and 8 byte-exact;
    // format on save uses clang-format all the same.
    void serverRequests()
    {
        lspeditortest::EditorSession session(QStringLiteral("formatting.json"),
                                             QStringLiteral("int a;\nint b;\nint c;\nint d;\nint e;\nint f;\nint "
                                                            "g;\nint hh;\nint i;\nint j;\n"));
        QVERIFY(session.open());
        CodeEdit &editor = *session.editor;
        inspect(editor).fields().options.tabSize = 4;
        inspect(editor).fields().options.useTabs = false;
        editor.sourceFormat();
        editor.setSelection({{5, 0}, {8, 0}}, true);
        editor.sourceFormat();
        // Maps a request kind to the id of its pending request. The ids grow, so the selection's
        // request, sent second, has the larger one.
        const std::map<int, int> &pending = inspect(editor).languageServerState().pendingRequests;
        QVERIFY(pending.count(7) && pending.at(7) > 0);
        QVERIFY(pending.count(8) && pending.at(8) > pending.at(7));
        const QString uri = QUrl::fromLocalFile(session.path).toString();
        // The server is a separate process and reads later. The range request is sent last, so
        // once it has been read the whole-document request has been too.
        QVERIFY(QTest::qWaitFor([&session] {
            return session.run.messages().contains(QStringLiteral("textDocument/rangeFormatting"));
        }, 10000));
        // Both sides are compared as JSON objects, so the order of keys plays no part. useTabs
        // false is sent as insertSpaces true.
        QCOMPARE(paramsOf(session.run.messages(), QStringLiteral("textDocument/formatting")),
                 QJsonDocument::fromJson(
                     QStringLiteral(R"({"textDocument":{"uri":"%1"},"options":{"tabSize":4,"insertSpaces":true}})")
                         .arg(uri)
                         .toUtf8())
                     .object());
        QCOMPARE(paramsOf(session.run.messages(), QStringLiteral("textDocument/rangeFormatting")),
                 QJsonDocument::fromJson(
                     QStringLiteral(R"({"textDocument":{"uri":"%1"},"range":{"end":{"character":7,"line":7},)"
                                    R"("start":{"character":0,"line":5}},"options":{"tabSize":4,"insertSpaces":true}})")
                         .arg(uri)
                         .toUtf8())
                     .object());
        editortest::setSetting("Text Editor/Format On Save", "true");
        FakeProgram fake;
        // Marks the end of the log, so that the two requests sent above are not counted against
        // the save.
        const auto written = session.log.size();
        QVERIFY(editor.save());
        QVERIFY(QFileInfo::exists(fake.argsFile));
        // The text without its first letter matches both "textDocument/formatting" and
        // "textDocument/rangeFormatting".
        QVERIFY(!session.log.mid(written).join(QString()).contains(QStringLiteral("ormatting\"")));
    }

    // Through clangd-16 (kinds 7 and 8) with a .clang-format beside the
    // file, which clangd reads too: the same text as clang-format-16 with
    // "--style=file" on the same file.
    void clangdFormatsAsClangFormat()
    {
        const QString clangd = testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
        if (clangd.isEmpty() || !requireOracle())
            return;
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Use .clang-format File", "true");
        const QString text = readText(dataDir + QStringLiteral("/messy.c"));
        lspeditortest::ClangdSession session(clangd, R"({"processId":null,"rootUri":null,"capabilities":{}})",
                                             text.toUtf8().constData());
        // In place before the session starts, so that both clangd and the oracle runs below find
        // the same style.
        QVERIFY(QFile::copy(dataDir + QStringLiteral("/style.yaml"), session.folder.filePath(QStringLiteral(".clang-format"))));
        const QString whole = oracle({QStringLiteral("--style=file"), QStringLiteral("--assume-filename=") + session.path},
                                     text, session.folder.path());
        const QString lines = oracle({QStringLiteral("--style=file"), QStringLiteral("--assume-filename=") + session.path,
                                      QStringLiteral("--lines=6:8")},
                                     text, session.folder.path());
        // Makes sure the comparisons below mean something: if the whole result equalled the input,
        // or the range result equalled the whole one, a request that did nothing or had the wrong
        // scope could pass.
        QVERIFY(!whole.isEmpty() && whole != text && lines != whole);
        QVERIFY(session.start());
        QVERIFY(session.open());
        CodeEdit &editor = *session.editor;
        // The selection goes first, since after a whole format there would be nothing left to see.
        // The second comparison relies on the partly formatted text ending up the same as the
        // original does.
        editor.setSelection({{5, 0}, {8, 0}}, true);
        editor.sourceFormat();
        // The reply arrives through the event loop, so the text is polled, for up to 30 seconds,
        // instead of being compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(documentText(editor), lines, 30000);
        // With the selection still set, the next command would ask for a range again.
        editor.clearSelection();
        editor.sourceFormat();
        QTRY_COMPARE_WITH_TIMEOUT(documentText(editor), whole, 30000);
    }
};

TESSARY_GUI_TEST_MAIN(FormattingTest)
#include "tst_formatting.moc"
