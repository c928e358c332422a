// Find, replace, replace all and mark all in the code editor: the search
// engine's wrap-around and messages, replacing with back-references and in
// a selection, one undo step per command, documents that may not be
// changed, the history of searched texts, and the search across lines.

#include "editor/commands/codeeditfinddialog.h"
#include "editor/companions/findcombobox.h"
#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/companions/bookmarkswindow.h"
#include "editor/core/codeedit.h"
#include "project/propertyvalue.h"
#include "support/gui/guihost.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using Position = CodeEditBufferPosition;
using Selection = CodeEditSelection;

// The lines go straight into the buffer through the inspector, not through an edit command. The
// caller owns the editor. The path is only a name here: no file is written or read for it.
std::unique_ptr<CodeEdit> makeEditor(const QStringList &lines)
{
    auto editor = std::make_unique<CodeEdit>();
    inspect(*editor).buffer().setLines(lines);
    inspect(*editor).document().setPath(Path(QStringLiteral("/tmp/find-fixture.c")));
    return editor;
}

// Replaces the whole stored list, so nothing an earlier test left under the key remains.
void setList(const char *key, const QStringList &entries)
{
    environmentSettings->setting(QString::fromLatin1(key))->setStringList(entries);
}

QStringList list(const char *key)
{
    return environmentSettings->setting(QString::fromLatin1(key))->listValue(true);
}

// The saved find settings the commands read.
void saveFind(const QString &findText, const QString &replaceText = QString(), bool regExp = false)
{
    // A history of one entry makes this text the front entry, which commands called without
    // parameters search for.
    setList("Text Editor/Find/History", {findText});
    // With the default argument this stores a list holding one empty string, not an empty list:
    // the replacement is then "nothing".
    setList("Text Editor/Replace/History", {replaceText});
    editortest::setSetting("Text Editor/Find/Use RegExp", regExp ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// For calls that hand over their parameters directly and so do not depend on the saved settings.
// The flags are the complete set: 0 means no status report, no wrap-around and a forward search.
FindParameters parameters(const QString &findText, const QString &replaceText, quint32 flags)
{
    FindParameters result;
    result.findText = findText;
    result.replaceText = replaceText;
    result.flags = flags;
    return result;
}

// Anchor first, end second, without sorting. The comparisons in the tests therefore also check
// which end of the selection is which.
Selection selectionOf(const CodeEdit &editor)
{
    return Selection{inspect(editor).caret().selectionAnchor(), inspect(editor).caret().selectionEnd()};
}

// A host whose Control key is held or not.
class ControlKeyHost : public WindowOnlyGuiHost
{
public:
    // The key state is fixed for the life of the host, so a test that needs both states makes two
    // hosts.
    explicit ControlKeyHost(bool held) : m_held(held) {}
    bool controlKeyDown() const override { return m_held; }

private:
    bool m_held;
};

// The flags shared by the wrapping rows of notFound_data(); Backwards is or-ed on top where a row
// needs it.
constexpr quint32 ReportWrap = FindParameters::ReportStatus | FindParameters::WrapAround;

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the test of the
// same name. Qt Test runs initTestCase() once and init() before every test and every row, so the
// settings and bookmarks that outlive a single editor are reset in init().
class FindReplaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_settings = std::make_unique<editortest::TemporarySettings>();
        // Has to exist before the first init(), which reaches it through bookmarksWindow().
        m_bookmarks = std::make_unique<BookmarksWindow>(QStringLiteral("Bookmarks"), QIcon(), "BookmarksWindow");
    }
    void init()
    {
        // The window lives for the whole run, so marks from an earlier test or row would otherwise
        // still be there when bookmarkedLines() is compared.
        bookmarksWindow()->clearAllBookmarks(true);
        // saveFind() writes the RegExp setting but not these two. RegExp is reset as well because
        // some tests never call saveFind(), and backReference() leaves it on "Yes".
        editortest::setSetting("Text Editor/Find/Match Case", QStringLiteral("No"));
        editortest::setSetting("Text Editor/Find/Match Whole Word", QStringLiteral("No"));
        editortest::setSetting("Text Editor/Find/Use RegExp", QStringLiteral("No"));
    }

    // A repeated search goes on one column after the start of the last match, not at its end. In
    // "aaaa" the text "aa" is thus found at columns 0, 1 and 2; going on from the end would give
    // only 0 and 2.
    void overlappingMatchesInTurn()
    {
        auto editor = makeEditor({QStringLiteral("aaaa")});
        saveFind(QStringLiteral("aa"));
        for (int column : {0, 1, 2}) {
            editor->findNext();
            QCOMPARE(selectionOf(*editor), (Selection{Position(0, column), Position(0, column + 2)}));
        }
    }

    void wrapAroundFindsAgain_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<Selection>("found");
        // The caret stands inside the word, which covers columns 2 to 8. From column 6 only "et y"
        // is left on the line, so the match turns up only if the search, after wrapping, also
        // looks at the part of the starting line before the caret.
        QTest::newRow("match before the caret on its line")
            << QStringList{QStringLiteral("x target y"), QStringLiteral("other")} << Position(0, 6)
            << Selection{Position(0, 2), Position(0, 8)};
        // The negative line is a marker: the test then selects the expected match beforehand
        // instead of placing the caret. The search has to go all the way round and come back to
        // the very match it started from.
        QTest::newRow("the only match, selected")
            << QStringList{QStringLiteral("one"), QStringLiteral("a target")} << Position(-1, -1)
            << Selection{Position(1, 2), Position(1, 8)};
    }
    void wrapAroundFindsAgain()
    {
        QFETCH(QStringList, lines);
        QFETCH(Position, caret);
        QFETCH(Selection, found);
        auto editor = makeEditor(lines);
        saveFind(QStringLiteral("target"));
        if (caret.line >= 0)
            editor->setCaretPosition(caret);
        else
            editor->setSelection(found, true);
        // Set up after the caret or selection is placed, so that only notes from findNext() are
        // counted.
        QSignalSpy notes(editor.get(), &CodeEdit::note);
        editor->findNext();
        // Exactly one note: the search passes the end once and says so once.
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().first().toString(), QStringLiteral("Passed the end of file"));
        QCOMPARE(selectionOf(*editor), found);
        QCOMPARE(inspect(*editor).caret().position(), found.second);
    }

    // Searching backwards does not turn the selection round. "key" covers columns 4 to 7, and the
    // caret ends at 7 just as it would after a forward search.
    void findPrevLeavesTheCaretAtTheEnd()
    {
        auto editor = makeEditor({QStringLiteral("abc key"), QStringLiteral("xyz")});
        saveFind(QStringLiteral("key"));
        editor->setCaretPosition(Position(1, 2));
        editor->findPrev();
        QCOMPARE(selectionOf(*editor), (Selection{Position(0, 4), Position(0, 7)}));
        QCOMPARE(inspect(*editor).caret().position(), Position(0, 7));
    }

    void notFound_data()
    {
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<Position>("start");
        QTest::addColumn<QStringList>("errors");
        // The message quotes the searched text, so it has to agree with the "x" that notFound()
        // passes.
        const QStringList cannot{QStringLiteral("Can't find 'x'")};
        QTest::newRow("report and wrap") << ReportWrap << Position(0, 0) << cannot;
        QTest::newRow("backwards, report and wrap")
            << (ReportWrap | FindParameters::Backwards) << Position(1, 1) << cannot;
        // Without wrap-around, reaching the end of the text is not reported as an error, even with
        // ReportStatus set. The caller learns of it from the return value alone.
        QTest::newRow("without wrap") << quint32(FindParameters::ReportStatus) << Position(0, 0) << QStringList();
        QTest::newRow("backwards without wrap")
            << quint32(FindParameters::ReportStatus | FindParameters::Backwards) << Position(1, 0) << QStringList();
        // A start line past the end is clamped and met again: the search
        // ends (it ran for ever before).
        QTest::newRow("start past the end") << ReportWrap << Position(40, 0) << cannot;
        QTest::newRow("start past the end, backwards")
            << (ReportWrap | FindParameters::Backwards) << Position(40, 0) << cannot;
    }
    void notFound()
    {
        QFETCH(quint32, flags);
        QFETCH(Position, start);
        QFETCH(QStringList, errors);
        auto editor = makeEditor({QStringLiteral("abc"), QStringLiteral("def")});
        QSignalSpy errorSpy(editor.get(), &CodeEdit::error);
        // Calls the engine directly, so the start position and flags are exactly those of the row,
        // with no caret or saved setting involved.
        QVERIFY(!inspect(*editor).search().find(start, QStringLiteral("x"),
                                                parameters(QStringLiteral("x"), QString(), flags)));
        // Gathering every text checks number and wording together; an empty list means that no
        // error was emitted.
        QStringList seen;
        for (const QList<QVariant> &arguments : errorSpy)
            seen.append(arguments.first().toString());
        QCOMPARE(seen, errors);
    }

    void findNextFromPastTheEndEnds()
    {
        auto editor = makeEditor({QStringLiteral("abc"), QStringLiteral("def")});
        inspect(*editor).fields().options.virtualSpace = true;
        inspect(*editor).caret().storePosition(Position(7, 0));
        saveFind(QStringLiteral("nothing"));
        QSignalSpy errors(editor.get(), &CodeEdit::error);
        editor->findNext();
        QCOMPARE(errors.size(), 1);
    }

    void replaceAllCounts_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("replaced");
        QTest::addColumn<QString>("message");
        QTest::newRow("three") << QStringList{QStringLiteral("cat cat"), QStringLiteral("a cat")}
                               << QStringList{QStringLiteral("dog dog"), QStringLiteral("a dog")}
                               << QStringLiteral("3 occurrences have been replaced.");
        QTest::newRow("one") << QStringList{QStringLiteral("one cat")} << QStringList{QStringLiteral("one dog")}
                             << QStringLiteral("1 occurrence has been replaced.");
        // A run without matches still reports, and zero takes the plural like three does; only 1
        // takes the singular.
        QTest::newRow("none") << QStringList{QStringLiteral("no pets")} << QStringList{QStringLiteral("no pets")}
                              << QStringLiteral("0 occurrences have been replaced.");
    }
    void replaceAllCounts()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, replaced);
        QFETCH(QString, message);
        auto editor = makeEditor(lines);
        saveFind(QStringLiteral("cat"), QStringLiteral("dog"));
        QSignalSpy messages(editor.get(), &CodeEdit::message);
        editor->replaceAll();
        QCOMPARE(editortest::lineTexts(*editor), replaced);
        QCOMPARE(messages.last().first().toString(), message);
        // One undo has to bring back all replacements together, three of them in the first row.
        // The row without matches is left out because it changed nothing that could be undone.
        if (lines != replaced) {
            editor->undo();
            QCOMPARE(editortest::lineTexts(*editor), lines);
        }
    }

    // After the first "aa" of "aaaa" is removed, the second stands at column 0, so the search must
    // go on exactly there. Starting at column 1 would miss it. Two matches on the first line and
    // one on the second give 3.
    void replaceAllEmptyReplacement()
    {
        // Matches replaced by nothing: the search goes on after each.
        auto editor = makeEditor({QStringLiteral("aaaa"), QStringLiteral("xaax")});
        QSignalSpy messages(editor.get(), &CodeEdit::message);
        editor->replaceAll(parameters(QStringLiteral("aa"), QString(), 0));
        QCOMPARE(editortest::lineTexts(*editor), (QStringList{QString(), QStringLiteral("xx")}));
        QCOMPARE(messages.last().first().toString(), QStringLiteral("3 occurrences have been replaced."));
    }

    // The selection runs from column 3 of the first line to column 5 of the second and holds one
    // "ab" on each. The replacement contains the searched text, so the search must go on behind
    // it. It is also two characters longer, so the end of the selection has to move from column 5
    // to 7 to keep covering the second replacement.
    void replaceInSelectionKeepsTheSelection()
    {
        auto editor = makeEditor({QStringLiteral("ab ab"), QStringLiteral("xx ab ab yy")});
        editor->setSelection(Selection{Position(0, 3), Position(1, 5)}, true);
        // Mode 1 is the replace dialog. The selection spans two lines, which is why its check box
        // is already on.
        CodeEditFindDialog dialog(editor.get(), 1, nullptr, "find-dialog", {});
        QVERIFY(dialog.replaceInSelection());
        QVERIFY(dialog.replaceInSelection()->isChecked());
        // The dialog is not opened by a command here, so it is entered by hand for replaceAll() to
        // see its check box. The entry is taken back while the dialog still exists.
        inspect(*editor).fields().activeFindDialog = &dialog;
        editor->replaceAll(parameters(QStringLiteral("ab"), QStringLiteral("abcd"), 0));
        inspect(*editor).fields().activeFindDialog = nullptr;
        QCOMPARE(editortest::lineTexts(*editor),
                 (QStringList{QStringLiteral("ab abcd"), QStringLiteral("xx abcd ab yy")}));
        QCOMPARE(editor->selectedText(), QStringLiteral("abcd\nxx abcd"));
    }

    void backReference_data()
    {
        QTest::addColumn<bool>("replaceAll");
        QTest::newRow("replace all") << true;
        QTest::newRow("replace next") << false;
    }
    // The group in "(ab)c" captures "ab", so replacing "abc" by "<\1>" must give "<ab>" and not
    // the literal characters of the back-reference. Both ways of replacing have to expand it.
    void backReference()
    {
        QFETCH(bool, replaceAll);
        auto editor = makeEditor({QStringLiteral("abc")});
        saveFind(QStringLiteral("(ab)c"), QStringLiteral("<\\1>"), true);
        if (replaceAll) {
            editor->replaceAll();
        } else {
            // replaceNext() replaces what is selected, so the match has to be selected first.
            editor->findNext();
            editor->replaceNext();
        }
        QCOMPARE(editortest::lineTexts(*editor), QStringList{QStringLiteral("<ab>")});
    }

    // When the edit is refused the text stays as it is, and a loop going on from the same place
    // would meet the same match for ever. The command must end without a message, not even one
    // about 0 occurrences, and without leaving an undo step.
    void replaceAllReadOnlyEnds()
    {
        auto editor = makeEditor({QStringLiteral("aa aa"), QStringLiteral("aa")});
        inspect(*editor).fields().modState = Edit::NeverEditable;
        QSignalSpy messages(editor.get(), &CodeEdit::message);
        editor->replaceAll(parameters(QStringLiteral("aa"), QString(), 0));
        QCOMPARE(editortest::lineTexts(*editor), (QStringList{QStringLiteral("aa aa"), QStringLiteral("aa")}));
        QVERIFY(messages.isEmpty());
        QVERIFY(!editor->canUndo());
    }

    void replaceAllAsksOnce()
    {
        // A file that is not writable, edited with "Edit Read Only" on: the
        // check (and its question) comes once, not once a replacement.
        auto editor = makeEditor({QStringLiteral("aa aa"), QStringLiteral("aa")});
        inspect(*editor).fields().modState = Edit::NotWritable;
        inspect(*editor).fields().options.editReadOnly = true;
        QSignalSpy asked(editor.get(), &CodeEdit::readOnlyFileEdit);
        editor->replaceAll(parameters(QStringLiteral("aa"), QStringLiteral("b"), 0));
        QCOMPARE(editortest::lineTexts(*editor), (QStringList{QStringLiteral("b b"), QStringLiteral("b")}));
        // Three replacements on two lines, but a single signal.
        QCOMPARE(asked.size(), 1);
    }

    void replaceNextOverLines()
    {
        const QStringList lines{QStringLiteral("line one"), QStringLiteral("line two"), QStringLiteral("line three"),
                                QStringLiteral("line four"), QStringLiteral("line five")};
        auto editor = makeEditor(lines);
        saveFind(QStringLiteral("nowhere"), QStringLiteral("XY"));
        editor->setSelection(Selection{Position(1, 4), Position(3, 4)}, true);
        editor->replaceNext();
        QCOMPARE(editortest::lineTexts(*editor), (QStringList{QStringLiteral("line one"), QStringLiteral("lineXY four"),
                                                             QStringLiteral("line five")}));
        editor->undo();
        QCOMPARE(editortest::lineTexts(*editor), lines);
    }

    void markAllCountsLines()
    {
        auto editor = makeEditor({QStringLiteral("ab ab ab"), QStringLiteral("cd"), QStringLiteral("x ab")});
        QSignalSpy messages(editor.get(), &CodeEdit::message);
        editor->markAll(parameters(QStringLiteral("ab"), QString(), 0));
        QCOMPARE(editortest::bookmarkedLines(*editor), (QList<int>{0, 2}));
        QCOMPARE(messages.last().first().toString(), QStringLiteral("2 occurrences have been marked."));
        // The count starts anew with each call; the two lines marked before are not added.
        editor->markAll(parameters(QStringLiteral("cd"), QString(), 0));
        QCOMPARE(messages.last().first().toString(), QStringLiteral("1 occurrence has been marked."));
    }

    void markAllSelected_data()
    {
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QList<int>>("marked");
        // The word at the caret: whole word and match case.
        QTest::newRow("word at the caret") << Selection{Position(-1, -1), Position(-1, -1)} << QList<int>{0};
        // A selection: match case only.
        QTest::newRow("selection") << Selection{Position(0, 0), Position(0, 2)} << QList<int>{0, 1};
    }
    void markAllSelected()
    {
        QFETCH(Selection, selection);
        QFETCH(QList<int>, marked);
        auto editor = makeEditor({QStringLiteral("foo"), QStringLiteral("foobar"), QStringLiteral("Foo")});
        editor->setCaretPosition(Position(0, 1));
        if (selection.first.line >= 0)
            editor->setSelection(selection, true);
        editor->markAllSelected();
        QCOMPARE(editortest::bookmarkedLines(*editor), marked);
    }

    void historyList_data()
    {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("expected");
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten.append(QStringLiteral("t%1").arg(i));
        // The list holds at most ten entries. "zz" goes to the front and the oldest, "t9", falls
        // off the end.
        QTest::newRow("new text on a full list") << ten << QStringLiteral("zz")
                                                 << (QStringList{QStringLiteral("zz")} + ten.mid(0, 9));
        // A known text is moved, not added again: "t5" comes first, "t0" to "t4" each shift down
        // by one, and the length stays ten.
        QStringList moved = ten;
        moved.move(5, 0);
        QTest::newRow("known text moves to the front") << ten << QStringLiteral("t5") << moved;
    }
    void historyList()
    {
        QFETCH(QStringList, history);
        QFETCH(QString, word);
        QFETCH(QStringList, expected);
        // The word starts at column 2, where the caret is placed below, so findNextSelected()
        // takes it as the text to search for and records it.
        auto editor = makeEditor({QStringLiteral("a ") + word});
        setList("Text Editor/Find/History", history);
        editor->setCaretPosition(Position(0, 2));
        editor->findNextSelected();
        QCOMPARE(list("Text Editor/Find/History"), expected);
    }

    void dialogOpening_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("inSelection"); // -1 absent, 0 unchecked, 1 checked
        QTest::addColumn<QString>("findText");
        QTest::addColumn<bool>("nextEnabled");
        const Selection none{Position(-1, -1), Position(-1, -1)};
        // A selection over several lines is taken as the range to work in, not as the text to
        // find. The find text therefore comes from the history, and the next and previous buttons
        // are off.
        QTest::newRow("replace over three lines")
            << 1 << Selection{Position(0, 1), Position(2, 2)} << QStringLiteral("Replace in Selection") << 1
            << QStringLiteral("earlier") << false;
        // A selection within one line is the text to find. The check box is there but off.
        QTest::newRow("replace within a line")
            << 1 << Selection{Position(1, 0), Position(1, 4)} << QStringLiteral("Replace") << 0
            << QStringLiteral("beta") << true;
        // The caret stands at column 2, inside "alpha", which becomes the find text. Mode 0 has no
        // check box at all, hence -1.
        QTest::newRow("find, caret in a word")
            << 0 << none << QStringLiteral("Find") << -1 << QStringLiteral("alpha") << true;
    }
    void dialogOpening()
    {
        QFETCH(int, mode);
        QFETCH(Selection, selection);
        QFETCH(QString, caption);
        QFETCH(int, inSelection);
        QFETCH(QString, findText);
        QFETCH(bool, nextEnabled);
        auto editor = makeEditor({QStringLiteral("alpha one"), QStringLiteral("beta two"), QStringLiteral("gamma")});
        setList("Text Editor/Find/History", {QStringLiteral("earlier")});
        editor->setCaretPosition(Position(0, 2));
        if (selection.first.line >= 0)
            editor->setSelection(selection, true);
        CodeEditFindDialog dialog(editor.get(), mode, nullptr, "find-dialog", {});
        QCOMPARE(dialog.windowTitle(), caption);
        // The check box pointer is null in find mode, so absence is mapped to -1 before anything
        // is read from it.
        QCOMPARE(dialog.replaceInSelection() ? int(dialog.replaceInSelection()->isChecked()) : -1, inSelection);
        QCOMPARE(dialog.findString(), findText);
        // The whole find text is selected in the field, so typing replaces it at once.
        QCOMPARE(dialog.findCombo()->lineEdit()->selectedText(), findText);
        QCOMPARE(dialog.nextButton()->isEnabled(), nextEnabled);
        QCOMPARE(dialog.previousButton()->isEnabled(), nextEnabled);
        if (inSelection == 1)
            QVERIFY(dialog.replaceAllButton()->isDefault());
    }

    // Searching stays possible in a document that may not be changed; only the two replace buttons
    // are off. The find text is filled in so that an empty field cannot be what disables them.
    void dialogReadOnlyCannotReplace()
    {
        auto editor = makeEditor({QStringLiteral("alpha")});
        inspect(*editor).fields().modState = Edit::NeverEditable;
        CodeEditFindDialog dialog(editor.get(), 1, nullptr, "find-dialog", {});
        dialog.findCombo()->setEditText(QStringLiteral("alpha"));
        QVERIFY(dialog.nextButton()->isEnabled());
        QVERIFY(!dialog.replaceButton()->isEnabled());
        QVERIFY(!dialog.replaceAllButton()->isEnabled());
    }

    void dialogStoresTextsBeforeEmitting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::newRow("next") << 1 << QStringLiteral("find-dialog-find");
        QTest::newRow("previous") << 1 << QStringLiteral("find-dialog-prev");
        QTest::newRow("replace") << 1 << QStringLiteral("find-dialog-replace");
        QTest::newRow("replace all") << 1 << QStringLiteral("find-dialog-replace-all");
        // Mark All is tested in the find dialog, which has no replace field.
        QTest::newRow("mark all") << 0 << QStringLiteral("Mark All");
    }
    void dialogStoresTextsBeforeEmitting()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        auto editor = makeEditor({QStringLiteral("abc")});
        // "abc" is already in second place, so recording it must move it to the front rather than
        // add it twice.
        setList("Text Editor/Find/History", {QStringLiteral("x"), QStringLiteral("abc")});
        setList("Text Editor/Replace/History", {QStringLiteral("y")});
        CodeEditFindDialog dialog(editor.get(), mode, nullptr, "find-dialog", {});
        dialog.findCombo()->setEditText(QStringLiteral("abc"));
        if (dialog.replaceCombo())
            dialog.replaceCombo()->setEditText(QString());
        QStringList findSeen;
        QStringList replaceSeen;
        // Runs inside click(), at the moment a signal is emitted, and so captures what a receiver
        // would read from the settings. Reading the lists after the click would not show whether
        // they were stored in time.
        const auto record = [&] {
            findSeen = list("Text Editor/Find/History");
            replaceSeen = list("Text Editor/Replace/History");
        };
        // All five signals are connected to the same recorder; the button name in the row decides
        // which action is tried.
        for (auto signal : {&CodeEditFindDialog::findNext, &CodeEditFindDialog::findPrev, &CodeEditFindDialog::replace,
                            &CodeEditFindDialog::replaceAll, &CodeEditFindDialog::markAll})
            connect(&dialog, signal, this, record);
        auto *pushButton = dialog.findChild<QPushButton *>(button);
        // Ends the test if no button has that object name, before the pointer is used.
        QVERIFY(pushButton);
        pushButton->click();
        QCOMPARE(findSeen, (QStringList{QStringLiteral("abc"), QStringLiteral("x")}));
        // An empty replacement is recorded: replacing with nothing is chosen.
        QCOMPARE(replaceSeen, mode == 1 ? (QStringList{QString(), QStringLiteral("y")}) : QStringList{QStringLiteral("y")});
    }

    void findChoosesBarOrDialog()
    {
        auto editor = makeEditor({QStringLiteral("some text")});
        {
            // The host lives only in this block, and the global pointer to it is reset before the
            // block ends, so that it never points to a destroyed object.
            ControlKeyHost host(true);
            setGuiHost(&host);
            editor->find();
            setGuiHost(nullptr);
        }
        QVERIFY(inspect(*editor).fields().incrementalFindBar);
        // Deleting the bar must clear the field by itself, as the next check shows. The second
        // find() then starts with no bar open.
        delete inspect(*editor).fields().incrementalFindBar.data();
        QVERIFY(!inspect(*editor).fields().incrementalFindBar);

        ControlKeyHost host(false);
        setGuiHost(&host);
        // Has to be in place before find(), because a modal dialog does not return until it is
        // answered.
        guitest::ModalAnswer answer(0);
        editor->find();
        setGuiHost(nullptr);
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Find"));
        QVERIFY(!inspect(*editor).fields().activeFindDialog);
    }

    void searchLines_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<Position>("start");
        QTest::addColumn<int>("budget");
        QTest::addColumn<bool>("found");
        QTest::addColumn<Position>("end");
        QTest::newRow("forwards") << QStringLiteral("\\)") << true << Position(0, 0) << 5 << true << Position(2, 1);
        QTest::newRow("forwards, budget spent")
            << QStringLiteral("\\)") << true << Position(0, 0) << 1 << false << Position(1, 0);
        // Here the text runs out before the budget does. The position is then one line past the
        // last, column 0.
        QTest::newRow("forwards, past the end")
            << QStringLiteral("q") << true << Position(1, 0) << 9 << false << Position(3, 0);
        QTest::newRow("backwards") << QStringLiteral("\\(") << false << Position(2, 2) << 5 << true << Position(0, 1);
        // Going backwards, the position after a step is the end of the line entered: column 1, the
        // length of "b".
        QTest::newRow("backwards, budget spent")
            << QStringLiteral("\\(") << false << Position(2, 2) << 1 << false << Position(1, 1);
        // Running out at the top leaves line -1, the counterpart of the line past the end.
        QTest::newRow("backwards, before the start")
            << QStringLiteral("q") << false << Position(1, 1) << 9 << false << Position(-1, 0);
    }
    void searchLines()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, forward);
        QFETCH(Position, start);
        QFETCH(int, budget);
        QFETCH(bool, found);
        QFETCH(Position, end);
        auto editor = makeEditor({QStringLiteral("a("), QStringLiteral("b"), QStringLiteral("c)")});
        // Copies, because searchLines() moves column and line along as it goes and the test
        // compares them afterwards.
        int column = start.column;
        int line = start.line;
        // The iterator has to stand on the same line as the number beside it, as both are passed
        // in together. The const view selects the const overload, which gives the const_iterator
        // needed here.
        CodeEditLines::const_iterator node = std::as_const(inspect(*editor).buffer().lines).iteratorAt(line);
        QCOMPARE(
            inspect(*editor).search().searchLines(QRegularExpression(pattern), forward, column, line, node, budget),
            found);
        // Checked for failed searches too: the position where the search stopped is part of the
        // result.
        QCOMPARE(Position(line, column), end);
    }

private:
    // Members are destroyed in reverse order, so the bookmarks window goes before the temporary
    // settings, which were also set up first.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    std::unique_ptr<BookmarksWindow> m_bookmarks;
};

TESSARY_GUI_TEST_MAIN(FindReplaceTest)
#include "tst_findreplace.moc"
