// The editor's settings-driven language-server features: the indent mode
// (a server that formats on a line feed gives mode 3), switching reference
// highlights off, and the inactive-code dimming that stops where the
// debugger knows a line marked inactive to hold code.

#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "editor/commands/languagemode.h"
#include "languageserver/server.h"
#include "languageserver/studiolanguageserver.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/json.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/fakeeditordebugger.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"
#include "tests/languageserver/lsptest.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The key holds the language name that /tmp/a.c maps to, the path the tests below give their
// documents. The static array is built on the first call and lives to the end of the program,
// which keeps the returned pointer valid.
const char *indentKey()
{
    static const QByteArray key = (QStringLiteral("Text Editor/Indent/") + indentLanguageName(languageModeIndex(Path(QStringLiteral("/tmp/a.c"))))
                                   + QStringLiteral("/Indent Mode"))
                                      .toLatin1();
    return key.constData();
}

// A debugger that knows code on every line, or on none.
class CodeDebugger : public editortest::FakeEditorDebugger
{
public:
    QStringList loadedFiles() override { return {QStringLiteral("/tmp/program.elf")}; }
    quint64 addressOfLine(const QString &, const Path &, int line) override
    {
        return knowsCode ? quint64(line) * 4 : ~quint64(0);
    }
    bool knowsCode = true;
};

// Acts as both hosts at once and is reached through the two setters, so it has to be created
// before the editor that needs it and destroyed after it.
class DebuggingHost : public WindowOnlyGuiHost, public EditorHost
{
public:
    DebuggingHost()
    {
        setGuiHost(this);
        setEditorHost(this);
    }
    ~DebuggingHost() override
    {
        // Cleared in the reverse order of the constructor, so that no pointer to a destroyed host
        // stays behind.
        setEditorHost(nullptr);
        setGuiHost(nullptr);
    }
    EditorDebugger *editorDebugger() override { return &codeDebugger; }
    // Source files map to themselves, with the path's text as the name.
    Path debugSourcePath(const Path &path, QString &sourceName) const override
    {
        sourceName = path.toString();
        return path;
    }
    CodeDebugger codeDebugger;
};

} // namespace

class DocumentFeaturesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void indentModeFromSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("smartParser");
        QTest::addColumn<int>("mode");
        QTest::newRow("none") << QStringLiteral("None") << true << 0;
        QTest::newRow("indent") << QStringLiteral("Indent") << true << 1;
        QTest::newRow("smart with a smart parser") << QStringLiteral("Smart") << true << 2;
        // Mode 2 needs the parser; without one the same setting falls back to 1.
        QTest::newRow("smart without a parser") << QStringLiteral("Smart") << false << 1;
    }
    void indentModeFromSettings()
    {
        QFETCH(QString, setting);
        QFETCH(bool, smartParser);
        QFETCH(int, mode);
        editortest::TemporarySettings settings;
        editortest::setSetting(indentKey(), setting);
        editortest::TestParser parser;
        CodeEdit editor;
        inspect(editor).document().setPath(Path(QStringLiteral("/tmp/a.c")));
        if (smartParser)
            editor.setParser(&parser);
        // No row expects 7, so an update that leaves the mode alone can't pass.
        inspect(editor).fields().options.indentMode = 7;
        // On-type formatting asked for, but no server: the setting decides.
        inspect(editor).fields().options.onTypeFormatting = true;
        inspect(editor).languageServer().updateIndentMode();
        QCOMPARE(inspect(editor).fields().options.indentMode, mode);
        // The parser belongs to this method, so the editor gives it up before both are destroyed.
        editor.setParser(nullptr);
    }

    // A document without a path has no language: the mode stays.
    void indentModeWithoutPath()
    {
        editortest::TemporarySettings settings;
        editortest::setSetting(indentKey(), QStringLiteral("None"));
        CodeEdit editor;
        // None would give a C file mode 0, so a 2 left afterwards shows that the setting wasn't
        // applied.
        inspect(editor).fields().options.indentMode = 2;
        inspect(editor).languageServer().updateIndentMode();
        QCOMPARE(inspect(editor).fields().options.indentMode, 2);
    }

    // The server's on-type trigger is known once it answered its
    // initialisation: then a line-feed trigger gives mode 3.
    void indentModeOfAServerFormattingOnLineFeed_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("onType");
        QTest::addColumn<int>("mode");
        // A backslash and an n, two characters that turn into a line feed only when the JSON text
        // is parsed.
        QTest::newRow("line feed") << QStringLiteral("\\n") << true << 3;
        // The server has the trigger, but with the option off the setting None decides.
        QTest::newRow("line feed, setting off") << QStringLiteral("\\n") << false << 0;
        QTest::newRow("other trigger") << QStringLiteral("}") << true << 0;
    }
    void indentModeOfAServerFormattingOnLineFeed()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, onType);
        QFETCH(int, mode);
        editortest::TemporarySettings settings;
        // None stands for mode 0, so a 3 can only come from the server's trigger.
        editortest::setSetting(indentKey(), QStringLiteral("None"));
        // The script waits for the initialize request, keeps its id as i and answers with that id,
        // since JSON-RPC matches a reply to its request by id. The trigger replaces %1.
        lsptest::FakeServerRun run(QStringLiteral(R"({"steps": [{"expect": "initialize", "capture": "i"},
            {"send": {"jsonrpc": "2.0", "id": "$i", "result": {"capabilities":
              {"documentOnTypeFormattingProvider": {"firstTriggerCharacter": "%1"}}}}}]})")
                                       .arg(trigger));
        LanguageServer::Server server(lsptest::FakeServerRun::program(), run.arguments());
        CodeEdit editor;
        inspect(editor).document().setPath(Path(QStringLiteral("/tmp/a.c")));
        inspect(editor).fields().options.onTypeFormatting = onType;
        editor.server = &server;
        // Watching starts before the server does, so a quick reply isn't missed.
        QSignalSpy initialized(&server, &LanguageServer::Server::initialized);
        QVERIFY(server.start());
        QVERIFY(initialized.wait(10000));
        inspect(editor).languageServer().serverInitialized();
        QCOMPARE(inspect(editor).fields().options.indentMode, mode);
        // The server is local to this method and only lent to the editor.
        editor.server = nullptr;
    }

    // Switching highlights off drops every kind-2 mark and repaints, at the
    // end of an open transaction.
    void highlightReferencesOff()
    {
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Highlight References", QStringLiteral("false"));
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("int a = a;"), QStringLiteral("a++;")});
        for (int line = 0; line < 2; ++line) {
            CodeEditLineAnnotationList marks;
            // The kind-2 mark sits on the variable a, at column 4 of the first line and column 0
            // of the second. The semantic token added next is of kind 3 and must survive.
            marks.push_back(std::make_unique<CodeEditLineAnnotation>(line == 0 ? 4 : 0, 1, 2));
            marks.push_back(std::make_unique<CodeEditLineSemanticTokenAnnotation>(0, 3, 70));
            QVERIFY(inspect(editor).buffer().lineAt(line)->setAnnotations(2, std::move(marks)));
        }
        int paints = 0;
        inspect(editor).paintState().rowRepaint.setPaintHook([&paints](bool whole) { paints += whole ? 1 : 0; });
        // While the transaction is open the repaint is held back: the count is 0 until
        // endTransaction() and then exactly 1, though two lines lost a mark.
        editor.beginTransaction(0, 0);
        inspect(editor).languageServer().highlightReferencesChanged();
        QCOMPARE(paints, 0);
        editor.endTransaction();
        QCOMPARE(paints, 1);
        for (int line = 0; line < 2; ++line) {
            const auto &items = inspect(editor).buffer().lineAt(line)->annotations->items;
            QCOMPARE(items.size(), std::size_t(1));
            QCOMPARE(items.front()->kind, 3);
        }
    }

    // A whole-line comment is inactive code; when the debugger knows the
    // line to hold code the editor stops dimming inactive code.
    void inactiveCodeTheDebuggerKnows_data()
    {
        QTest::addColumn<bool>("knowsCode");
        QTest::addColumn<bool>("dimming");
        QTest::newRow("debugger knows code") << true << false;
        QTest::newRow("debugger knows none") << false << true;
    }
    void inactiveCodeTheDebuggerKnows()
    {
        QFETCH(bool, knowsCode);
        QFETCH(bool, dimming);
        DebuggingHost host;
        host.codeDebugger.knowsCode = knowsCode;
        // This server is never started; it only carries the token types and the legend.
        LanguageServer::Server server(QStringLiteral("unused"), {});
        // A token names its type by the position in this list: variable is 0 and comment is 1.
        server.setTokenTypes({QStringLiteral("variable"), QStringLiteral("comment")});
        auto legend = std::make_unique<StudioLanguageServer::UserData>();
        // Reads the types set above, so it has to come after setTokenTypes().
        legend->readLegend(server);
        server.setUserData(std::move(legend));
        CodeEdit editor;
        inspect(editor).document().setPath(Path(QStringLiteral("/tmp/a.c")));
        inspect(editor).buffer().setLines(
            {QStringLiteral("int a;"), QStringLiteral("// x = 1;"), QStringLiteral("int b;")});
        editor.server = &server;
        QVERIFY(inspect(editor).paintState().editorDimming);
        editor.resultReceived(QStringLiteral("textDocument/semanticTokens/full"),
                              JSON::Value(QStringLiteral(R"({"resultId": "r1", "data": [1, 0, 9, 1, 0]})")), 5);
        // The flag is set in both rows; what the debugger knows changes only the dimming of the
        // editor.
        QVERIFY(inspect(editor).buffer().lineAt(1)->flags & CodeEditLine::InactiveCode);
        QCOMPARE(inspect(editor).paintState().editorDimming, dimming);
        editor.server = nullptr;
    }
};

TESSARY_GUI_TEST_MAIN(DocumentFeaturesTest)
#include "tst_documentfeatures.moc"
