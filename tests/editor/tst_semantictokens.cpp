// Semantic tokens of an editor document: the request 250 ms after the
// diagnostics, full and delta answers, the colouring styles, inactive code,
// the include and function lists, and answers that do not fit (the fake
// server's transcripts data/lsp/semantictokens.json and kindthree.json).

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "editor/core/codeeditsemantictokens.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/filetest.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"

#include <QTest>

using lspeditortest::EditorSession;
using lspeditortest::marks;

namespace {

const char *const documentText = "#include<stdio.h>\n  #include \"a.h\"\nint foo(int a, char *b)\n"
                                 "// whole line comment\n// another one\nint x; // partial\n#include <a.h\n"
                                 "// third\n#import <a.h>\n#include\nvoid bar()\nclass K { K(); };";

QList<int> inactiveLines(const CodeEdit &editor)
{
    QList<int> lines;
    for (int index = 0; index < inspect(editor).buffer().lineCount(); ++index)
        if (inspect(editor).buffer().lineAt(index)->flags & CodeEditLine::InactiveCode)
            lines.append(index);
    return lines;
}

QStringList entries(const QList<QPair<int, QString>> &list)
{
    QStringList texts;
    for (const auto &[line, text] : list)
        texts.append(QStringLiteral("%1 %2").arg(line).arg(text));
    return texts;
}

// Holds the editor's request timer back: its ticks never reach it, so it
// stays active once started until the test lets its request go
// (requestTokens); a slow machine cannot send one behind the test's back.
class HeldTicks : public QObject
{
public:
    explicit HeldTicks(CodeEdit &editor) { inspect(editor).fields().semanticTokenTimer.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Timer; }
};

// Lets the timer's request go out, as its timeout would.
bool requestTokens(EditorSession &session, int messagesBefore)
{
    CodeEdit &editor = *session.editor;
    if (!inspect(editor).fields().semanticTokenTimer.isActive()
        || inspect(editor).fields().semanticTokenTimer.interval() != 250)
        return false;
    inspect(editor).fields().semanticTokenTimer.stop();
    editor.sendLanguageServerSemanticTokenRequest();
    return session.waitForMessages(messagesBefore + 1);
}

} // namespace

class SemanticTokensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversation()
    {
        EditorSession session(QStringLiteral("semantictokens.json"), QString::fromUtf8(documentText));
        QVERIFY(session.open());
        CodeEdit &editor = *session.editor;
        const HeldTicks held(editor);
        auto &state = inspect(editor).languageServerState();
        // The diagnostics (none) start the timer; its request is a full one.
        QVERIFY(session.waitForMessages(2));
        QVERIFY(requestTokens(session, 2));
        QTRY_COMPARE(state.semanticTokens.resultId, QStringLiteral("r1"));
        QCOMPARE(marks(editor, 2, 3), (QStringList{QStringLiteral("4+3:9"), QStringLiteral("12+1:71"),
                                                   QStringLiteral("21+1:71")}));
        QCOMPARE(marks(editor, 5, 3), QStringList{QStringLiteral("4+1:71")});
        // Two tokens on one line, at d1 and d1 + d2; a class, then its
        // constructor.
        QCOMPARE(marks(editor, 11, 3), (QStringList{QStringLiteral("6+1:66"), QStringLiteral("10+1:9")}));
        QCOMPARE(inactiveLines(editor), (QList<int>{3, 4, 7}));
        QCOMPARE(entries(state.includeList),
                 (QStringList{QStringLiteral("0 <stdio.h>"), QStringLiteral("1 \"a.h\"")}));
        QCOMPARE(entries(state.functionList),
                 (QStringList{QStringLiteral("2 foo (int a, char *b)"), QStringLiteral("10 bar ()")}));

        // A delta against the result id.
        inspect(editor).fields().semanticTokenTimer.start(250);
        QVERIFY(requestTokens(session, 3));
        QTRY_COMPARE(state.semanticTokens.resultId, QStringLiteral("r2"));
        QCOMPARE(marks(editor, 5, 3), QStringList{QStringLiteral("0+3:70")});

        // A delta whose start lies beyond the words keeps them, drops the
        // result id and starts the timer: the next request is a full one.
        inspect(editor).fields().semanticTokenTimer.start(250);
        QVERIFY(requestTokens(session, 4));
        QTRY_VERIFY(inspect(editor).fields().semanticTokenTimer.isActive());
        QVERIFY(state.semanticTokens.resultId.isEmpty());
        QCOMPARE(marks(editor, 5, 3), QStringList{QStringLiteral("0+3:70")});
        QVERIFY(requestTokens(session, 5));
        QTRY_COMPARE(state.semanticTokens.resultId, QStringLiteral("r4"));
        QCOMPARE(marks(editor, 5, 3), QStringList{QStringLiteral("4+1:71")});

        // A negative delete count: the same.
        inspect(editor).fields().semanticTokenTimer.start(250);
        QVERIFY(requestTokens(session, 6));
        QTRY_VERIFY(inspect(editor).fields().semanticTokenTimer.isActive());
        QVERIFY(state.semanticTokens.resultId.isEmpty());
        // Data that is not a multiple of 5: the last whole token is the
        // last one decoded.
        QVERIFY(requestTokens(session, 7));
        QTRY_COMPARE(state.semanticTokens.resultId, QStringLiteral("r6"));
        QCOMPARE(marks(editor, 11, 3), QStringList{QStringLiteral("6+1:66")});

        // Tokens past their line or past the document are skipped.
        inspect(editor).fields().semanticTokenTimer.start(250);
        QVERIFY(requestTokens(session, 8));
        QTRY_COMPARE(state.semanticTokens.resultId, QStringLiteral("r7"));
        for (int line = 0; line < inspect(editor).buffer().lineCount(); ++line)
            QVERIFY(marks(editor, line, 3).isEmpty());
        QVERIFY(inactiveLines(editor).isEmpty());

        // Requests are remembered by kind, the latest of each: the answer to
        // the older highlight request finds no entry; the others take
        // theirs out.
        QVERIFY(!inspect(editor).fields().semanticTokenTimer.isActive());
        inspect(editor).languageServer().requestDocumentHighlight();
        inspect(editor).languageServer().requestDocumentHighlight();
        // The links are asked for only while the pointer is over the editor.
        editor.setAttribute(Qt::WA_UnderMouse);
        Q_EMIT guiHost()->controlKeyboardModifierChanged(Qt::ControlModifier);
        QCOMPARE(state.pendingRequests.size(), size_t(2));
        QTRY_VERIFY(state.pendingRequests.empty());

        // The server's refresh request, which follows, restarts the timer.
        QTRY_VERIFY(inspect(editor).fields().semanticTokenTimer.isActive());
        inspect(editor).fields().semanticTokenTimer.stop();
        filetest::QueuedAnswers discard({StudioDialog::No}); // a modified document asks first
        editor.close(false);
        QTRY_COMPARE_WITH_TIMEOUT(session.run.report(), QStringLiteral("ok"), 10000);
    }

    // A document of language kind 3 gets neither diagnostics nor colours;
    // its include and function lists are still made.
    void languageKindThree()
    {
        EditorSession session(QStringLiteral("kindthree.json"), QString::fromUtf8(documentText), 3);
        QVERIFY(session.open());
        CodeEdit &editor = *session.editor;
        const HeldTicks held(editor);
        QVERIFY(!inspect(editor).languageServerState().diagnosticsShown);
        QVERIFY(session.waitForMessages(2));
        QVERIFY(marks(editor, 2, 0).isEmpty());
        QVERIFY(requestTokens(session, 2));
        QTRY_COMPARE(inspect(editor).languageServerState().semanticTokens.resultId, QStringLiteral("r1"));
        for (int line = 0; line < inspect(editor).buffer().lineCount(); ++line)
            QVERIFY(marks(editor, line, 3).isEmpty());
        QCOMPARE(inspect(editor).languageServerState().includeList.size(), 2);
        QCOMPARE(inspect(editor).languageServerState().functionList.size(), 2);
        filetest::QueuedAnswers discard({StudioDialog::No}); // a modified document asks first
        editor.close(false);
        QTRY_COMPARE_WITH_TIMEOUT(session.run.report(), QStringLiteral("ok"), 10000);
    }

    void styles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<int>("style");
        QTest::newRow("class") << QStringLiteral("class") << 0u << 66;
        QTest::newRow("constructor") << QStringLiteral("class") << 4u << 9;
        QTest::newRow("enum") << QStringLiteral("enum") << 0u << 67;
        QTest::newRow("enum member") << QStringLiteral("enumMember") << 0u << 68;
        QTest::newRow("function") << QStringLiteral("function") << 0u << 9;
        QTest::newRow("second function type") << QStringLiteral("function2") << 0u << 9;
        QTest::newRow("method") << QStringLiteral("method") << 0u << 9;
        QTest::newRow("macro") << QStringLiteral("macro") << 0u << 69;
        QTest::newRow("type") << QStringLiteral("type") << 0u << 70;
        QTest::newRow("parameter") << QStringLiteral("parameter") << 0u << 71;
        QTest::newRow("property") << QStringLiteral("property") << 0u << 71;
        QTest::newRow("variable") << QStringLiteral("variable") << 2u << 71;
        QTest::newRow("comment") << QStringLiteral("comment") << 0u << 0;
        QTest::newRow("namespace") << QStringLiteral("namespace") << 0u << 0;
    }
    void styles()
    {
        QFETCH(QString, type);
        QFETCH(uint, modifiers);
        QFETCH(int, style);
        LanguageServer::Server server(QStringLiteral("unused"), {});
        server.setTokenTypes({QStringLiteral("class"),    QStringLiteral("enum"),      QStringLiteral("enumMember"),
                              QStringLiteral("function"), QStringLiteral("method"),    QStringLiteral("macro"),
                              QStringLiteral("type"),     QStringLiteral("parameter"), QStringLiteral("property"),
                              QStringLiteral("variable"), QStringLiteral("comment"),   QStringLiteral("namespace"),
                              QStringLiteral("function")});
        server.setTokenModifiers({QStringLiteral("declaration"), QStringLiteral("definition"),
                                  QStringLiteral("constructorOrDestructor")});
        StudioLanguageServer::UserData legend;
        legend.readLegend(server);
        const CodeEditSemanticTokenDecoder decoder(legend, true, {});
        const int index = type == QLatin1String("function2") ? 12 : server.tokenTypeIndex(type);
        QCOMPARE(decoder.style(quint32(index), modifiers), style);
    }

    void includeTargets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");   // empty: no include
        QTest::newRow("no blank") << QStringLiteral("#include<stdio.h>") << QStringLiteral("<stdio.h>");
        QTest::newRow("blanks and quotes") << QStringLiteral("  #include \"a.h\" // x") << QStringLiteral("\"a.h\"");
        QTest::newRow("tab before the name") << QStringLiteral("#include\t<b.h>") << QStringLiteral("<b.h>");
        QTest::newRow("unterminated") << QStringLiteral("#include <a.h") << QString();
        QTest::newRow("import") << QStringLiteral("#import <a.h>") << QString();
        QTest::newRow("bare") << QStringLiteral("#include") << QString();
        QTest::newRow("blank after the sign") << QStringLiteral("# include <a.h>") << QString();
        QTest::newRow("other opening") << QStringLiteral("#include a.h") << QString();
        QTest::newRow("short line") << QStringLiteral("#inc") << QString();
    }
    void includeTargets()
    {
        QFETCH(QString, text);
        QFETCH(QString, target);
        const CodeEditLine line(text);
        QString found;
        QCOMPARE(line.includeTarget(found), !target.isEmpty());
        if (!target.isEmpty())
            QCOMPARE(found, target);
    }

    void functionListEntries_data()
    {
        QTest::addColumn<QString>("collected");
        QTest::addColumn<QString>("entry");
        QTest::newRow("unnamed parameters") << QStringLiteral("foo(int, char *") << QStringLiteral("foo (int, char *)");
        QTest::newRow("no parenthesis") << QStringLiteral("bar") << QStringLiteral("bar ()");
        QTest::newRow("empty") << QString() << QStringLiteral(" ()");
        QTest::newRow("blanks folded")
            << QStringLiteral("int  main(int argc,char** argv") << QStringLiteral("int main (int argc, char** argv)");
        // Parameter names left out of compactly written code: the comma
        // still gets its blank, a '*' only one the code had.
        QTest::newRow("compact code") << QStringLiteral("f(int,char *") << QStringLiteral("f (int, char *)");
        QTest::newRow("compact pointer") << QStringLiteral("f(int,char*") << QStringLiteral("f (int, char*)");
        QTest::newRow("a line break is a blank") << QStringLiteral("f(int a,\n      int b") << QStringLiteral("f (int a, int b)");
    }
    void functionListEntries()
    {
        QFETCH(QString, collected);
        QFETCH(QString, entry);
        QList<QPair<int, QString>> list;
        CodeEditLanguageServerOperations::addFunctionListEntry(collected, 7, list);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().first, 7);
        QCOMPARE(list.first().second, entry);
        QVERIFY(collected.isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(SemanticTokensTest)
#include "tst_semantictokens.moc"
