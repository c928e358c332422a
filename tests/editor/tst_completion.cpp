// Completion, signature help, highlights, links and server text edits: the
// editor's handling of the answers to its requests (fed straight to
// resultReceived under the ids of its pending-request table, and once
// through the fake server), the template suggestions, the suggestion popup
// and the edits' clamping to the document.

#include "editor/commands/codeeditcodeactionpopup.h"
#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditserverresults.h"
#include "editor/core/codeedittypingrequests.h"
#include "editor/parsers/codeeditline.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "languageserver/clangdserver.h"
#include "support/json.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/keyboardtest.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"
#include "widgets/itemviews/studiolistwidget.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QKeyEvent>
#include <QTest>

using editortest::setSetting;
using lspeditortest::marks;

namespace {

using Popup = CodeEditSignatureAndSuggestionPopup;

// Feeds an answer of `kind` as the answer to the kind's pending request.
void answer(CodeEdit &editor, int kind, const QString &json)
{
    const int id = 1000 + kind;
    inspect(editor).languageServerState().pendingRequests[kind] = id;
    editor.resultReceived(QString(), JSON::Value(json), id);
}

QStringList rowLabels()
{
    QStringList labels;
    Popup *popup = Popup::instance();
    if (!popup || !popup->isListVisible())
        return labels;
    for (int row = 0; row < popup->list()->count(); ++row) {
        auto *widget = qobject_cast<SuggestionItemWidget *>(popup->list()->itemWidget(popup->list()->item(row)));
        labels.append(widget ? widget->suggestion()->label() : QString());
    }
    return labels;
}

QString item(const QString &label, int kind, bool textEdit = true)
{
    const QString edit = textEdit ? QStringLiteral(R"(,"textEdit":{"newText":"x","range":{"start":{"line":0,"character":0},"end":{"line":0,"character":2}}})")
                                  : QString();
    return QStringLiteral(R"({"label":"%1","kind":%2,"insertText":"%1"%3})").arg(label).arg(kind).arg(edit);
}

QString completion(const QStringList &items)
{
    return QStringLiteral(R"({"isIncomplete":false,"items":[%1]})").arg(items.join(QLatin1Char(',')));
}

QString edit(int line, int character, int endLine, int endCharacter, const QString &text)
{
    return QStringLiteral(R"({"range":{"start":{"line":%1,"character":%2},"end":{"line":%3,"character":%4}},"newText":"%5"})")
        .arg(line)
        .arg(character)
        .arg(endLine)
        .arg(endCharacter)
        .arg(text);
}

// A document link; no "target" member for an empty target.
QString documentLink(int line, int character, int endLine, int endCharacter, const QString &target)
{
    const QString member = target.isEmpty() ? QString() : QStringLiteral(",\"target\":\"%1\"").arg(target);
    return QStringLiteral("{\"range\":{\"start\":{\"line\":%1,\"character\":%2},\"end\":{\"line\":%3,\"character\":%4}}%5}")
        .arg(line)
        .arg(character)
        .arg(endLine)
        .arg(endCharacter)
        .arg(member);
}

// A function's completion item, as clangd answers it, replacing the word
// from column 16 of line 1 to `end`.
QString ledToggle(int end, const QString &insertText = QStringLiteral("led_toggle()"), int kind = 3)
{
    return completion({QStringLiteral(R"({"label":" %1","kind":%2,"insertText":"%1","insertTextFormat":2,)"
                                      R"("textEdit":{"newText":"%1","range":{"start":{"line":1,"character":16},)"
                                      R"("end":{"line":1,"character":%3}}}})")
                           .arg(insertText)
                           .arg(kind)
                           .arg(end)});
}

// Types each entry on the editor: a key by its name ("Backspace", "Left"),
// else its text.
void typeOn(CodeEdit &editor, const QStringList &keys)
{
    for (const QString &key : keys) {
        if (key.front().isUpper()) {
            const QKeyCombination combination = QKeySequence::fromString(key)[0];
            QTest::keyClick(&editor, combination.key(), combination.keyboardModifiers());
        } else {
            QTest::keyClicks(&editor, key);
        }
    }
}

// A shown editor with settings and the code templates of a builder.
struct Fixture
{
    Fixture(const QStringList &lines)
    {
        setSetting("Text Editor/Template Suggestions", QStringLiteral("true"));
        setSetting("Text Editor/Template Suggestions Characters", QStringLiteral("2"));
        setSetting("Text Editor/Preprocessor Definition Suggestions", QStringLiteral("true"));
        setSetting("Text Editor/Select First Suggestion", QStringLiteral("false"));
        setSetting("Text Editor/Extra Formatting/LinesAtEOF", QStringLiteral("0"));
        inspect(editor).buffer().setLines(lines);
        editor.resize(600, 300);
        editor.show();
    }
    ~Fixture() { delete Popup::instance(); }

    editortest::TemporarySettings settings;
    GUIBuilder builder;
    CodeEdit editor;
};

// A shown window with commands for the keys (counted when they run), the
// fixture's editor inside it and focused: the window's shortcuts match
// while it is active.
struct CommandWindow
{
    CommandWindow(Fixture &fixture, const QList<QKeySequence> &keys) : editor(fixture.editor)
    {
        for (const QKeySequence &sequence : keys) {
            auto *command = new QAction(&window);
            command->setShortcut(sequence);
            window.addAction(command);
            QObject::connect(command, &QAction::triggered, &window, [this] { ++ran; });
        }
        editor.setParent(&window);
        window.resize(600, 300);
        window.show();
        window.activateWindow();
    }
    ~CommandWindow() { editor.setParent(nullptr); }
    bool isActive() { return QTest::qWaitForWindowActive(&window); }

    QWidget window;
    const Actions table{&window, Actions::Contents::NoCommands};
    CodeEdit &editor;
    int ran = 0;
};

} // namespace

class CompletionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { delete Popup::instance(); }

    // Against the fake server (data/lsp/completion.json): a typed trigger
    // character and the explicit command each ask for completions; of the
    // two answers only the latest counts; signatures, highlights and
    // formatting go out with their parameters and come back into the text.
    void conversation()
    {
        lspeditortest::EditorSession session(QStringLiteral("completion.json"), QStringLiteral("v"));
        setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        setSetting("Text Editor/Suggest Completion While Typing", QStringLiteral("false"));
        setSetting("Text Editor/Highlight References", QStringLiteral("false"));
        QVERIFY(session.open());
        CodeEdit &editor = *session.editor;
        editor.resize(400, 200);
        editor.show();
        editor.setCaretPosition({0, 1});
        QTest::keyClick(&editor, '.');
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("v."));
        editor.showSuggestions();
        QTRY_COMPARE(rowLabels(), QStringList{QStringLiteral("second")});
        QTRY_VERIFY(inspect(editor).languageServerState().pendingRequests.empty());
        QCOMPARE(rowLabels(), QStringList{QStringLiteral("second")});
        QVERIFY(Popup::instance()->isSignatureVisible());
        QCOMPARE(Popup::instance()->signatureLabel()->text(), QStringLiteral("f(<u>int a</u>)"));

        setSetting("Text Editor/Highlight References", QStringLiteral("true"));
        inspect(editor).languageServer().highlightReferencesChanged();
        QTRY_COMPARE(marks(editor, 0, 2), QStringList{QStringLiteral("0+1:0")});
        // A transaction whose flags ask for highlights asks at its end; the
        // empty answer clears them.
        editor.beginTransaction(0x100000, 0);
        editor.endTransaction();
        QTRY_VERIFY(marks(editor, 0, 2).isEmpty());
        // The editor's tab size, and "insert spaces" when it does not use tabs.
        inspect(editor).fields().options.tabSize = 4;
        inspect(editor).fields().options.useTabs = false;
        editor.sourceFormat();
        QTRY_COMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("  v."));
        // In on-type formatting mode a line break asks with the line feed;
        // the caret goes where the edit put it.
        inspect(editor).fields().options.indentMode = 3;
        requestOnTypeFormatting({editor, inspect(editor).fields(), inspect(editor).caret(),
                                 inspect(editor).languageServerState(), inspect(editor).languageServer()});
        QTRY_COMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("x  v."));
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(0, 1));
        QTRY_COMPARE_WITH_TIMEOUT(session.run.report(), QStringLiteral("ok"), 10000);
    }

    // The list and signature moves of the popup's keys.
    void popupMoves_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("row");
        QTest::newRow("page down wraps") << 2 << QStringLiteral("pageDown") << 2;
        QTest::newRow("page up wraps") << 2 << QStringLiteral("pageUp") << 2;
        QTest::newRow("down from none") << -1 << QStringLiteral("cursorDown") << 0;
        QTest::newRow("up from none") << -1 << QStringLiteral("cursorUp") << 3;
        QTest::newRow("end") << 1 << QStringLiteral("end") << 4;
        QTest::newRow("home") << 3 << QStringLiteral("home") << 0;
    }
    void popupMoves()
    {
        QFETCH(int, current);
        QFETCH(QString, move);
        QFETCH(int, row);
        Fixture fixture({QStringLiteral("x")});
        QStringList items;
        for (int index = 0; index < 5; ++index)
            items.append(item(QStringLiteral("i%1").arg(index), 6));
        answer(fixture.editor, 3, completion(items));
        Popup *popup = Popup::instance();
        popup->list()->setCurrentRow(current);
        QVERIFY(QMetaObject::invokeMethod(popup, move.toLatin1().constData()));
        QCOMPARE(popup->list()->currentRow(), row);
    }

    // With the list hidden the up and down keys step through the
    // signatures; home and end change nothing.
    void signatureMoves()
    {
        Fixture fixture({QStringLiteral("x")});
        Popup *popup = Popup::ensure(&fixture.editor);
        popup->setSignatures({{QStringLiteral("a"), QStringLiteral("a")},
                              {QStringLiteral("b"), QStringLiteral("b")},
                              {QStringLiteral("c"), QStringLiteral("c")}});
        popup->home();
        popup->end();
        QCOMPARE(popup->currentSignature(), 0);
        popup->cursorUp();
        QCOMPARE(popup->currentSignature(), 2);
        QCOMPARE(popup->signatureCounter()->text(), QStringLiteral("3/3"));
        popup->pageDown();
        QCOMPARE(popup->currentSignature(), 0);
        popup->setSignatures({});
        popup->previousSignature();
        QVERIFY(!popup->isSignatureVisible());
    }

    // Only items with a text edit are offered; kind 1 (preprocessor
    // definitions) only while its setting is on.
    void completionItems_data()
    {
        QTest::addColumn<bool>("definitions");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("definitions on") << true << QStringList{QStringLiteral("alpha"), QStringLiteral("MACRO")};
        QTest::newRow("definitions off") << false << QStringList{QStringLiteral("alpha")};
    }
    void completionItems()
    {
        QFETCH(bool, definitions);
        QFETCH(QStringList, labels);
        Fixture fixture({QStringLiteral("al")});
        setSetting("Text Editor/Preprocessor Definition Suggestions", definitions ? QStringLiteral("true") : QStringLiteral("false"));
        setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        answer(fixture.editor, 3,
               completion({item(QStringLiteral("alpha"), 3), item(QStringLiteral("MACRO"), 1),
                           item(QStringLiteral("noedit"), 3, false)}));
        QCOMPARE(rowLabels(), labels);
    }

    // Of two requests only the latest answer counts.
    void olderAnswerIgnored()
    {
        Fixture fixture({QStringLiteral("al")});
        inspect(fixture.editor).languageServerState().pendingRequests[3] = 2;
        fixture.editor.resultReceived(QString(), JSON::Value(completion({item(QStringLiteral("old"), 3)})), 1);
        QVERIFY(!Popup::instance());
        fixture.editor.resultReceived(QString(), JSON::Value(completion({item(QStringLiteral("new"), 3)})), 2);
        QCOMPARE(rowLabels(), QStringList{QStringLiteral("new")});
        QVERIFY(inspect(fixture.editor).languageServerState().pendingRequests.empty());
    }

    void emptyAnswer_data()
    {
        QTest::addColumn<bool>("explicitRequest");
        QTest::addColumn<bool>("message");
        QTest::newRow("explicit") << true << true;
        QTest::newRow("while typing") << false << false;
    }
    void emptyAnswer()
    {
        QFETCH(bool, explicitRequest);
        QFETCH(bool, message);
        Fixture fixture({QStringLiteral("zz")});
        inspect(fixture.editor).languageServerState().explicitRequest = explicitRequest;
        answer(fixture.editor, 3, completion({}));
        Popup *popup = Popup::instance();
        QCOMPARE(popup && popup->isMessageVisible(), message);
        if (message)
            QCOMPARE(popup->messageLabel()->text(), QStringLiteral("No Suggestions"));
    }

    // Without a server, template suggestions off: an explicit request shows
    // nothing at all.
    void noServerNoTemplates()
    {
        Fixture fixture({QStringLiteral("fo")});
        setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        fixture.editor.setCaretPosition({0, 2});
        fixture.editor.showSuggestions();
        QVERIFY(!Popup::instance());
    }

    void templateTails_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("matched");   // 0: not offered
        QTest::newRow("two blanks and fo, minimum 2") << QStringLiteral("  fo") << QStringLiteral("for") << 2 << 2;
        QTest::newRow("two blanks and fo, minimum 3") << QStringLiteral("  fo") << QStringLiteral("for") << 3 << 0;
        QTest::newRow("a letter before the tail") << QStringLiteral("xfo") << QStringLiteral("for") << 2 << 0;
        QTest::newRow("a dot before the tail") << QStringLiteral("x.fo") << QStringLiteral("for") << 2 << 2;
        QTest::newRow("at the line start") << QStringLiteral("fo") << QStringLiteral("for") << 2 << 2;
        QTest::newRow("other case") << QStringLiteral(" FO") << QStringLiteral("for") << 2 << 2;
        QTest::newRow("# keyword inside a word") << QStringLiteral("ab#in") << QStringLiteral("#include") << 2 << 3;
    }
    void templateTails()
    {
        QFETCH(QString, line);
        QFETCH(QString, keyword);
        QFETCH(int, minimum);
        QFETCH(int, matched);
        Fixture fixture({line});
        setSetting("Text Editor/Template Suggestions Characters", QString::number(minimum));
        fixture.builder.codeTemplates() = {{keyword, keyword + QStringLiteral(" <x>"), keyword + QStringLiteral(" (|)")}};
        fixture.editor.setCaretPosition({0, int(line.size())});
        CodeEditSuggestionList list;
        inspect(fixture.editor).languageServer().addTemplateSuggestions(list);
        QCOMPARE(int(list.size()), matched ? 1 : 0);
        if (matched) {
            const auto &suggestion = static_cast<const CodeEditTemplateSuggestion &>(*list.front());
            QCOMPARE(suggestion.prefixLength, matched);
            QCOMPARE(suggestion.label(), keyword + QStringLiteral(" &lt;x&gt;"));
        }
    }

    // A template applied: the keyword replaced, later lines indented to the
    // caret column, the caret at the marker; one undo step.
    void templateApplied()
    {
        Fixture fixture({QStringLiteral("    for")});
        fixture.builder.codeTemplates() = {{QStringLiteral("for"), QStringLiteral("for"), QStringLiteral("for (|;;)\n{\n}\n")}};
        fixture.editor.setCaretPosition({0, 7});
        CodeEditSuggestionList list;
        inspect(fixture.editor).languageServer().addTemplateSuggestions(list);
        QCOMPARE(list.size(), std::size_t(1));
        list.front()->accept(&fixture.editor);
        QCOMPARE(editortest::lineTexts(fixture.editor),
                 (QStringList{QStringLiteral("    for (;;)"), QStringLiteral("    {"), QStringLiteral("    }"), QString()}));
        QCOMPARE(inspect(fixture.editor).caret().position(), CodeEditBufferPosition(0, 9));
        fixture.editor.undo();
        QCOMPARE(editortest::lineTexts(fixture.editor), QStringList{QStringLiteral("    for")});
    }

    // A template accepted with a column caret over several rows expands on
    // every row; with a marker the column caret moves to it on all rows.
    void templateAppliedOnColumn_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<int>("caretColumn");
        QTest::newRow("marker inside") << QStringLiteral("for (|)") << QStringLiteral("  for ()") << 7;
        QTest::newRow("no marker") << QStringLiteral("for") << QStringLiteral("  for") << 5;
        // A marker first on its line places the caret too: at the body's start.
        QTest::newRow("marker first") << QStringLiteral("|for") << QStringLiteral("  for") << 2;
    }
    void templateAppliedOnColumn()
    {
        QFETCH(QString, body);
        QFETCH(QString, expanded);
        QFETCH(int, caretColumn);
        Fixture fixture({QStringLiteral("  fo"), QStringLiteral("  fo"), QStringLiteral("  fo")});
        CodeEdit &editor = fixture.editor;
        editor.setCaretPosition({2, 4});
        inspect(editor).caret().storeSelectionMode(1);
        inspect(editor).caret().storeDisplayEnds({CodeEditBufferPosition(0, 4), CodeEditBufferPosition(2, 4)});
        inspect(editor).caret().storeSelection({CodeEditBufferPosition(0, 4), CodeEditBufferPosition(2, 4)});
        CodeEditTemplateSuggestion suggestion(2, 0, {QStringLiteral("for"), QStringLiteral("for"), body});
        suggestion.accept(&editor);
        QCOMPARE(editortest::lineTexts(editor), QStringList(3, expanded));
        QCOMPARE(inspect(editor).caret().position().column, caretColumn);
        QCOMPARE(inspect(editor).caret().selectionMode(), 1);
        QCOMPARE(std::min(inspect(editor).caret().anchorDisplay().line, inspect(editor).caret().endDisplay().line), 0);
        QCOMPARE(std::max(inspect(editor).caret().anchorDisplay().line, inspect(editor).caret().endDisplay().line), 2);
        QCOMPARE(inspect(editor).caret().anchorDisplay().column, caretColumn);
        QCOMPARE(inspect(editor).caret().endDisplay().column, caretColumn);
        editor.undo();
        QCOMPARE(editortest::lineTexts(editor), QStringList(3, QStringLiteral("  fo")));
    }

    // A popup dismissed while the host runs a nested loop survives the loop
    // and is deleted once after it.
    void popupDeletionWaitsForTheNestedLoop()
    {
        Fixture fixture({QStringLiteral("x")});
        Popup *popup = Popup::ensure(&fixture.editor);
        keyboardtest::verifyDeletedOnceAfterNestedLoop(popup, [popup] { popup->dismiss(); });
    }

    // A deletion delivered while the popup is inside its own event handling
    // is put off until that handling has returned.
    void popupNotDeletedInsideItsOwnEvent()
    {
        Fixture fixture({QStringLiteral("x")});
        QPointer<Popup> popup = Popup::ensure(&fixture.editor);
        bool aliveInside = false;
        QMetaObject::invokeMethod(
            popup,
            [&popup, &aliveInside] {
                QDeferredDeleteEvent deletion;
                QCoreApplication::sendEvent(popup, &deletion);
                aliveInside = !popup.isNull();
            },
            Qt::QueuedConnection);
        QTRY_VERIFY(aliveInside);
        QTRY_VERIFY(!popup);
    }

    // Shortcut overrides reach the editor while the popup holds the
    // keyboard, and the editor's answer is the popup's.
    void shortcutOverrideGoesToTheEditor_data()
    {
        QTest::addColumn<bool>("editorTakes");
        QTest::newRow("editor takes the key") << true;
        QTest::newRow("editor leaves it to the window") << false;
    }
    void shortcutOverrideGoesToTheEditor()
    {
        QFETCH(bool, editorTakes);
        Fixture fixture({QStringLiteral("x")});
        Popup *popup = Popup::ensure(&fixture.editor);
        struct Filter : QObject
        {
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() != QEvent::ShortcutOverride)
                    return false;
                ++seen;
                spontaneous = event->spontaneous();
                event->setAccepted(takes);
                return true;
            }
            bool takes = false;
            bool spontaneous = true;
            int seen = 0;
        } filter;
        filter.takes = editorTakes;
        fixture.editor.installEventFilter(&filter);
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F, Qt::ControlModifier, QStringLiteral("f"));
        override.setAccepted(!editorTakes);
        QVERIFY(QCoreApplication::sendEvent(popup, &override));
        QCOMPARE(filter.seen, 1);
        QVERIFY(!filter.spontaneous);
        QCOMPARE(override.isAccepted(), editorTakes);
        // A chord left to the window closes the popup, which would
        // otherwise keep the window's shortcut from matching.
        QCOMPARE(Popup::instance() == popup, editorTakes);
    }

    // A window's key pressed while suggestions or a signature tip are up
    // runs the window's command, as it does without the popup, and the
    // popup closes; a key the editor binds, and a key no command has, keep
    // the popup.
    void windowShortcutWhilePopupIsUp_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("tip");
        QTest::addColumn<bool>("runs");
        const int none = Qt::NoModifier;
        QTest::newRow("Ctrl+S over suggestions") << int(Qt::Key_S) << int(Qt::ControlModifier) << false << true;
        QTest::newRow("F7 over suggestions") << int(Qt::Key_F7) << none << false << true;
        QTest::newRow("F7 over the tip") << int(Qt::Key_F7) << none << true << true;
        QTest::newRow("F1 over the tip") << int(Qt::Key_F1) << none << true << true;
        QTest::newRow("F9 over the tip") << int(Qt::Key_F9) << none << true << true;
        QTest::newRow("Shift+F5 over the tip") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << true << true;
        QTest::newRow("Ctrl+Left, the editor's") << int(Qt::Key_Left) << int(Qt::ControlModifier) << false << false;
        QTest::newRow("F6, no command's") << int(Qt::Key_F6) << none << true << false;
    }
    void windowShortcutWhilePopupIsUp()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, tip);
        QFETCH(bool, runs);
        Fixture fixture({QStringLiteral("al")});
        CommandWindow window(fixture, {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F7),
                                       QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_F9),
                                       QKeySequence(Qt::SHIFT | Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Left)});
        QVERIFY(window.isActive());
        fixture.editor.setFocus();
        if (tip)
            answer(fixture.editor, 11, QStringLiteral(R"json({"signatures":[{"label":"int f(int a)"}]})json"));
        else
            answer(fixture.editor, 3, completion({item(QStringLiteral("alpha"), 3)}));
        Popup *popup = Popup::instance();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->isSignatureVisible(), tip);
        QTest::keyClick(popup, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window.ran, runs ? 1 : 0);
        QCOMPARE(Popup::instance() == popup, !runs);
    }

    // The editor's other popups give a window's key to the window too: F7,
    // Ctrl+S or Alt+F over the quick fixes or the incremental find runs
    // the window's command once and closes them; a chord the find field
    // takes (Ctrl+A) or a key the bar binds itself (Ctrl+G, F3: the next
    // match) stays its own.
    void windowKeyOverTheEditorsOtherPopups_data()
    {
        QTest::addColumn<bool>("quickFixes");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("runs");
        QTest::newRow("F7 over the quick fixes") << true << int(Qt::Key_F7) << int(Qt::NoModifier) << true;
        QTest::newRow("F7 over the incremental find") << false << int(Qt::Key_F7) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+A, the find field's") << false << int(Qt::Key_A) << int(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+S over the quick fixes") << true << int(Qt::Key_S) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+S over the incremental find") << false << int(Qt::Key_S) << int(Qt::ControlModifier)
                                                          << true;
        QTest::newRow("Alt+F over the incremental find") << false << int(Qt::Key_F) << int(Qt::AltModifier) << true;
        QTest::newRow("Ctrl+G, the find bar's") << false << int(Qt::Key_G) << int(Qt::ControlModifier) << false;
        QTest::newRow("F3, the find bar's") << false << int(Qt::Key_F3) << int(Qt::NoModifier) << false;
    }
    void windowKeyOverTheEditorsOtherPopups()
    {
        QFETCH(bool, quickFixes);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, runs);
        Fixture fixture({QStringLiteral("alpha beta")});
        CommandWindow window(fixture, {QKeySequence(Qt::Key_F7), QKeySequence(Qt::CTRL | Qt::Key_A),
                                       QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::ALT | Qt::Key_F),
                                       QKeySequence(Qt::CTRL | Qt::Key_G), QKeySequence(Qt::Key_F3)});
        QVERIFY(window.isActive());
        fixture.editor.setFocus();
        QPointer<QWidget> popup;
        QWidget *target = nullptr;
        if (quickFixes) {
            CodeEditCodeActionPopup *fixes = CodeEditCodeActionPopup::instance();
            fixes->addCodeActions(0, 0, QStringLiteral(R"([{"kind":"quickfix","title":"Fix it"}])"), false);
            fixes->updateTitle();
            fixes->show();
            target = fixes->list();
            popup = fixes;
        } else {
            fixture.editor.findIncremental();
            CodeEditFindIncrementalDialog *bar = inspect(fixture.editor).fields().incrementalFindBar;
            QVERIFY(bar);
            target = bar->findEdit();
            popup = bar;
        }
        QVERIFY(popup->isVisible());
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window.ran, runs ? 1 : 0);
        QCOMPARE(!popup || !popup->isVisible(), runs);
        delete popup.data();
    }

    // ` led_t`, the list, `oggle`, Tab: the line holds `led_toggle()` once,
    // whichever request the scripted server answers and which it holds
    // (data/lsp): the list shown while typing and the request after "o"
    // held; the list asked for, asked again as the word grows, held; the
    // list asked for and answered only once "oggle" was typed.
    void acceptedWhileTheServerHolds_data()
    {
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<bool>("whileTyping");
        QTest::addColumn<bool>("answeredLate");
        QTest::newRow("listed while typing, the next request held")
            << QStringLiteral("completiongrows.json") << true << false;
        QTest::newRow("asked for, asked again as the word grows, held")
            << QStringLiteral("completionasked.json") << false << false;
        QTest::newRow("asked for, answered after the word grew")
            << QStringLiteral("completionlate.json") << false << true;
    }
    void acceptedWhileTheServerHolds()
    {
        QFETCH(QString, transcript);
        QFETCH(bool, whileTyping);
        QFETCH(bool, answeredLate);
        lspeditortest::EditorSession session(transcript, QStringLiteral("{\n    led_init();\n}\n"));
        setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        setSetting("Text Editor/Highlight References", QStringLiteral("false"));
        setSetting("Text Editor/Suggest Completion While Typing",
                   whileTyping ? QStringLiteral("true") : QStringLiteral("false"));
        setSetting("Text Editor/Code Completion Characters", QStringLiteral("3"));
        setSetting("Text Editor/Code Completion Within Word", QStringLiteral("false"));
        keyboardtest::setChoice("Text Editor/Suggestion Selection Key", 2);
        QVERIFY(session.open());
        CodeEdit &editor = *session.editor;
        editor.resize(400, 200);
        editor.show();
        editor.setCaretPosition({1, 15});
        QTest::keyClicks(&editor, QStringLiteral(" led_t"));
        if (!whileTyping)
            editor.showSuggestions();
        const QStringList listed{QStringLiteral("led_toggle()")};
        if (!answeredLate)
            QTRY_COMPARE(rowLabels(), listed);
        QTest::keyClicks(&editor, QStringLiteral("oggle"));
        if (answeredLate)
            QTRY_COMPARE(rowLabels(), listed);
        QTest::keyClick(&editor, Qt::Key_Tab);
        QCOMPARE(inspect(editor).buffer().lineAt(1)->text, QStringLiteral("    led_init(); led_toggle()"));
        QVERIFY(rowLabels().isEmpty());
        // Every step passed: the requests the server holds were asked.
        QTRY_COMPARE_WITH_TIMEOUT(session.run.report(), QStringLiteral("ok"), 10000);
    }

    // The word changed after the request: an accepted item replaces the
    // word as it stands at the caret, typed on before or after the answer,
    // a letter deleted, the caret moved back in it, a letter typed there.
    void acceptedAsTheWordStands_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("beforeAnswer");
        QTest::addColumn<QStringList>("afterAnswer");
        QTest::addColumn<QString>("accepted");
        const QString word = QStringLiteral("    led_init(); led_t");
        const QString toggled = QStringLiteral("    led_init(); led_toggle()");
        QTest::newRow("typed on after the answer") << word << QStringList() << QStringList{"oggle"} << toggled;
        QTest::newRow("typed on before the answer") << word << QStringList{"oggle"} << QStringList() << toggled;
        QTest::newRow("typed on before and after") << word << QStringList{"og"} << QStringList{"gle"} << toggled;
        QTest::newRow("a letter deleted") << word + QLatin1Char(';') << QStringList() << QStringList{"Backspace"}
                                          << toggled + QLatin1Char(';');
        QTest::newRow("moved back in the word") << word << QStringList() << QStringList{"Left"} << toggled;
        QTest::newRow("moved back, a letter typed") << word << QStringList() << QStringList{"Left", "x"} << toggled;
    }
    void acceptedAsTheWordStands()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, beforeAnswer);
        QFETCH(QStringList, afterAnswer);
        QFETCH(QString, accepted);
        Fixture fixture({QStringLiteral("{"), line, QStringLiteral("}")});
        setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        setSetting("Text Editor/Suggest Completion While Typing", QStringLiteral("false"));
        keyboardtest::setChoice("Text Editor/Suggestion Selection Key", 2);
        CodeEdit &editor = fixture.editor;
        editor.setCaretPosition({1, 21});
        // Asked as the typing's request would ask, for "led_t".
        inspect(editor).languageServer().requestSuggestions(false);
        typeOn(editor, beforeAnswer);
        answer(editor, 3, ledToggle(21));
        QCOMPARE(rowLabels(), QStringList{QStringLiteral("led_toggle()")});
        typeOn(editor, afterAnswer);
        QTest::keyClick(&editor, Qt::Key_Tab);
        QCOMPARE(inspect(editor).buffer().lineAt(1)->text, accepted);
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(1, 28));
    }

    // Once the list went (accepted), an answer to the request still out
    // for the word shows nothing.
    void answerAfterTheAcceptShowsNothing()
    {
        Fixture fixture({QStringLiteral("{"), QStringLiteral("    led_init(); led_t"), QStringLiteral("}")});
        setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        keyboardtest::setChoice("Text Editor/Suggestion Selection Key", 2);
        CodeEdit &editor = fixture.editor;
        editor.setCaretPosition({1, 21});
        inspect(editor).languageServer().requestSuggestions(false);
        // A variable: the caret stays in the word after the accept.
        answer(editor, 3, ledToggle(21, QStringLiteral("led_state"), 6));
        inspect(editor).languageServerState().pendingRequests[3] = 77;
        QTest::keyClick(&editor, Qt::Key_Tab);
        QCOMPARE(inspect(editor).buffer().lineAt(1)->text, QStringLiteral("    led_init(); led_state"));
        QVERIFY(rowLabels().isEmpty());
        editor.resultReceived(QString(), JSON::Value(ledToggle(21, QStringLiteral("led_stale"), 6)), 77);
        QVERIFY(rowLabels().isEmpty());
    }

    // A template accepted after the keyword changed replaces the keyword as
    // it stands.
    void templateAcceptedAsTheKeywordStands_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("typed on") << QStringList{"r"};
        QTest::newRow("a letter deleted") << QStringList{"Backspace"};
        QTest::newRow("moved back") << QStringList{"Left"};
    }
    void templateAcceptedAsTheKeywordStands()
    {
        QFETCH(QStringList, keys);
        Fixture fixture({QStringLiteral("    fo")});
        setSetting("Text Editor/Suggest Completion While Typing", QStringLiteral("false"));
        fixture.builder.codeTemplates() = {{QStringLiteral("for"), QStringLiteral("for"), QStringLiteral("for (|;;)")}};
        fixture.editor.setCaretPosition({0, 6});
        CodeEditSuggestionList list;
        inspect(fixture.editor).languageServer().addTemplateSuggestions(list);
        QCOMPARE(list.size(), std::size_t(1));
        typeOn(fixture.editor, keys);
        list.front()->accept(&fixture.editor);
        QCOMPARE(editortest::lineTexts(fixture.editor), QStringList{QStringLiteral("    for (;;)")});
        QCOMPARE(inspect(fixture.editor).caret().position(), CodeEditBufferPosition(0, 9));
    }

    // An answer that arrives after the caret left the word it was asked for
    // (typing went on past a blank, or to another line) shows nothing; one
    // for the word still being typed is shown.
    void lateAnswerForALeftWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("word goes on") << QStringLiteral("ph") << true;
        QTest::newRow("past a blank") << QStringLiteral(" x = ;") << false;
        QTest::newRow("a call's (") << QStringLiteral("ph(") << false;
        QTest::newRow("new line") << QStringLiteral("\n") << false;
    }
    void lateAnswerForALeftWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, shown);
        Fixture fixture({QStringLiteral("al")});
        setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        fixture.editor.setCaretPosition({0, 2});
        auto &state = inspect(fixture.editor).languageServerState();
        state.completionLine = 0;
        state.completionWordStart = 0;
        if (typed == QLatin1String("\n"))
            QTest::keyClick(&fixture.editor, Qt::Key_Return);
        else
            QTest::keyClicks(&fixture.editor, typed);
        answer(fixture.editor, 3, completion({item(QStringLiteral("alpha"), 3)}));
        QCOMPARE(!rowLabels().isEmpty(), shown);
    }

    // A list shown for the word being typed goes as soon as the caret
    // leaves that word: a call's "(", a blank or punctuation typed, or a
    // move off it. Return then types a line break instead of accepting the
    // word's completion.
    void listGoesWithTheWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("moved"); // else `typed` is typed
        QTest::newRow("a call's (") << QStringLiteral("(") << false;
        QTest::newRow("a blank") << QStringLiteral(" ") << false;
        QTest::newRow("punctuation") << QStringLiteral(";") << false;
        QTest::newRow("a member's .") << QStringLiteral(".") << false;
        QTest::newRow("to the document's start") << QString() << true;
    }
    void listGoesWithTheWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, moved);
        Fixture fixture({QStringLiteral("{"), QStringLiteral("    led_init();"), QStringLiteral("}")});
        setSetting("Text Editor/Template Suggestions", QStringLiteral("false"));
        setSetting("Text Editor/Select First Suggestion", QStringLiteral("true"));
        fixture.editor.setCaretPosition({1, 15});
        QTest::keyClicks(&fixture.editor, QStringLiteral(" led_togg"));
        // Asked while typing (as the typing's request would), answered
        // while the word goes on.
        inspect(fixture.editor).languageServer().requestSuggestions(false);
        QTest::keyClicks(&fixture.editor, QStringLiteral("le"));
        answer(fixture.editor, 3, completion({item(QStringLiteral("led_toggle"), 3)}));
        QCOMPARE(rowLabels(), QStringList{QStringLiteral("led_toggle")});
        // Moves within the word keep it.
        QTest::keyClick(&fixture.editor, Qt::Key_Left);
        QTest::keyClick(&fixture.editor, Qt::Key_Right);
        QCOMPARE(rowLabels(), QStringList{QStringLiteral("led_toggle")});
        if (moved) {
            QTest::keyClick(&fixture.editor, Qt::Key_Home, Qt::ControlModifier);
            QVERIFY(rowLabels().isEmpty());
            return;
        }
        QTest::keyClicks(&fixture.editor, typed);
        QVERIFY(rowLabels().isEmpty());
        QTest::keyClick(&fixture.editor, Qt::Key_Return);
        const QStringList lines = editortest::lineTexts(fixture.editor);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(1), QStringLiteral("    led_init(); led_toggle") + typed);
        QCOMPARE(lines.at(2).trimmed(), QString());
    }

    // A snippet's placeholders become plain text marked as kind-1
    // annotations; the first is selected.
    void snippetApplied()
    {
        Fixture fixture({QString(), QString(), QString(), QStringLiteral("    fo")});
        CodeEditLanguageServerSuggestion suggestion(3, QStringLiteral("foo"), QString(),
                                                    QStringLiteral("foo(${1:int a}, ${2:int b})"),
                                                    {{3, 4}, {3, 6}}, 0);
        suggestion.accept(&fixture.editor);
        QCOMPARE(inspect(fixture.editor).buffer().lineAt(3)->text, QStringLiteral("    foo(int a, int b)"));
        QCOMPARE(marks(fixture.editor, 3, 1),
                 (QStringList{QStringLiteral("8+5:0"), QStringLiteral("15+5:0"), QStringLiteral("21+1:2147483647")}));
        QCOMPARE(fixture.editor.selectedText(), QStringLiteral("int a"));
    }

    void manySuggestions()
    {
        Fixture fixture({QStringLiteral("x")});
        setSetting("Text Editor/Select First Suggestion", QStringLiteral("true"));
        QStringList items;
        for (int index = 0; index < 150; ++index)
            items.append(item(QStringLiteral("item%1").arg(index), 6));
        answer(fixture.editor, 3, completion(items));
        Popup *popup = Popup::instance();
        QVERIFY(popup);
        QCOMPARE(popup->list()->count(), 100);
        int height = 0;
        for (int row = 0; row < 10; ++row)
            height += popup->list()->item(row)->sizeHint().height();
        QCOMPARE(popup->list()->height(), height);
        QCOMPARE(popup->list()->currentRow(), 0);
    }

    void wordLengthBeforeCaret_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("length");
        QTest::newRow("after a->b") << QStringLiteral("a->b") << 4 << 2;
        QTest::newRow("after a.b") << QStringLiteral("a.b") << 3 << 3;
        QTest::newRow("line start") << QStringLiteral("ab") << 0 << 0;
        QTest::newRow("beyond the line") << QStringLiteral("ab") << 5 << 0;
        QTest::newRow("after a blank") << QStringLiteral("a b") << 2 << 0;
    }
    void wordLengthBeforeCaret()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(int, length);
        CodeEdit editor;
        inspect(editor).buffer().setLines({line});
        inspect(editor).caret().storePosition({0, column});
        QCOMPARE(inspect(editor).languageServer().wordLengthBeforeCaret(), length);
    }

    // Edits listed for lines 1 and 5 go in from the last, as one step.
    void textEditsFromTheLast()
    {
        Fixture fixture({QStringLiteral("l0"), QStringLiteral("l1"), QStringLiteral("l2"), QStringLiteral("l3"),
                         QStringLiteral("l4"), QStringLiteral("l5")});
        const JSON::Value edits(QStringLiteral("[%1,%2]").arg(edit(1, 0, 1, 2, QStringLiteral("new\\nline")),
                                                              edit(5, 0, 5, 2, QStringLiteral("five"))));
        inspect(fixture.editor).languageServer().applyTextEdits(edits);
        QCOMPARE(editortest::lineTexts(fixture.editor),
                 (QStringList{QStringLiteral("l0"), QStringLiteral("new"), QStringLiteral("line"), QStringLiteral("l2"),
                              QStringLiteral("l3"), QStringLiteral("l4"), QStringLiteral("five")}));
        fixture.editor.undo();
        QCOMPARE(inspect(fixture.editor).buffer().lineAt(1)->text, QStringLiteral("l1"));
        QCOMPARE(inspect(fixture.editor).buffer().lineAt(5)->text, QStringLiteral("l5"));
    }

    // Server positions beyond the document are clamped: nothing is
    // appended to reach them.
    void editPositionsClamped_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("line a billion") << edit(1000000000, 0, 1000000000, 4, QStringLiteral("X"))
                                        << QStringList{QStringLiteral("ab"), QStringLiteral("cdX")};
        QTest::newRow("character past the line") << edit(0, 99, 0, 120, QStringLiteral("X"))
                                                 << QStringList{QStringLiteral("abX"), QStringLiteral("cd")};
        QTest::newRow("reversed range") << edit(1, 1, 0, 1, QStringLiteral("-"))
                                        << QStringList{QStringLiteral("a-d")};
    }
    void editPositionsClamped()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, lines);
        Fixture fixture({QStringLiteral("ab"), QStringLiteral("cd")});
        inspect(fixture.editor).languageServer().applyTextEdits(
            JSON::Value(QLatin1Char('[') + json + QLatin1Char(']')));
        QCOMPARE(editortest::lineTexts(fixture.editor), lines);
    }

    // A completion range at line 1,000,000,000 inserts at the end.
    void completionRangeBeyondTheDocument()
    {
        Fixture fixture({QStringLiteral("ab")});
        CodeEditLanguageServerSuggestion suggestion(6, QStringLiteral("v"), QString(), QStringLiteral("value"),
                                                    {{1000000000, 0}, {1000000000, 3}}, 0);
        suggestion.accept(&fixture.editor);
        QCOMPARE(editortest::lineTexts(fixture.editor), QStringList{QStringLiteral("abvalue")});
    }

    // "LinesAtEOF" 2: two line feeds after a last text line, one after an
    // empty last line.
    void formattingLinesAtEnd_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("formatted");
        QTest::newRow("text last") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                   << QStringList{QStringLiteral("A"), QStringLiteral("b"), QString(), QString()};
        QTest::newRow("empty last") << QStringList{QStringLiteral("a"), QString()}
                                    << QStringList{QStringLiteral("A"), QString(), QString()};
    }
    void formattingLinesAtEnd()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, formatted);
        Fixture fixture(lines);
        setSetting("Text Editor/Extra Formatting/LinesAtEOF", QStringLiteral("2"));
        answer(fixture.editor, 7, QStringLiteral("[%1]").arg(edit(0, 0, 0, 1, QStringLiteral("A"))));
        QCOMPARE(editortest::lineTexts(fixture.editor), formatted);
        // One step undoes the edit and the line feeds.
        fixture.editor.undo();
        QCOMPARE(editortest::lineTexts(fixture.editor), lines);
    }

    void rangeFormattingClearsTheSelection()
    {
        Fixture fixture({QStringLiteral("int  x=1;")});
        fixture.editor.setSelection({{0, 0}, {0, 9}}, true);
        QVERIFY(fixture.editor.hasSelection());
        answer(fixture.editor, 8, QStringLiteral("[%1]").arg(edit(0, 3, 0, 5, QStringLiteral(" "))));
        QCOMPARE(inspect(fixture.editor).buffer().lineAt(0)->text, QStringLiteral("int x=1;"));
        QVERIFY(!fixture.editor.isSelecting());
    }

    // Two edits that each add a line: the caret where the last edit of the
    // array put it, one line lower for the other.
    void onTypeFormattingCaret()
    {
        Fixture fixture({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        answer(fixture.editor, 10,
               QStringLiteral("[%1,%2]").arg(edit(0, 1, 0, 1, QStringLiteral("\\n")), edit(2, 0, 2, 0, QStringLiteral("  \\n"))));
        QCOMPARE(editortest::lineTexts(fixture.editor),
                 (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("  "),
                              QStringLiteral("c")}));
        QCOMPARE(inspect(fixture.editor).caret().position(), CodeEditBufferPosition(4, 0));
    }

    void signatureMarks_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("marked");
        QTest::newRow("offsets 4 to 9") << QStringLiteral("[4,9]") << QStringLiteral("int <u>f(int</u> a &lt; b)");
        QTest::newRow("offsets from 0") << QStringLiteral("[0,3]") << QStringLiteral("int f(int a &lt; b)");
        QTest::newRow("text label") << QStringLiteral("\"int a\"") << QStringLiteral("int f(int a &lt; b)");
        QTest::newRow("end past the label") << QStringLiteral("[4,99]") << QStringLiteral("int f(int a &lt; b)");
        QTest::newRow("end before start") << QStringLiteral("[9,4]") << QStringLiteral("int f(int a &lt; b)");
    }
    void signatureMarks()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, marked);
        Fixture fixture({QStringLiteral("f(")});
        answer(fixture.editor, 11,
               QStringLiteral("{\"activeParameter\":0,\"signatures\":[{\"label\":\"int f(int a < b)\",\"parameters\":[{\"label\":%1}]}]}")
                   .arg(parameter));
        Popup *popup = Popup::instance();
        QVERIFY(popup && popup->isSignatureVisible());
        QCOMPARE(popup->signatureLabel()->text(), marked);
        QCOMPARE(popup->signatureCounter()->text(), QStringLiteral("1/1"));
    }

    // The same signatures again keep the overload shown; hiding the
    // suggestions keeps a popup whose signature bar shows.
    void signaturesKeptAndPopupKept()
    {
        Fixture fixture({QStringLiteral("f(")});
        Popup *popup = Popup::ensure(&fixture.editor);
        const QList<QPair<QString, QString>> two{{QStringLiteral("f(int)"), QStringLiteral("f(<u>int</u>)")},
                                                 {QStringLiteral("f(char)"), QStringLiteral("f(<u>char</u>)")}};
        popup->setSignatures(two);
        popup->nextSignature();
        QCOMPARE(popup->currentSignature(), 1);
        popup->setSignatures(two);
        QCOMPARE(popup->currentSignature(), 1);
        popup->setSignatures({two[1], two[0]});
        QCOMPARE(popup->currentSignature(), 0);
        QCOMPARE(popup->signatureCounter()->text(), QStringLiteral("1/2"));
        answer(fixture.editor, 3, completion({item(QStringLiteral("fa"), 3)}));
        QVERIFY(popup->isListVisible());
        inspect(fixture.editor).languageServer().hideSuggestions();
        QCOMPARE(Popup::instance(), popup);
        QVERIFY(!popup->isListVisible());
        popup->setSignatures({});
        inspect(fixture.editor).languageServer().hideSuggestions();
        QVERIFY(!Popup::instance());
    }

    // The popup's top left lies on the bottom edge of the caret line, one
    // column left of the word at the caret.
    void popupPlace_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("caretColumn");
        QTest::addColumn<int>("popupColumn");
        QTest::newRow("word after blanks") << QStringLiteral("    abc") << 7 << 3;
        QTest::newRow("inside the word") << QStringLiteral("    abc") << 5 << 3;
        QTest::newRow("word at the line start") << QStringLiteral("abc") << 2 << 0;
    }
    void popupPlace()
    {
        QFETCH(QString, line);
        QFETCH(int, caretColumn);
        QFETCH(int, popupColumn);
        Fixture fixture({QStringLiteral("first"), line});
        CodeEdit &editor = fixture.editor;
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setCaretPosition({1, caretColumn});
        answer(editor, 3, completion({item(QStringLiteral("abcdef"), 6)}));
        Popup *popup = Popup::instance();
        QVERIFY(popup && popup->isVisible());
        const QPoint viewTop = inspect(editor).fields().currentView->mapToGlobal(QPoint());
        QCOMPARE(popup->pos().y(), viewTop.y() + 2 * inspect(editor).fields().lineHeight);
        QCOMPARE(popup->pos().x(), viewTop.x() + inspect(editor).metrics().marginWidth()
                                       + int(popupColumn * inspect(editor).fields().spaceWidth));
    }

    // Highlights: single-line ranges only; the clangd server drops a text
    // highlight of "return".
    void highlights()
    {
        Fixture fixture({QStringLiteral("int a; return a;"), QStringLiteral("a")});
        LanguageServer::ClangdServer server(QStringLiteral("unused"), {});
        fixture.editor.server = &server;
        const QString range = QStringLiteral(R"({"kind":%1,"range":{"start":{"line":%2,"character":%3},"end":{"line":%4,"character":%5}}})");
        answer(fixture.editor, 4,
               QStringLiteral("[%1,%2,%3]")
                   .arg(range.arg(2).arg(0).arg(4).arg(0).arg(5), range.arg(1).arg(0).arg(7).arg(0).arg(13),
                        range.arg(2).arg(0).arg(14).arg(1).arg(1)));
        QCOMPARE(marks(fixture.editor, 0, 2), QStringList{QStringLiteral("4+1:0")});
        QVERIFY(marks(fixture.editor, 1, 2).isEmpty());
        // An empty answer clears them.
        answer(fixture.editor, 4, QStringLiteral("[]"));
        QVERIFY(marks(fixture.editor, 0, 2).isEmpty());
        fixture.editor.server = nullptr;
    }

    // Document links become kind-5 marks with their targets; they are
    // current until the text changes.
    void documentLinks()
    {
        Fixture fixture({QStringLiteral("#include \"a.h\""), QStringLiteral("x")});
        answer(fixture.editor, 5,
               QStringLiteral("[%1,%2,%3]")
                   .arg(documentLink(0, 9, 0, 14, QStringLiteral("file:///w/a.h")),
                        documentLink(0, 0, 1, 1, QStringLiteral("file:///w/b.h")), documentLink(1, 0, 1, 1, QString())));
        QCOMPARE(marks(fixture.editor, 0, 5), QStringList{QStringLiteral("9+5:0")});
        QVERIFY(marks(fixture.editor, 1, 5).isEmpty());
        const auto *link = static_cast<const CodeEditLineDocumentLinkAnnotation *>(
            inspect(fixture.editor).buffer().lineAt(0)->annotationCovering(5, 10));
        QVERIFY(link);
        QCOMPARE(link->url, QUrl(QStringLiteral("file:///w/a.h")));
        const auto &state = inspect(fixture.editor).languageServerState();
        QCOMPARE(state.linksChangeCount, qint64(inspect(fixture.editor).buffer().changeCount));
        fixture.editor.insertTextAt({1, 0}, QStringLiteral("y"), true);
        QVERIFY(state.linksChangeCount != inspect(fixture.editor).buffer().changeCount);
    }
};

TESSARY_GUI_TEST_MAIN(CompletionTest)
#include "tst_completion.moc"
