// The editor's language-server commands against the real server,
// clangd-16 with function argument placeholders, on a two-file C fixture
// (a.c calls f, b.c defines it) and a file with a missing semicolon: a
// completion snippet walked with Tab, the quick fix that came with a
// diagnostic, hover tips (only the latest request's), definition,
// references and rename through a host that sends the requests as the main
// window does.

#include "editor/commands/codeeditcodeactionpopup.h"
#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeedittooltip.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditline.h"
#include "languageserver/clangdserver.h"
#include "languageserver/navigationrequests.h"
#include "support/json.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/filetest.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"
#include "widgets/itemviews/studiolistwidget.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Snippets, Markdown hovers and the code actions of diagnostics.
const char *const initializeParams = R"({
  "processId": null,
  "rootUri": null,
  "capabilities": {
    "textDocument": {
      "completion": { "completionItem": { "snippetSupport": true } },
      "hover": { "contentFormat": ["markdown", "plaintext"] },
      "publishDiagnostics": { "codeActionsInline": true },
      "rename": { "prepareSupport": false }
    }
  }
})";

const char *const fileA = "int f(int a, int b);\n"        // 0
                          "int main(void)\n"              // 1
                          "{\n"                           // 2
                          "    int total = f(1, 2);\n"    // 3
                          "    return total + f(3, 4);\n" // 4
                          "}\n"                           // 5
                          "int g(void)\n"                 // 6
                          "{\n"                           // 7
                          "    return \n"                 // 8
                          "}\n";
const char *const fileB = "int f(int a, int b)\n"         // 0
                          "{\n"
                          "    return a + b;\n"
                          "}\n";
// The semicolon is missing at column 22, right after a=1. The rest is valid C, so gcc accepts the
// line once that one character is in.
const char *const fileC = "int main(void){int a=1 return a;}\n";

// Stands in for the main window: sends the requests with itself as the
// client, keeps the answers, and applies workspace edits to the open
// editors.
class Host : public lspeditortest::LanguageServerHost, public EditorHost, public LanguageServer::ClientInterface
{
public:
    // The server passed in is ignored in favour of the inherited server member, which initTestCase
    // sets. Editor positions are written line first, as in {3, 16}, while the request takes the
    // column first, hence the swapped order.
    void requestDefinition(const CodeEditBufferPosition &position, const Path &path,
                           LanguageServer::Server *) override
    {
        LanguageServer::definition(*server, this, uriOf(path), {position.column, position.line});
    }
    void requestRename(const CodeEditBufferPosition &position, const QString &uri, const QString &newName,
                       LanguageServer::Server *editorServer) override
    {
        LanguageServer::rename(*editorServer, this, uri, {position.column, position.line}, newName);
    }
    void findReferences(const QString &uri, const CodeEditBufferPosition &position) override
    {
        LanguageServer::references(*server, this, uri, {position.column, position.line}, true);
    }
    // Expects the changes form of a workspace edit, an object that maps each URI to its text
    // edits. Without such an object nothing changes, and edits for a URI that no listed editor has
    // are dropped.
    void applyDocumentChanges(const JSON::Value &edit) override
    {
        const JSON::Value *changes = edit.member(QStringLiteral("changes"));
        if (!changes || !changes->isObject())
            return;
        for (const auto &[uri, edits] : changes->toObject()) {
            for (CodeEdit *editor : editors) {
                if (editor->uri == uri)
                    inspect(editor).languageServer().applyTextEdits(*edits);
            }
        }
    }
    // Answers to requests sent with this object as client arrive here. A rename is applied to the
    // open editors at once; any other answer is kept as JSON text under its method name, replacing
    // an older one. A test that needs a fresh answer must therefore remove the entry before it
    // sends the request.
    void resultReceived(const QString &method, const JSON::Value &result, int) override
    {
        if (method == QLatin1String("textDocument/rename"))
            applyDocumentChanges(result);
        else
            answers[method] = result.toText(true);
    }

    static QString uriOf(const Path &path) { return QUrl::fromLocalFile(path.toString()).toString(); }

    // Borrowed pointers; the test's unique_ptrs own the editors. An editor has to leave this list
    // before it is destroyed, or the next rename would follow a dangling pointer.
    QList<CodeEdit *> editors;
    QMap<QString, QString> answers;
};

QStringList lines(const CodeEdit &editor)
{
    QStringList texts;
    for (int index = 0; index < inspect(editor).buffer().lineCount(); ++index)
        texts.append(inspect(editor).buffer().lineAt(index)->text);
    return texts;
}

// Fixed geometry: 8 pixels a character, 16 a line, no margins.
void fixGeometry(CodeEdit &editor)
{
    inspect(editor).fields().options.fontRendering = 1;
    inspect(editor).fields().iconGutterWidth = 0;
    editor.setFoldMarginWidth(0);
    editor.setLineNumberMode(0);
    inspect(editor).fields().lineHeight = 16;
    inspect(editor).fields().spaceWidth = 8;
}

void toolTipAt(CodeEdit &editor, int line, int column)
{
    CodeEditView *view = inspect(editor).fields().currentView;
    const QPoint point(column * 8 + 2, line * 16 + 4);
    QHelpEvent event(QEvent::ToolTip, point, view->mapToGlobal(point));
    QApplication::sendEvent(view, &event);
}

} // namespace

// The slots run in the order of their declaration and share the editors a and b, so they depend on
// each other: hover and definition look for f and must come before referencesAndRename, which
// turns f into sum in both files; completionSnippet then completes sum. quickFix works on a file
// of its own.
class ClangdUiTest : public QObject
{
    Q_OBJECT

private:
    editortest::TemporarySettings settings;
    QTemporaryDir folder;
    // Stays null when clangd-16 is not found. The tests check it before they touch a and b, which
    // are null in that case too.
    std::unique_ptr<LanguageServer::ClangdServer> server;
    Host host;
    // The C colouring, which the main window's file types would choose: the
    // hover goes to the server only for C documents.
    CodeEditCParser parser{false};
    std::unique_ptr<CodeEdit> a;
    std::unique_ptr<CodeEdit> b;

    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }

    // The text goes to disk first because the editor loads by path. The result is null when
    // writing or loading fails, and callers check for that. The host keeps a plain pointer to the
    // new editor, which has to be taken out again before the editor goes.
    std::unique_ptr<CodeEdit> open(const char *name, const char *text)
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
            return nullptr;
        file.close();
        auto editor = std::make_unique<CodeEdit>();
        if (!editor->load(Path(path(name))))
            return nullptr;
        editor->setParser(&parser);
        editor->resize(700, 400);
        editor->show();
        fixGeometry(*editor);
        host.editors.append(editor.get());
        return editor;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString clangd = testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
        if (clangd.isEmpty())
            return;
        editortest::setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        editortest::setSetting("Text Editor/Show Tooltip", QStringLiteral("true"));
        editortest::setSetting("Text Editor/Show Diagnostics", QStringLiteral("true"));
        // With placeholders switched on, clangd completes a call with its parameters as tab stops,
        // sum(int a, int b), which completionSnippet relies on.
        server = std::make_unique<LanguageServer::ClangdServer>(
            clangd, QStringList{QStringLiteral("--log=error"), QStringLiteral("--function-arg-placeholders")});
        server->setInitializeParams(QString::fromLatin1(initializeParams));
        if (qEnvironmentVariableIsSet("CLANGDUI_LOG")) {
            server->setLogLevel(3);
            server->setLogFunction([](const char *line) { fprintf(stderr, "%s\n", line); });
        }
        // Attached before start() so that the answer to initialize is not missed. The wait below
        // takes non-null user data as the sign that the session is ready, and only then are
        // documents opened.
        lspeditortest::attachLegendOnInitialize(*server);
        host.server = server.get();
        setGuiHost(&host);
        setEditorHost(&host);
        QVERIFY(server->start());
        QVERIFY(QTest::qWaitFor([this] { return server->userData() != nullptr; }, 30000));
        a = open("a.c", fileA);
        b = open("b.c", fileB);
        QVERIFY(a && b);
    }
    void cleanupTestCase()
    {
        // Rename and completion leave the editors modified, so closing them may ask whether to
        // save; the queued answers decline. The editors are destroyed while their hosts and the
        // server still exist.
        filetest::QueuedAnswers discard({StudioDialog::No, StudioDialog::No, StudioDialog::No});
        host.editors.clear();
        a.reset();
        b.reset();
        setEditorHost(nullptr);
        setGuiHost(nullptr);
        server.reset();
    }

    // Hover over a function shows its signature; of two requests sent
    // before an answer only the second's tip appears.
    void hover()
    {
        QVERIFY(server);
        CodeEditToolTip *tip = CodeEditToolTip::instance();
        tip->hide();
        toolTipAt(*a, 3, 16);
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 60000);
        QVERIFY2(tip->label()->text().contains(QLatin1String("int f(int a, int b)")),
                 qPrintable(tip->label()->text()));
        tip->hide();
        // The first event points at the call f, the second at total. Both are sent without a
        // return to the event loop in between, so the first request is outdated before its answer
        // can be shown.
        toolTipAt(*a, 3, 16);
        toolTipAt(*a, 4, 12);
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 60000);
        // Leaves time for a late first answer, which would replace the tip if it were not
        // discarded.
        QTest::qWait(200);
        const QString text = tip->label()->text();
        // The text looked for is int f( and not just f(, because a tip for total may quote its
        // initializer f(1, 2).
        QVERIFY2(text.contains(QLatin1String("total")) && !text.contains(QLatin1String("int f(")), qPrintable(text));
        tip->hide();
    }

    // Go to definition from the call reaches b.c's first line (once b.c
    // is indexed; until then the server may answer a.c's declaration).
    void definition()
    {
        QVERIFY(server);
        const QString target = Host::uriOf(Path(path("b.c")));
        // Each attempt is a whole request: drop the old answer, ask again, wait up to 10 seconds
        // for the new one and look for b.c in it. Waiting on a single answer would not do, since
        // one given before b.c is indexed stays as it is. Without the removal the stale answer
        // would end the inner wait at once.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                host.answers.remove(QStringLiteral("textDocument/definition"));
                a->setCaretPosition({3, 16});
                a->goToDefinition();
                return QTest::qWaitFor(
                           [&] { return host.answers.contains(QStringLiteral("textDocument/definition")); }, 10000)
                       && host.answers.value(QStringLiteral("textDocument/definition")).contains(target);
            }(),
            60000);
        const JSON::Value answer(host.answers.value(QStringLiteral("textDocument/definition")));
        QVERIFY(answer.isArray() && !answer.toArray().empty());
        QCOMPARE(answer.toArray()[0]->stringAt(QStringLiteral("uri")), target);
        QCOMPARE(int(answer.toArray()[0]->numberAt(QStringLiteral("range/start/line"))), 0);
    }

    // References list both files; rename changes both.
    void referencesAndRename()
    {
        QVERIFY(server);
        const QString inB = Host::uriOf(Path(path("b.c")));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                host.answers.remove(QStringLiteral("textDocument/references"));
                a->setCaretPosition({4, 19});
                a->findReferences();
                return QTest::qWaitFor(
                           [&] { return host.answers.contains(QStringLiteral("textDocument/references")); }, 10000)
                       && host.answers.value(QStringLiteral("textDocument/references")).contains(inB);
            }(),
            60000);
        const JSON::Value references(host.answers.value(QStringLiteral("textDocument/references")));
        // The declaration and two calls in a.c, and the definition in b.c.
        QCOMPARE(int(references.toArray().size()), 4);

        a->setCaretPosition({3, 16});
        // Takes the place of the question for the new name. It answers sum only when the proposed
        // text is f, the name under the caret, so a wrong proposal yields no name and the wait for
        // the renamed line fails.
        CodeEditNavigationOperations::setTextQuestion([](QWidget *, const QString &, const QString &, const QString &text) {
            return text == QLatin1String("f") ? std::optional<QString>(QStringLiteral("sum")) : std::nullopt;
        });
        a->renameSymbol();
        CodeEditNavigationOperations::setTextQuestion({});
        // applyDocumentChanges edits both files within one call, so once b shows the new name, a
        // can be compared without another wait.
        QTRY_COMPARE_WITH_TIMEOUT(inspect(*b).buffer().lineAt(0)->text, QStringLiteral("int sum(int a, int b)"), 60000);
        QCOMPARE(lines(*a).mid(0, 5),
                 (QStringList{QStringLiteral("int sum(int a, int b);"), QStringLiteral("int main(void)"),
                              QStringLiteral("{"), QStringLiteral("    int total = sum(1, 2);"),
                              QStringLiteral("    return total + sum(3, 4);")}));
    }

    // Completing the declared function inserts its parameters as two
    // placeholders that Tab walks to the final stop.
    void completionSnippet()
    {
        QVERIFY(server);
        a->beginTransaction(0, 0);
        a->insertTextAt({8, 11}, QStringLiteral("su"), true);
        a->endTransaction();
        a->setCaretPosition({8, 13});
        a->showSuggestions();
        // Gives null until the list is visible and has a row whose label begins with sum(. It is
        // called afresh for accept(), so the suggestion comes from the list as it is at that
        // moment.
        auto findRow = [] () -> CodeEditSuggestion * {
            auto *popup = CodeEditSignatureAndSuggestionPopup::instance();
            if (!popup || !popup->isListVisible())
                return nullptr;
            for (int row = 0; row < popup->list()->count(); ++row) {
                auto *widget =
                    qobject_cast<SuggestionItemWidget *>(popup->list()->itemWidget(popup->list()->item(row)));
                if (widget && widget->suggestion()->label().startsWith(QLatin1String("sum(")))
                    return widget->suggestion();
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(findRow(), 60000);
        findRow()->accept(a.get());
        QCOMPARE(inspect(*a).buffer().lineAt(8)->text, QStringLiteral("    return sum(int a, int b)"));
        // Marks read as start+length:number. In the line just compared, int a covers columns 15 to
        // 19, int b 22 to 26, and the final stop is at 28, after the closing parenthesis.
        QCOMPARE(lspeditortest::marks(*a, 8, 1),
                 (QStringList{QStringLiteral("15+5:0"), QStringLiteral("22+5:0"), QStringLiteral("28+1:2147483647")}));
        QCOMPARE(a->selectedText(), QStringLiteral("int a"));
        QTest::keyClick(a.get(), Qt::Key_Tab);
        QCOMPARE(a->selectedText(), QStringLiteral("int b"));
        QTest::keyClick(a.get(), Qt::Key_Tab);
        QCOMPARE(inspect(*a).caret().position(), CodeEditBufferPosition(8, 28));
        QVERIFY(lspeditortest::marks(*a, 8, 1).isEmpty());
        delete CodeEditSignatureAndSuggestionPopup::instance();
    }

    // The diagnostic of the missing semicolon carries clangd's fix; applied,
    // the file compiles.
    void quickFix()
    {
        QVERIFY(server);
        const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
        if (gcc.isEmpty())
            return;
        std::unique_ptr<CodeEdit> c = open("c.c", fileC);
        QVERIFY(c);
        // The annotations pointer is null while the line has none, and the cast passes over
        // annotations that are not diagnostics. A diagnostic without code actions does not count.
        auto hasFix = [&c] {
            const CodeEditLine *line = inspect(*c).buffer().lineAt(0);
            if (!line || !line->annotations)
                return false;

            for (const auto &mark : line->annotations->items) {
                const auto *diagnostic = dynamic_cast<const CodeEditLineDiagnosticAnnotation *>(mark.get());
                if (diagnostic && !diagnostic->codeActions.isEmpty())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(hasFix(), 60000);
        c->setCaretPosition({0, 35});
        c->quickFix();
        // Checked without waiting: the actions came with the diagnostic, so the popup needs no
        // further answer from the server.
        CodeEditCodeActionPopup *popup = CodeEditCodeActionPopup::instance(false);
        QVERIFY(popup && popup->isVisible());
        // Stays -1 if no label matches; the check below then prints the first label offered, or an
        // empty text for an empty list.
        int row = -1;
        for (int index = 0; index < popup->list()->count(); ++index)
            if (popup->list()->item(index)->text().startsWith(QLatin1String("insert ';'")))
                row = index;
        QVERIFY2(row >= 0, qPrintable(popup->list()->count() ? popup->list()->item(0)->text() : QString()));
        popup->applyCodeAction(popup->list()->item(row));
        QCOMPARE(inspect(*c).buffer().lineAt(0)->text, QStringLiteral("int main(void){int a=1; return a;}"));
        // The action changed the editor's buffer, not the file, so the new text has to be written
        // out before gcc can judge it.
        QFile file(path("c.c"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines(*c).join(QLatin1Char('\n')).toUtf8());
        file.close();
        QProcess compiler;
        compiler.start(gcc, {QStringLiteral("-fsyntax-only"), path("c.c")});
        QVERIFY(compiler.waitForFinished(30000));
        QCOMPARE(compiler.exitCode(), 0);
        host.editors.removeAll(c.get());
        filetest::QueuedAnswers discard({StudioDialog::No});
        c.reset();
    }
};

TESSARY_GUI_TEST_MAIN(ClangdUiTest)
#include "tst_clangdui.moc"
