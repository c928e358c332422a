// The editor as a language-server document: the messages it sends as it
// opens, changes and closes, and the diagnostics the server publishes
// turned into marks on its lines. The fake server's transcript
// (data/lsp/diagnostics.json) checks every message the editor sends; the
// editor's document-highlight request serves as the test's "go on".

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "support/json.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/filetest.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"

#include <QTest>

using lspeditortest::EditorSession;
using lspeditortest::marks;

namespace {

const char *const documentText = "int main(void)\n{\n    int x = ;\n    foo();\n    return bar(1,\n"
                                 "               2,\n               3);\n}";

} // namespace

class DiagnosticsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversation()
    {
        EditorSession session(QStringLiteral("diagnostics.json"), QString::fromUtf8(documentText));
        editortest::setSetting("Text Editor/Show Diagnostics", QStringLiteral("true"));
        QVERIFY(session.open());
        CodeEdit &editor = *session.editor;
        QVERIFY(editor.server);
        QVERIFY(inspect(editor).languageServerState().diagnosticsShown);
        editor.splitWindow();
        QVERIFY(editor.view(1));

        // Diagnostics of a version one less than the document's change
        // nothing, not even the token timer.
        QVERIFY(session.waitForMessages(2));
        QVERIFY(marks(editor, 2, 0).isEmpty());
        QVERIFY(!inspect(editor).fields().semanticTokenTimer.isActive());
        session.paints = 0;
        inspect(editor).languageServer().requestDocumentHighlight();

        // The current version's diagnostics: marked on their start lines,
        // repainting each view once for the batch.
        QTRY_VERIFY(!marks(editor, 2, 0).isEmpty());
        QCOMPARE(marks(editor, 2, 0), QStringList{QStringLiteral("12+1:0")});
        // Two with the same start: the later one first.
        QCOMPARE(marks(editor, 3, 0), (QStringList{QStringLiteral("4+5:0"), QStringLiteral("4+3:1")}));
        // Severities 3 and 4 are both suggestions; 0 and 5 give no mark.
        QCOMPARE(marks(editor, 0, 0), QStringList{QStringLiteral("0+3:2")});
        QCOMPARE(marks(editor, 1, 0), QStringList{QStringLiteral("0+1:2")});
        QVERIFY(marks(editor, 7, 0).isEmpty());
        // Over three lines: from its start to the end of its first line.
        QCOMPARE(marks(editor, 4, 0), QStringList{QStringLiteral("11+6:1")});
        QVERIFY(marks(editor, 5, 0).isEmpty());
        QCOMPARE(inspect(editor).buffer().lineAt(3)->flags & CodeEditLine::DiagnosticLevels, 0x3000000u);
        QCOMPARE(inspect(editor).buffer().lineAt(0)->flags & CodeEditLine::DiagnosticLevels, 0x4000000u);
        const auto &mark = static_cast<const CodeEditLineDiagnosticAnnotation &>(
            *inspect(editor).buffer().lineAt(3)->annotations->items.front());
        QCOMPARE(mark.message, QStringLiteral("call to undeclared function"));
        QCOMPARE(mark.codeActions, QStringLiteral(R"([{"title":"fix"}])"));
        QVERIFY(session.log.contains(QStringLiteral("DIAGNOSTIC - None: severity zero (0, 7) - (1, 7) []")));
        QVERIFY(session.log.contains(QStringLiteral("DIAGNOSTIC - None: severity five (0, 7) - (1, 7) []")));
        QVERIFY(session.log.contains(
            QStringLiteral("DIAGNOSTIC - Error: expected expression (12, 2) - (13, 2) [expected_expression]")));
        QCOMPARE(session.paints, 2);
        // Tokens are asked for 250 ms after the diagnostics.
        QVERIFY(inspect(editor).fields().semanticTokenTimer.isActive());
        QCOMPARE(inspect(editor).fields().semanticTokenTimer.interval(), 250);
        inspect(editor).fields().semanticTokenTimer.stop();

        // The same message again repaints nothing.
        session.paints = 0;
        const int read = session.messagesRead();
        inspect(editor).languageServer().requestDocumentHighlight();
        QVERIFY(session.waitForMessages(read + 1));
        QCOMPARE(session.paints, 0);
        QCOMPARE(marks(editor, 2, 0), QStringList{QStringLiteral("12+1:0")});

        // Off removes every mark; on again shows none until the next
        // publication.
        editortest::setSetting("Text Editor/Show Diagnostics", QStringLiteral("false"));
        inspect(editor).languageServer().updateDiagnosticsEnabled();
        for (int line = 0; line < inspect(editor).buffer().lineCount(); ++line) {
            QVERIFY(marks(editor, line, 0).isEmpty());
            QCOMPARE(inspect(editor).buffer().lineAt(line)->flags & CodeEditLine::DiagnosticLevels, 0u);
        }
        editortest::setSetting("Text Editor/Show Diagnostics", QStringLiteral("true"));
        inspect(editor).languageServer().updateDiagnosticsEnabled();
        QVERIFY(marks(editor, 2, 0).isEmpty());
        inspect(editor).languageServer().requestDocumentHighlight();
        QTRY_COMPARE(marks(editor, 2, 0), QStringList{QStringLiteral("12+1:0")});

        // A typed character and a moved line, then closing the editor.
        editor.insertTextAt(CodeEditBufferPosition(0, 0), QStringLiteral("x"), true);
        QCOMPARE(editor.version, 2);
        // Marks of the changed line keep to their text.
        QCOMPARE(marks(editor, 0, 0), QStringList{QStringLiteral("1+3:2")});
        editor.moveLines(2, 1, 1, true);
        QCOMPARE(editor.version, 4);
        QCOMPARE(inspect(editor).buffer().lineAt(3)->text, QStringLiteral("    int x = ;"));
        QCOMPARE(marks(editor, 3, 0), QStringList{QStringLiteral("12+1:0")});
        filetest::QueuedAnswers discard({StudioDialog::No}); // a modified document asks first
        editor.close(false);
        QVERIFY(!editor.server);
        QTRY_COMPARE_WITH_TIMEOUT(session.run.report(), QStringLiteral("ok"), 10000);
    }

    // Diagnostics land only on the version they name, and only an exact int
    // names one: a fraction is not truncated onto the document's version,
    // a number beyond int is not held at its end (nor cast).
    void publishedVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("marked");
        QTest::newRow("the document's") << "7" << true;
        QTest::newRow("another") << "6" << false;
        QTest::newRow("fraction of the document's") << "7.5" << false;
        QTest::newRow("beyond int") << "3e9" << false;
        QTest::newRow("far below int") << "-1e300" << false;
    }
    void publishedVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, marked);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("int x = ;")});
        editor.version = 7;
        inspect(editor).languageServerState().diagnosticsShown = true;
        const JSON::Value params(
            QStringLiteral(R"({"uri":"file:///a.c","version":%1,"diagnostics":[{"range":{"start":{"line":0,)"
                           R"("character":8},"end":{"line":0,"character":9}},"severity":1,"message":"expected"}]})")
                .arg(version));
        editor.notificationReceived(QStringLiteral("textDocument/publishDiagnostics"), params);
        QCOMPARE(!marks(editor, 0, 0).isEmpty(), marked);
    }
};

TESSARY_GUI_TEST_MAIN(DiagnosticsTest)
#include "tst_diagnostics.moc"
