// Completion, signature help, hover and formatting against the real
// language server, clangd-16, on a temporary C file.

#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeedittooltip.h"
#include "editor/core/codeedit.h"
#include "languageserver/clangdserver.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/filetest.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"
#include "widgets/itemviews/studiolistwidget.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

// What the editor relies on: snippets, Markdown hovers and parameter
// offsets in signatures.
const char *const initializeParams = R"({
  "processId": null,
  "rootUri": null,
  "capabilities": {
    "textDocument": {
      "completion": { "completionItem": { "snippetSupport": true } },
      "hover": { "contentFormat": ["markdown", "plaintext"] },
      "signatureHelp": { "signatureInformation": { "parameterInformation": { "labelOffsetSupport": true } } }
    }
  }
})";

const char *const source = "#include <stdio.h>\n"
                           "int  x=1;\n"                  // 1
                           "unsigned long count = 3;\n"   // 2
                           "int main(void)\n"
                           "{\n"
                           "    pri;\n"                   // 5
                           "    printf(\n"                // 6
                           "    return (int)count;\n"     // 7
                           "}\n";

// Returns the labels now in the suggestion list. It is polled while the answer is still on its
// way, so no popup, or one without a visible list, gives an empty list instead of a failure. Rows
// drawn by another kind of widget are passed over.
QStringList rowLabels()
{
    QStringList labels;
    auto *popup = CodeEditSignatureAndSuggestionPopup::instance();
    if (!popup || !popup->isListVisible())
        return labels;
    for (int row = 0; row < popup->list()->count(); ++row)
        if (auto *widget = qobject_cast<SuggestionItemWidget *>(popup->list()->itemWidget(popup->list()->item(row))))
            labels.append(widget->suggestion()->label());
    return labels;
}

} // namespace

// Both tests drive a real editor window and wait for what the user would see. The popup is one
// shared object for suggestions and signatures, so the tests delete it between checks to keep an
// old one from passing for a new answer.
class ClangdFeaturesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The four features share one session to save server starts. Formatting comes last because it
    // changes the text, and the positions used before it would no longer be certain.
    void features()
    {
        const QString clangd = testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
        if (clangd.isEmpty())
            return;
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        // Debian's C library may declare printf as a macro too.
        editortest::setSetting("Text Editor/Preprocessor Definition Suggestions", QStringLiteral("true"));
        lspeditortest::ClangdSession session(clangd, initializeParams, source);
        QVERIFY(session.start());
        QVERIFY(session.open());
        LanguageServer::ClangdServer &server = session.server;
        CodeEdit *editor = session.editor.get();
        editor->resize(700, 400);
        editor->show();
        // The popups and the tooltip belong to a window on screen, so the requests wait until the
        // editor is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(editor));

        // Completion after "pri" offers printf.
        editor->setCaretPosition({5, 7});
        editor->showSuggestions();
        // The word boundary lets a label go on with a bracket, but keeps out longer names such as
        // printf_x, where the underscore still belongs to the word.
        QTRY_VERIFY_WITH_TIMEOUT(rowLabels().filter(QRegularExpression(QStringLiteral("^printf\\b"))).size() > 0, 60000);
        inspect(editor).languageServer().hideSuggestions();
        // With the old popup gone, the wait for the signature cannot be met by what the completion
        // left behind.
        delete CodeEditSignatureAndSuggestionPopup::instance();

        // Signature help inside "printf(" marks its first parameter.
        editor->setCaretPosition({6, 11});
        inspect(editor).languageServer().requestSignatureHelp();
        QTRY_VERIFY_WITH_TIMEOUT(CodeEditSignatureAndSuggestionPopup::instance()
                                     && CodeEditSignatureAndSuggestionPopup::instance()->isSignatureVisible(),
                                 60000);
        const QString signature = CodeEditSignatureAndSuggestionPopup::instance()->signatureLabel()->text();
        // The underline opens directly after the bracket, so the first parameter is the marked
        // one. The rest is left open, because the C library decides how the declaration goes on.
        QVERIFY2(signature.startsWith(QLatin1String("printf(<u>const char")), qPrintable(signature));
        delete CodeEditSignatureAndSuggestionPopup::instance();

        // Hover over a variable names its type (at its declaration: the
        // unfinished call makes the rest of main unreadable).
        auto &state = inspect(editor).languageServerState();
        // This stands in for the mouse: the view and the point are filled in by hand, and the
        // request is stored under key 9 for its answer to be matched.
        state.hoverRequestView = inspect(editor).fields().currentView;
        state.hoverPoint = QPoint(40, 2);
        state.pendingRequests[9] = server.hover(editor, {14, 2});
        QTRY_VERIFY_WITH_TIMEOUT(CodeEditToolTip::instance()->isVisible(), 60000);
        QVERIFY2(CodeEditToolTip::instance()->label()->text().contains(QLatin1String("unsigned long")),
                 qPrintable(CodeEditToolTip::instance()->label()->text()));
        CodeEditToolTip::instance()->hide();

        // Formatting, one undo step.
        editor->sourceFormat();
        // The wait is for the text itself, since the edits come with a later answer of the server.
        QTRY_COMPARE_WITH_TIMEOUT(inspect(editor).buffer().lineAt(1)->text, QStringLiteral("int x = 1;"), 60000);
        // A single undo has to restore the old spacing. Had the formatting been recorded in
        // several steps, part of it could remain.
        editor->undo();
        QCOMPARE(inspect(editor).buffer().lineAt(1)->text, QStringLiteral("int  x=1;"));

        filetest::QueuedAnswers discard({StudioDialog::No}); // a modified document asks first
        editor->close(false);
    }

    // Typing a call shows its signature; typing the call's ')' asks again,
    // and the tip shows the call still around the caret, or goes once no
    // call is.
    void signatureTipFollowsTheCall_data()
    {
        // An empty tip means that no signature may be showing at the end. In the last row the
        // bracket closes twice(), but the caret is still inside add(, so the tip has to return to
        // the outer call.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tip");
        QTest::newRow("a call") << QStringLiteral("add(") << QStringLiteral("add(");
        QTest::newRow("the call closed") << QStringLiteral("add(1, 2)") << QString();
        QTest::newRow("the call closed and ended") << QStringLiteral("add(1, 2);") << QString();
        QTest::newRow("an inner call closed") << QStringLiteral("add(twice(1)") << QStringLiteral("add(");
    }
    void signatureTipFollowsTheCall()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tip);
        const QString clangd = testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
        if (clangd.isEmpty())
            return;
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        // Suggestions while typing are switched off, because their list would come up in the same
        // popup as the signature under test.
        editortest::setSetting("Text Editor/Suggest Completion While Typing", QStringLiteral("false"));
        lspeditortest::ClangdSession session(clangd, initializeParams,
                                             "int add(int a, int b);\n"
                                             "int twice(int v);\n"
                                             "int main(void)\n"
                                             "{\n"
                                             "    \n"     // 4
                                             "}\n");
        QVERIFY(session.start());
        QVERIFY(session.open());
        CodeEdit *editor = session.editor.get();
        editor->resize(700, 400);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        editor->setCaretPosition({4, 4});
        // Held by reference, so each poll below sees the current requests and not a copy from
        // before the typing.
        const auto &pending = inspect(editor).languageServerState().pendingRequests;
        // Keys go in one at a time. Key 11 stands for the signature request; a character that
        // causes none passes the wait at once, and the others wait for their answer, so no late
        // answer for an earlier text can decide the result.
        for (const QChar character : typed) {
            QTest::keyClicks(editor, QString(character));
            // Each signature request answered before the next key.
            QTRY_VERIFY_WITH_TIMEOUT(!pending.count(11), 60000);
        }
        auto *popup = CodeEditSignatureAndSuggestionPopup::instance();
        // The popup may be gone once the call is closed, so the pointer is tested first. A popup
        // that is hidden or shows no signature counts as no tip.
        const bool shown = popup && popup->isVisible() && popup->isSignatureVisible();
        QVERIFY2(shown == !tip.isEmpty(), qPrintable(shown ? popup->signatureLabel()->text() : QStringLiteral("none")));
        if (shown)
            QVERIFY2(popup->signatureLabel()->text().startsWith(tip), qPrintable(popup->signatureLabel()->text()));
        // The next data row must start without this popup. Deleting a null pointer does nothing,
        // so this holds for the rows without a tip as well.
        delete popup;
        filetest::QueuedAnswers discard({StudioDialog::No});
        editor->close(false);
    }
};

TESSARY_GUI_TEST_MAIN(ClangdFeaturesTest)
#include "tst_clangdfeatures.moc"
