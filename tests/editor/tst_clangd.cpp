// The editor against the real language server, clangd-16, on a temporary C
// file: diagnostics marked on their lines, semantic colouring by clangd's
// own legend, the include list and inactive code.

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "languageserver/clangdserver.h"
#include "languageserver/studiolanguageserver.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/filetest.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QSet>
#include <QTest>

namespace {

// The initialize params of the test: what the editor relies on, semantic
// tokens with deltas and versioned diagnostics.
const char *const initializeParams = "{\n"
                                     "  \"processId\": null,\n"
                                     "  \"rootUri\": null,\n"
                                     "  \"capabilities\": {\n"
                                     "    \"textDocument\": {\n"
                                     "      \"publishDiagnostics\": { \"versionSupport\": true },\n"
                                     "      \"semanticTokens\": {\n"
                                     "        \"requests\": { \"full\": { \"delta\": true } },\n"
                                     "        \"tokenTypes\": [], \"tokenModifiers\": [], \"formats\": [\"relative\"]\n"
                                     "      }\n"
                                     "    }\n"
                                     "  }\n"
                                     "}";

const char *const source = "#include <stdio.h>\n"          // 0
                           "#define LIMIT 10\n"            // 1
                           "struct point { int x; int y; };\n"
                           "enum colour { red, green };\n" // 3
                           "typedef int number;\n"
                           "static int twice(int value) { return value * 2; }\n" // 5
                           "int main(void)\n"
                           "{\n"
                           "    struct point p = { 1, 2 };\n" // 8
                           "    enum colour c = red;\n"
                           "    number n = LIMIT;\n" // 10
                           "    int x = ;\n"         // 11
                           "#if 0\n"
                           "    this is not compiled\n" // 13
                           "#endif\n"
                           "    return twice(p.x) + c + n + x;\n"
                           "}\n";

// Collects the different values of the annotations of kind 3 over the whole document, the ones
// that carry the styles the test compares.
QSet<int> styles(const CodeEdit &editor)
{
    QSet<int> found;
    for (const auto &line : inspect(editor).buffer().lines) {
        // A line may have no annotation list at all, so the pointer is checked before use.
        if (!line->annotations)
            continue;
        for (const auto &annotation : line->annotations->items)
            if (annotation->kind == 3)
                found.insert(annotation->value);
    }
    return found;
}

} // namespace

// One session serves all the checks, because starting clangd and parsing the file takes time. The
// order follows the server's answers: legend after the start, diagnostics after opening the file,
// then the semantic tokens.
class ClangdTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void realServer()
    {
        const QString clangd = testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
        // Without clangd-16 there is nothing to test against, so the test ends here.
        if (clangd.isEmpty())
            return;
        // Declared before the session, so it is destroyed after it and the setting below holds as
        // long as the session lives.
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Show Diagnostics", QStringLiteral("true"));
        lspeditortest::ClangdSession session(clangd, initializeParams, source);
        QVERIFY(session.start());
        const LanguageServer::ClangdServer &server = session.server;
        // The legend comes with the server's answer to initialize, so it has to be there as soon
        // as start() has succeeded.
        QVERIFY(server.hasLegend());
        QVERIFY(session.open());
        CodeEdit *editor = session.editor.get();
        // The macro keeps the event loop running while it polls, which lets the answer arrive. The
        // limit is generous because clangd first has to parse the file with its header.
        QTRY_VERIFY_WITH_TIMEOUT(!lspeditortest::marks(*editor, 11, 0).isEmpty(), 60000);
        QVERIFY(lspeditortest::marks(*editor, 11, 0).first().endsWith(QLatin1String(":0")));
        QVERIFY(inspect(editor).buffer().lineAt(11)->flags & 0x1000000);

        // The token request follows the diagnostics; its answer colours,
        // fills the include list and marks the inactive line.
        QTRY_VERIFY_WITH_TIMEOUT(!inspect(editor).languageServerState().includeList.isEmpty(), 60000);
        // The entry pairs the line of the include with its name, angle brackets included.
        QCOMPARE(inspect(editor).languageServerState().includeList.first(),
                 (QPair<int, QString>(0, QStringLiteral("<stdio.h>"))));
        // userData() does not carry the type, so this cast has to match what the language server
        // code stores there.
        const auto *legend = static_cast<const StudioLanguageServer::UserData *>(server.userData());
        // No second wait is needed: the answer that filled the include list has brought the
        // colours too.
        const QSet<int> found = styles(*editor);
        // Each pair joins whether the legend has the type with the style it must give. Single
        // types are an index, negative when absent; types, variables and functions can have
        // several entries, so there the list must not be empty.
        const QList<std::pair<bool, int>> expected = {
            {legend->classType >= 0, 66},           {legend->enumType >= 0, 67},
            {legend->enumMemberType >= 0, 68},      {legend->macroType >= 0, 69},
            {!legend->typeTypes.empty(), 70},       {!legend->variableTypes.empty(), 71},
            {!legend->functionTypes.empty(), 9}};
        // clangd-16's legend names every one of these types.
        for (const auto &[named, style] : expected) {
            // Checked before the style, so that a type absent from the legend is reported as such
            // and not as a missing colour.
            QVERIFY2(named, qPrintable(QStringLiteral("no legend type for style %1").arg(style)));
            QVERIFY2(found.contains(style), qPrintable(QStringLiteral("style %1 missing").arg(style)));
        }
        QVERIFY(legend->commentType >= 0);
        QVERIFY(inspect(editor).buffer().lineAt(13)->flags & CodeEditLine::InactiveCode);
        QVERIFY(!(inspect(editor).buffer().lineAt(11)->flags & CodeEditLine::InactiveCode));

        // The answer has to be queued before close(), which may ask its question at once and would
        // otherwise wait for a user.
        filetest::QueuedAnswers discard({StudioDialog::No}); // a modified document asks first
        editor->close(false);
    }
};

TESSARY_GUI_TEST_MAIN(ClangdTest)
#include "tst_clangd.moc"
