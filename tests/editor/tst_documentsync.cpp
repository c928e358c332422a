// The language server's copy of a document kept in step with the editor
// through long random runs of the recorded primitives: a stub server that
// applies each incremental change by the protocol's rules and writes out its
// text, and the real clangd-16, whose formatting edits must fit the buffer
// and whose diagnostic of a planted error must land on its line.

#include "editor/core/codeedit.h"
#include "languageserver/clangdserver.h"
#include "languageserver/position.h"
#include "languageserver/server.h"
#include "support/json.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/filetest.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/editor/lspeditortest.h"
#include "tests/editor/randomedits.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

const char *const program = "#include <stdio.h>\n"
                            "\n"
                            "static int twice(int value)\n"
                            "{\n"
                            "    return value * 2;\n"
                            "}\n"
                            "\n"
                            "int main(void)\n"
                            "{\n"
                            "    int total = 0;\n"
                            "    for (int i = 0; i < 10; i++)\n"
                            "        total += twice(i);\n"
                            "    printf(\"%d\\n\", total);\n"
                            "    return 0;\n"
                            "}\n";

// Takes the answer of one request: the edits of a formatting request.
class FormattingClient : public LanguageServer::ClientInterface
{
public:
    struct Edit
    {
        LanguageServer::Range range;
        QString text;
    };
    void resultReceived(const QString &, const JSON::Value &result, int) override
    {
        answered = true;
        if (!result.isArray())
            return;
        for (const auto &element : result.toArray()) {
            Edit edit;
            if (const JSON::Value *range = element->member(QStringLiteral("range")))
                LanguageServer::readRange(*range, edit.range);
            edit.text = element->stringAt(QStringLiteral("newText"));
            edits.push_back(edit);
        }
    }
    bool answered = false;
    std::vector<Edit> edits;
};

// The offset of a server position in a text; -1 when the text lacks it.
qsizetype offsetOf(const QString &text, const LanguageServer::Position &position)
{
    qsizetype start = 0;
    for (int line = 0; line < position.line; ++line) {
        start = text.indexOf(QLatin1Char('\n'), start);
        if (start < 0)
            return -1;
        ++start;
    }
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    const qsizetype length = (end < 0 ? text.size() : end) - start;
    return position.character <= length ? start + position.character : -1;
}

QString withoutSpace(const QString &text)
{
    QString kept;
    for (const QChar character : text) {
        if (!character.isSpace())
            kept += character;
    }
    return kept;
}

} // namespace

class DocumentSyncTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Moving blocks that hold or reach the last line, then a random run:
    // the stub's text is the editor's byte for byte.
    void stubServerFollows()
    {
        editortest::TemporarySettings settings;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("main.c"));
        const QString mirror = folder.filePath(QStringLiteral("mirror.txt"));
        QVERIFY(writeFile(path, QStringLiteral("l0\nl1\nl2\nl3\nl4")));
        LanguageServer::Server server(QStringLiteral("python3"),
                                      {QStringLiteral(TESSARY_TEST_DATA "/mirror_server.py"), mirror});
        lspeditortest::LanguageServerHost host;
        host.server = &server;
        setGuiHost(&host);
        QSignalSpy initialized(&server, &LanguageServer::Server::initialized);
        QVERIFY(server.start());
        QVERIFY(initialized.wait(10000));
        {
            CodeEdit editor;
            QVERIFY(editor.load(Path(path)));
            // A margin, not a measure: the stub replays 1,500 edits through
            // python, which a loaded machine can take well over 10 s for.
            const auto inStep = [&] {
                return QTest::qWaitFor([&] { return readFile(mirror) == inspect(editor).buffer().wholeText(); }, 60000);
            };
            QVERIFY(inStep());
            // The last line moving up, a block moving down to the end, the
            // whole tail moving up.
            const QList<std::array<int, 3>> moves = {{4, 1, -2}, {0, 2, 3}, {3, 2, -3}, {1, 1, 3}};
            for (const auto &[first, count, delta] : moves) {
                editor.moveLines(first, count, delta, true);
                QVERIFY2(inStep(),
                         qPrintable(readFile(mirror) + QStringLiteral(" | ") + inspect(editor).buffer().wholeText()));
            }
            editor.undoAll();
            QVERIFY(inStep());
            inspect(editor).fields().options.tabSize = 4;
            QRandomGenerator random(1541);
            for (int step = 0; step < 1500; ++step)
                randomedits::randomPrimitive(editor, random);
            QVERIFY2(inStep(), "after the random run");
            editor.undoAll();
            QVERIFY2(inStep(), "after undoing all");
            editor.redoAll();
            QVERIFY2(inStep(), "after redoing all");
            QVERIFY(!readFile(mirror).contains(QLatin1String("#ERROR")));
            filetest::QueuedAnswers discard({StudioDialog::No}); // a modified document asks first
            editor.close(false);
        }
        setGuiHost(nullptr);
    }

    // The server hears of a save once the file is written: a save that
    // fails (its folder gone) sends no didSave; the next, which succeeds,
    // sends one.
    void didSaveOnlyAfterTheWrite()
    {
        editortest::TemporarySettings settings;
        QTemporaryDir folder;
        const QString directory = folder.filePath(QStringLiteral("src"));
        QVERIFY(QDir().mkpath(directory));
        const QString path = directory + QStringLiteral("/main.c");
        const QString mirror = folder.filePath(QStringLiteral("mirror.txt"));
        const QString saves = mirror + QStringLiteral(".saves");
        QVERIFY(writeFile(path, QStringLiteral("int a;\n")));
        LanguageServer::Server server(QStringLiteral("python3"),
                                      {QStringLiteral(TESSARY_TEST_DATA "/mirror_server.py"), mirror});
        lspeditortest::LanguageServerHost host;
        host.server = &server;
        setGuiHost(&host);
        QSignalSpy initialized(&server, &LanguageServer::Server::initialized);
        QVERIFY(server.start());
        QVERIFY(initialized.wait(10000));
        {
            CodeEdit editor;
            QVERIFY(editor.load(Path(path)));
            editor.insertText(QStringLiteral("int b;\n"));
            QVERIFY(QTest::qWaitFor([&] { return readFile(mirror) == inspect(editor).buffer().wholeText(); }, 10000));
            QVERIFY(QDir(directory).removeRecursively());
            {
                filetest::QueuedAnswers answers({StudioDialog::Ok});
                QVERIFY(!editor.save());
                QCOMPARE(answers.asked(), QStringList{QStringLiteral("Can't write file")});
            }
            QVERIFY(editor.isModified());
            QVERIFY(QDir().mkpath(directory));
            QVERIFY(editor.save());
            QVERIFY(QTest::qWaitFor([&] { return !readFile(saves).isEmpty(); }, 10000));
            // Messages arrive in order: a didSave of the failed save would
            // have come first.
            const QStringList lines = readFile(saves).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.at(0).endsWith(QStringLiteral("/src/main.c")), qPrintable(lines.at(0)));
            editor.close(false);
        }
        setGuiHost(nullptr);
    }

    void clangdFollows()
    {
        const QString clangd = testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
        if (clangd.isEmpty())
            return;
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Show Diagnostics", QStringLiteral("true"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("main.c"));
        QVERIFY(writeFile(path, QString::fromLatin1(program)));
        // The server logs its exit when it goes, so its log outlives it.
        QStringList log;
        LanguageServer::ClangdServer server(clangd, {QStringLiteral("--log=error")});
        server.setLogLevel(3);
        server.setLogFunction([&log](const char *line) { log.append(QString::fromUtf8(line)); });
        lspeditortest::attachLegendOnInitialize(server);
        lspeditortest::LanguageServerHost host;
        host.server = &server;
        setGuiHost(&host);
        QVERIFY(server.start());
        QTRY_VERIFY_WITH_TIMEOUT(server.userData() != nullptr, 30000);
        auto editor = std::make_unique<CodeEdit>();
        QVERIFY(editor->load(Path(path)));
        inspect(*editor).fields().options.tabSize = 4;
        QRandomGenerator random(1542);
        for (int step = 0; step < 400; ++step) {
            randomedits::randomPrimitive(*editor, random);
            if (step % 50 == 0)
                QTest::qWait(1);
        }
        editor->undoAll();
        QCOMPARE(inspect(*editor).buffer().wholeText(), QString::fromLatin1(program));
        editor->redoAll();

        // Formatting edits that fit the editor's text change only its white
        // space.
        FormattingClient client;
        const QString params = QStringLiteral("{\"textDocument\":{\"uri\":\"%1\"},\"options\":{\"tabSize\":4,"
                                              "\"insertSpaces\":true}}")
                                   .arg(editor->uri);
        server.sendRequest(QStringLiteral("textDocument/formatting"), params, &client);
        QTRY_VERIFY_WITH_TIMEOUT(client.answered, 60000);
        QString text = inspect(*editor).buffer().wholeText();
        std::vector<FormattingClient::Edit> edits = client.edits;
        std::sort(edits.begin(), edits.end(), [](const auto &a, const auto &b) {
            return std::pair(a.range.start.line, a.range.start.character)
                > std::pair(b.range.start.line, b.range.start.character);
        });
        for (const auto &edit : edits) {
            const qsizetype from = offsetOf(text, edit.range.start);
            const qsizetype to = offsetOf(text, edit.range.end);
            QVERIFY2(from >= 0 && to >= from, "a formatting edit outside the editor's text");
            text.replace(from, to - from, edit.text);
        }
        QCOMPARE(withoutSpace(text), withoutSpace(inspect(*editor).buffer().wholeText()));

        // An error planted on a line is reported on that line.
        inspect(*editor).editOperations().updateLines(QString::fromLatin1(program).split(QLatin1Char('\n')), true);
        const int planted = 9 + random.bounded(4);
        editor->insertTextAt(CodeEditBufferPosition(planted, 0), QStringLiteral("int x = ;\n"), true);
        QTRY_VERIFY_WITH_TIMEOUT(!lspeditortest::marks(*editor, planted, 0).isEmpty(), 60000);
        for (const QString &line : std::as_const(log)) {
            QVERIFY2(!line.contains(QLatin1String("out of range")), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("Failed to apply")), qPrintable(line));
        }
        filetest::QueuedAnswers discard({StudioDialog::No}); // a modified document asks first
        editor->close(false);
        editor.reset();
        setGuiHost(nullptr);
    }
};

TESSARY_GUI_TEST_MAIN(DocumentSyncTest)
#include "tst_documentsync.moc"
