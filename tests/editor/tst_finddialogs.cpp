// The find windows of the code editor beside the find dialog's own tests:
// the method and include choosers' matches, badges, previews and choices,
// and the incremental find bar's hand-over of Control+Shift+F to the host.

#include "editor/commands/codeeditfinddialog.h"
#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/codeeditfindmethoddialog.h"
#include "editor/companions/findcombobox.h"
#include "editor/companions/finddialog.h"
#include "editor/companions/findfilesdialog.h"
#include "editor/companions/findwindow.h"
#include "framework/guibuilder/propertyhistorycombobox.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiocombobox.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/path.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/controls/titlelabel.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

using Entries = QList<QPair<int, QString>>;

// Records the hooks the find windows reach.
class RecordingHost : public EditorHost
{
public:
    void findInFiles() override { ++findInFilesCount; }
    // Packs the whole request into one string, "file:line:column:text", so that a test can compare
    // it in a single step, and answers true as if the jump had been made.
    bool goToBookmarkWithSnapback(const Path &path, int line, int column, const QString &textToSelect) override
    {
        snapbacks.append(QStringLiteral("%1:%2:%3:%4").arg(path.fileName()).arg(line).arg(column).arg(textToSelect));
        return true;
    }
    // Only counts. A test that expects no server to be asked checks that this stays 0.
    void requestDefinition(const CodeEditBufferPosition &, const Path &, LanguageServer::Server *) override
    {
        ++definitionRequests;
    }
    int findInFilesCount = 0;
    int definitionRequests = 0;
    QStringList snapbacks;
};

// The rows as "text [start,length]".
QStringList rowsOf(const QList<MatchIterator::Match> &matches)
{
    QStringList rows;
    for (const MatchIterator::Match &match : matches) {
        QString row = match.text;
        // One bracket for each matched range, start first: "ini" found in "deinit" reads "deinit
        // [2,3]". An empty filter gives the zero-length range "[0,0]".
        for (const auto &[start, length] : match.ranges)
            row += QStringLiteral(" [%1,%2]").arg(start).arg(length);
        rows.append(row);
    }
    return rows;
}

// Builds a shown editor that the caller owns. The lines go straight into the buffer, so no file is
// read for them; the path's file name is what the host's snapback record starts with.
std::unique_ptr<CodeEdit> makeEditor(const QStringList &lines)
{
    auto editor = std::make_unique<CodeEdit>();
    inspect(*editor).buffer().setLines(lines);
    editor->setPath(Path(QStringLiteral("/tmp/finddialogs.c")), false);
    editor->resize(400, 300);
    editor->show();
    return editor;
}

void setList(const char *key, const QStringList &entries)
{
    environmentSettings->setting(QString::fromLatin1(key))->setStringList(entries);
}

QStringList list(const char *key)
{
    return environmentSettings->setting(QString::fromLatin1(key))->listValue(true);
}

// Stores the setting in its text form, "Yes" or "No". Settings outlive a single test here, so
// tests that switch an option on put it back to false at their end.
void setBoolean(const char *key, bool on)
{
    editortest::setSetting(key, on ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Runs an editor command that shows the modal find dialog; `check` sees
// the dialog while it runs, then the dialog is closed.
void whileDialogRuns(CodeEdit &editor, const char *command, const std::function<void(CodeEditFindDialog &)> &check)
{
    // Tells whether the check ran at all. Without it, a command that opens no dialog would pass
    // with none of its assertions made.
    bool seen = false;
    // Queued before the command, because the command returns only when the modal dialog has
    // closed; the timer fires inside that dialog's event loop.
    QTimer::singleShot(0, &editor, [&] {
        CodeEditFindDialog *dialog = inspect(editor).fields().activeFindDialog;
        if (!dialog)
            return;
        seen = true;
        // A failing QVERIFY or QCOMPARE in the check returns only from the check itself, so the
        // reject() below still runs and the modal loop ends.
        check(*dialog);
        dialog->reject();
    });
    // The command is looked up by name, so it has to be a slot or invokable method of the editor;
    // an unknown name makes invokeMethod() answer false. The direct connection runs it here, and
    // control comes back once the dialog is closed.
    QVERIFY(QMetaObject::invokeMethod(&editor, command, Qt::DirectConnection));
    QVERIFY2(seen, "no find dialog ran");
}

QString badgeOf(const CodeEditFindIncrementalDialog *bar)
{
    return bar->searchBox()->lineEdit()->badgeText();
}

// Opens the incremental bar with nothing to search for yet.
CodeEditFindIncrementalDialog *openBar(CodeEdit &editor)
{
    editor.findIncremental();
    CodeEditFindIncrementalDialog *bar = inspect(editor).fields().incrementalFindBar;
    // Empties whatever text the bar opened with, so that the characters a test types are the whole
    // search text.
    if (bar)
        bar->findEdit()->clear();
    return bar;
}

// A view searched by the plain find dialog: records each request and
// answers from a text (one line).
class SearchedView : public FindInterface
{
public:
    // Each request is kept as "pattern backwards wholeWord" with the flags as 1 or 0, so a
    // backward search without whole words ends in " 1 0". The match is taken from the start of the
    // text whatever the direction; the answer tells the dialog whether the text was found.
    bool find(const QRegularExpression &expression, bool backwards, bool wholeWord) override
    {
        requests.append(QStringLiteral("%1 %2 %3").arg(expression.pattern()).arg(backwards).arg(wholeWord));
        const QRegularExpressionMatch match = expression.match(text);
        matched = match.captured(0);
        return match.hasMatch();
    }
    QString text;
    QString matched;
    QStringList requests;
};

// Records the runs the find-in-files dialog starts.
class RecordingFindWindow : public FindWindow
{
public:
    // Only fixes the constructor's arguments. The tests read a run through what FindWindow itself
    // offers: findParameters(), runState() and filesRead().
    RecordingFindWindow() : FindWindow(QStringLiteral("Find"), QIcon(), "FindWindow") {}
};

} // namespace

class FindDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    // Runs before each test and each data row. The address of m_host is registered first and the
    // object then overwritten in place, so the registered pointer stays valid while the counts and
    // snapbacks start from empty.
    void init() { setEditorHost(&m_host); m_host = RecordingHost(); }
    // Takes the host away between tests, so that nothing is recorded outside a test and no pointer
    // to m_host is left when this object is destroyed.
    void cleanup() { setEditorHost(nullptr); }

    // The expected order ignores case: "deinit" comes before "Init", while a plain character
    // comparison would put the capital first. In "deinit" the letters "ini" start at index 2,
    // hence [2,3].
    void methodMatches_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("ini, ignoring case") << "ini" << QStringList{"deinit [2,3]", "Init [0,3]"};
        QTest::newRow("upper-case filter") << "INI" << QStringList{"deinit [2,3]", "Init [0,3]"};
        QTest::newRow("empty filter lists all, sorted")
            << "" << QStringList{"deinit [0,0]", "Init [0,0]", "main [0,0]"};
        QTest::newRow("no match") << "zz" << QStringList();
    }
    void methodMatches()
    {
        QFETCH(QString, filter);
        // Given in neither sorted nor reverse order, so the rows come out right only if the
        // matcher sorts them.
        MethodMatcher matcher(Entries{{1, QStringLiteral("main")}, {2, QStringLiteral("Init")},
                                      {3, QStringLiteral("deinit")}});
        const QList<MatchIterator::Match> found = matcher.matches(filter);
        QTEST(rowsOf(found), "rows");
        for (const MatchIterator::Match &match : found)
            QCOMPARE(match.value, match.text); // the name is what is selected
    }

    // What is shown and what is selected differ: the row has its doubled space reduced to one,
    // while the selected text keeps both and gains "#include " in front. The range counts in the
    // shown text, so the "b" of "<a b.h>" is at 3, not at 4 as in the source. Quoted names sort
    // before those in angle brackets, as the quote is the lower character.
    void includeMatches_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("doubled spaces shown single")
            << "b" << QStringList{"<a b.h> [3,1]"} << QStringList{"#include <a  b.h>"};
        QTest::newRow("sorted ignoring case")
            << "" << QStringList{"\"Z.h\" [0,0]", "<a b.h> [0,0]", "<stdio.h> [0,0]"}
            << QStringList{"#include \"Z.h\"", "#include <a  b.h>", "#include <stdio.h>"};
    }
    void includeMatches()
    {
        QFETCH(QString, filter);
        IncludesMatcher matcher(Entries{{0, QStringLiteral("<stdio.h>")}, {1, QStringLiteral("<a  b.h>")},
                                        {2, QStringLiteral("\"Z.h\"")}});
        const QList<MatchIterator::Match> found = matcher.matches(filter);
        QTEST(rowsOf(found), "rows");
        QStringList selected;
        for (const MatchIterator::Match &match : found)
            selected.append(match.value);
        QTEST(selected, "selected");
    }

    void chooserBadgeAndPreview()
    {
        QStringList lines;
        Entries functions;
        // In "void f2(void) {}" the name takes columns 5 and 6, so a selection of it ends at
        // column 7. The index serves both as line and as entry number, counted from 0.
        for (int index = 0; index < 7; ++index) {
            lines.append(QStringLiteral("void f%1(void) {}").arg(index));
            functions.append({index, QStringLiteral("f%1").arg(index)});
        }
        auto editor = makeEditor(lines);
        // The list is put in place by hand, so the test doesn't depend on the editor finding the
        // functions in the text.
        inspect(*editor).fields().functionList = functions;
        editor->findMethod();
        auto *chooser = editor->findChild<CodeEditFindMethodDialog *>();
        QVERIFY(chooser);
        QCOMPARE(chooser->lineEdit()->hintText(), QStringLiteral("Search Methods"));
        QCOMPARE(chooser->listBox()->count(), 7);
        // Previews row 2 without choosing it: the badge counts from 1 and reads "3 of 7", the name
        // is selected in the editor, and the caret rests at its end, (2, 7).
        chooser->syncItem(2);
        QCOMPARE(chooser->lineEdit()->badgeText(), QStringLiteral("3 of 7"));
        QCOMPARE(editor->selectedText(), QStringLiteral("f2"));
        QCOMPARE(inspect(*editor).caret().position(), CodeEditBufferPosition(2, 7));
        chooser->itemClicked(chooser->listBox()->item(4));
        QCOMPARE(m_host.snapbacks, QStringList{"finddialogs.c:5:-1:f4"});
    }

    void includeWithoutServerOnlyCloses()
    {
        auto editor = makeEditor({QStringLiteral("#include <stdio.h>"), QStringLiteral("int x;")});
        inspect(*editor).fields().includeList = {{0, QStringLiteral("<stdio.h>")}};
        // The caret is put on the other line, away from the include, so that a jump to the include
        // would show in the check at the end.
        editor->setCaretPosition(CodeEditBufferPosition(1, 2));
        editor->findInclude();
        QPointer<CodeEditFindMethodDialog> chooser = editor->findChild<CodeEditFindMethodDialog *>();
        QVERIFY(chooser);
        QCOMPARE(chooser->lineEdit()->hintText(), QStringLiteral("Search Includes"));
        chooser->itemClicked(chooser->listBox()->item(0));
        // The chooser goes away from the event loop, not within the click, so the test waits until
        // the QPointer turns null. Only then do the checks show that closing was all that
        // happened.
        QTRY_VERIFY(!chooser);
        QCOMPARE(m_host.definitionRequests, 0);
        QCOMPARE(inspect(*editor).caret().position(), CodeEditBufferPosition(1, 2));
        QVERIFY(editortest::lineTexts(*editor) == (QStringList{"#include <stdio.h>", "int x;"}));
    }

    // The dialog's widgets, as names and texts from the dialog's table.
    void dialogNamesAndTexts_data()
    {
        // Each button is written as "object name=text". The first two are common to both commands;
        // "Mark All" belongs to find alone, and the two replace buttons to replace alone.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("find") << "findDialog"
                              << QStringList{"find-dialog-find=&Next >", "find-dialog-prev=< &Prev",
                                             "Mark All=&Mark All"};
        QTest::newRow("replace") << "replace"
                                 << QStringList{"find-dialog-find=&Next >", "find-dialog-prev=< &Prev",
                                                "find-dialog-replace=&Replace", "find-dialog-replace-all=Replace &All"};
    }
    void dialogNamesAndTexts()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, buttons);
        auto editor = makeEditor({QStringLiteral("alpha")});
        const bool replacing = command == QLatin1String("replace");
        // The temporary byte array behind constData() lives until the end of this full expression,
        // so the command name stays valid for the whole run of the modal dialog.
        whileDialogRuns(*editor, command.toLatin1().constData(), [&](CodeEditFindDialog &dialog) {
            QStringList shown;
            for (const QPushButton *button : dialog.findChildren<QPushButton *>())
                shown.append(button->objectName() + QLatin1Char('=') + button->text());
            // Both lists are sorted, so the comparison doesn't depend on the order in which the
            // buttons were created.
            shown.sort();
            QStringList expected = buttons;
            expected.sort();
            QCOMPARE(shown, expected);
            QVERIFY(dialog.nextButton()->isDefault());
            auto *findCombo = dialog.findChild<FindComboBox *>(QStringLiteral("code-edit-find-dialog-find-combo:flat"));
            QVERIFY(findCombo);
            QCOMPARE(findCombo->width(), 360);
            auto *findLabel = dialog.findChild<QLabel *>(QStringLiteral("code-edit-find-dialog-find-label"));
            QVERIFY(findLabel);
            QCOMPARE(findLabel->text(), QStringLiteral("&Find:"));
            QCOMPARE(findLabel->buddy(), findCombo);
            auto *replaceCombo =
                dialog.findChild<FindComboBox *>(QStringLiteral("code-edit-find-dialog-replace-combo:flat"));
            // This name has a capital E, unlike its neighbours. findChild() compares names
            // exactly, so it would not be found under the lower-case spelling.
            auto *replaceLabel = dialog.findChild<QLabel *>(QStringLiteral("code-Edit-find-dialog-replace-label"));
            // Compares presence with the command: the replace entry and its label must exist for
            // "replace" and must be absent for "findDialog".
            QCOMPARE(replaceCombo != nullptr, replacing);
            QCOMPARE(replaceLabel != nullptr, replacing);
            if (replacing) {
                QCOMPARE(replaceLabel->text(), QStringLiteral("R&eplace with:"));
                QCOMPARE(replaceLabel->buddy(), replaceCombo);
                QCOMPARE(replaceCombo->width(), 360);
            }
            QStringList boxes;
            for (const QCheckBox *box : dialog.findChildren<QCheckBox *>())
                boxes.append(box->text());
            // Compared unsorted, so the order of the boxes counts too. There are only three
            // because nothing is selected in this editor; a selection adds "Replace in &selection"
            // to the replace dialog.
            QCOMPARE(boxes, (QStringList{"Match &whole word only", "Match &case", "Re&gular expression"}));
            QCOMPARE(dialog.windowTitle(), replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
        });
    }

    void replaceOverThreeLines()
    {
        auto editor = makeEditor({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        // A text that isn't in the editor, so finding it in the dialog shows that it came from the
        // history and not from the selection of several lines.
        setList("Text Editor/Find/History", {QStringLiteral("earlier")});
        editor->setSelection(CodeEditSelection{CodeEditBufferPosition(0, 1), CodeEditBufferPosition(2, 2)}, true);
        whileDialogRuns(*editor, "replace", [](CodeEditFindDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace in Selection"));
            QVERIFY(dialog.replaceInSelection());
            QCOMPARE(dialog.replaceInSelection()->text(), QStringLiteral("Replace in &selection"));
            QVERIFY(dialog.replaceInSelection()->isChecked());
            QCOMPARE(dialog.findString(), QStringLiteral("earlier"));
            // The find text isn't empty, yet these three are off: while the replacement is limited
            // to the selection, Replace All is the one action left, and so it is also the default
            // button.
            QVERIFY(!dialog.nextButton()->isEnabled());
            QVERIFY(!dialog.previousButton()->isEnabled());
            QVERIFY(!dialog.replaceButton()->isEnabled());
            QVERIFY(dialog.replaceAllButton()->isEnabled());
            QVERIFY(dialog.replaceAllButton()->isDefault());
            // Unchecking brings the usual table back.
            dialog.replaceInSelection()->setChecked(false);
            QVERIFY(dialog.nextButton()->isEnabled());
            QVERIFY(dialog.replaceButton()->isEnabled());
        });
    }

    void replaceWithinOneLine()
    {
        auto editor = makeEditor({QStringLiteral("alpha beta")});
        // Columns 6 to 10 cover "beta". A selection within one line is taken as the text to find;
        // the selection box is offered but starts unchecked.
        editor->setSelection(CodeEditSelection{CodeEditBufferPosition(0, 6), CodeEditBufferPosition(0, 10)}, true);
        whileDialogRuns(*editor, "replace", [](CodeEditFindDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace"));
            QVERIFY(dialog.replaceInSelection());
            QVERIFY(!dialog.replaceInSelection()->isChecked());
            QCOMPARE(dialog.findString(), QStringLiteral("beta"));
            // The text taken over is also selected in the entry, so typing replaces it.
            QCOMPARE(dialog.findCombo()->lineEdit()->selectedText(), QStringLiteral("beta"));
        });
    }

    void readOnlyEditorCannotReplace()
    {
        auto editor = makeEditor({QStringLiteral("alpha")});
        // The replace dialog still opens on an editor that can't be changed. With a text typed,
        // Next comes on but both replace buttons stay off, so their state depends on more than the
        // text.
        editor->setModState(Edit::NeverEditable);
        whileDialogRuns(*editor, "replace", [](CodeEditFindDialog &dialog) {
            dialog.findCombo()->lineEdit()->clear();
            QTest::keyClicks(dialog.findCombo()->lineEdit(), QStringLiteral("alp"));
            QVERIFY(dialog.nextButton()->isEnabled());
            QVERIFY(!dialog.replaceButton()->isEnabled());
            QVERIFY(!dialog.replaceAllButton()->isEnabled());
            dialog.findCombo()->lineEdit()->clear();
            QVERIFY(!dialog.nextButton()->isEnabled());
            QVERIFY(!dialog.previousButton()->isEnabled());
        });
    }

    // "closed" is the title while the panel is concealed, when it has to name the active options.
    // With none active the colon and the space after it remain. "In selection" appears only for
    // replace, because the find dialog has no such option.
    void optionsTitle_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("options");
        QTest::addColumn<QString>("closed");
        QTest::newRow("find, all options")
            << "findDialog" << true << "Fin&d options: match case, whole word, regexp";
        QTest::newRow("replace in selection")
            << "replace" << true << "Fin&d options: match case, whole word, regexp, in selection";
        QTest::newRow("find, no options") << "findDialog" << false << "Fin&d options: ";
        QTest::newRow("in selection alone") << "replace" << false << "Fin&d options: in selection";
    }
    void optionsTitle()
    {
        QFETCH(QString, command);
        QFETCH(bool, options);
        QFETCH(QString, closed);
        setBoolean("Text Editor/Find/Match Case", options);
        setBoolean("Text Editor/Find/Match Whole Word", options);
        setBoolean("Text Editor/Find/Use RegExp", options);
        // The panel starts out revealed because of this setting, which the first check in the
        // dialog relies on.
        setBoolean("Text Editor/Find/Show Options", true);
        auto editor = makeEditor({QStringLiteral("one"), QStringLiteral("two")});
        // The selection runs over two lines, which makes the replace dialog open with its
        // selection box checked; the rows for "replace" count on that.
        editor->setSelection(CodeEditSelection{CodeEditBufferPosition(0, 1), CodeEditBufferPosition(1, 2)}, true);
        whileDialogRuns(*editor, command.toLatin1().constData(), [&](CodeEditFindDialog &dialog) {
            DisclosureWidget *header = dialog.extensionPanel()->disclosureWidget();
            QVERIFY(!header->isConcealed());
            QCOMPARE(dialog.optionsTitle(), QStringLiteral("Fin&d options:"));
            // Concealing does two things: the title takes in the list of active options, and "Show
            // Options" is stored as false.
            header->conceal();
            QCOMPARE(dialog.optionsTitle(), closed);
            QVERIFY(!environmentSetting(QStringLiteral("Text Editor/Find/Show Options"))->booleanValue());
            header->reveal();
            QCOMPARE(dialog.optionsTitle(), QStringLiteral("Fin&d options:"));
        });
        // The settings are shared by all tests of this class, so the options are switched off
        // again for those that follow.
        setBoolean("Text Editor/Find/Match Case", false);
        setBoolean("Text Editor/Find/Match Whole Word", false);
        setBoolean("Text Editor/Find/Use RegExp", false);
    }

    void optionBoxesBoundBothWays()
    {
        // Starts at false, so the click below turns the option on.
        setBoolean("Text Editor/Find/Match Case", false);
        auto editor = makeEditor({QStringLiteral("alpha")});
        whileDialogRuns(*editor, "findDialog", [](CodeEditFindDialog &dialog) {
            QCheckBox *matchCase = nullptr;
            for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
                if (box->text() == QLatin1String("Match &case"))
                    matchCase = box;
            }
            QVERIFY(matchCase);
            // First direction: the click has to reach the setting that the dialog reads. The write
            // after it tests the other direction, where the box follows a change made outside the
            // dialog.
            matchCase->click();
            QVERIFY(dialog.matchCase());
            setBoolean("Text Editor/Find/Match Case", false);
            QVERIFY(!matchCase->isChecked());
        });
    }

    void markAllStoresTheTextFirst()
    {
        auto editor = makeEditor({QStringLiteral("abc abc")});
        setList("Text Editor/Find/History", {QStringLiteral("x")});
        QStringList seen;
        whileDialogRuns(*editor, "findDialog", [&](CodeEditFindDialog &dialog) {
            // Reads the history at the moment the signal arrives. If the text were stored only
            // after the signal, the list would still be just "x" here.
            connect(&dialog, &CodeEditFindDialog::markAll, &dialog, [&] { seen = list("Text Editor/Find/History"); });
            dialog.findCombo()->lineEdit()->clear();
            QTest::keyClicks(dialog.findCombo()->lineEdit(), QStringLiteral("abc"));
            dialog.markAllButton()->click();
        });
        QCOMPARE(seen, (QStringList{"abc", "x"}));
        QVERIFY(editortest::bookmarkedLines(*editor) == QList<int>{0});
    }

    void emptyReplacementIsRecorded()
    {
        auto editor = makeEditor({QStringLiteral("abc")});
        setList("Text Editor/Replace/History", {QStringLiteral("y")});
        whileDialogRuns(*editor, "replace", [](CodeEditFindDialog &dialog) {
            // With "b" replaced by nothing, "abc" becomes "ac". The empty replacement has to go to
            // the front of its history, though the find history leaves empty texts out.
            dialog.findCombo()->setText(QStringLiteral("b"));
            dialog.replaceCombo()->lineEdit()->clear();
            dialog.replaceAllButton()->click();
        });
        QCOMPARE(list("Text Editor/Replace/History"), (QStringList{QString(), "y"}));
        QCOMPARE(editortest::lineTexts(*editor), QStringList{"ac"});
    }

    void historyAtMostTenNewestFirst()
    {
        setList("Text Editor/Find/History", {});
        FindStringComboBox combo;
        // Twelve texts, "t0" to "t11", leave "t11" down to "t2" in the list.
        for (int index = 0; index < 12; ++index) {
            combo.setText(QStringLiteral("t%1").arg(index));
            combo.addToHistory();
        }
        // "t5" is still among the ten, so it moves to the front without pushing another out. The
        // empty text added after it must leave the list as it is.
        combo.setText(QStringLiteral("t5"));
        combo.addToHistory();
        combo.setText(QString());
        combo.addToHistory();
        QCOMPARE(list("Text Editor/Find/History"),
                 (QStringList{"t5", "t11", "t10", "t9", "t8", "t7", "t6", "t4", "t3", "t2"}));
        // A second entry built from the same setting shows that the order was stored and not just
        // kept in the first one.
        FindStringComboBox reopened;
        QCOMPARE(reopened.currentText(), QStringLiteral("t5"));
        QCOMPARE(reopened.count(), 10);
    }

    // --- The plain find dialog over a FindInterface.

    void plainFindButtonsFollowTheText()
    {
        // Declared before the dialog, which is given its address: locals are destroyed in reverse
        // order, so the view outlives the dialog.
        SearchedView view;
        FindDialog dialog(&view);
        dialog.findEntry()->lineEdit()->clear();
        QVERIFY(!dialog.nextButton()->isEnabled());
        QVERIFY(!dialog.previousButton()->isEnabled());
        dialog.findEntry()->lineEdit()->setText(QStringLiteral("a"));
        QVERIFY(dialog.nextButton()->isEnabled());
        QVERIFY(dialog.previousButton()->isEnabled());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find"));
        QCOMPARE(dialog.nextButton()->text(), QStringLiteral("&Next >"));
        QCOMPARE(dialog.previousButton()->text(), QStringLiteral("< &Prev"));
    }

    void plainFindNotFoundKeepsTheHistory()
    {
        setList("Text Editor/Find/History", {QStringLiteral("old")});
        SearchedView view;
        view.text = QStringLiteral("abc");
        FindDialog dialog(&view);
        dialog.findEntry()->setText(QStringLiteral("zzz"));
        MessageBoxAnswerQueue::clear();
        // An answer is queued beforehand, so the message about the missing text can return without
        // a user. The log then tells which message was asked.
        MessageBoxAnswerQueue::push({1});
        dialog.findNext();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("String not found")});
        QCOMPARE(list("Text Editor/Find/History"), QStringList{QStringLiteral("old")});
        // Found: the text moves to the front.
        dialog.findEntry()->setText(QStringLiteral("b"));
        // "b" does occur in "abc", so this search succeeds and no message is needed. Only a
        // successful search records its text, which is why "zzz" is missing from the list.
        dialog.findPrev();
        QCOMPARE(list("Text Editor/Find/History"), (QStringList{"b", "old"}));
        // Backwards, not whole words.
        QVERIFY(view.requests.last().endsWith(QStringLiteral(" 1 0")));
        MessageBoxAnswerQueue::clear();
    }

    // In "axb a.b" an unescaped dot would already match "axb" at the start. In "xaxxbyyb" a greedy
    // "a.*b" would run on to the last "b" and give "axxbyyb", while the minimal one stops at
    // "axxb".
    void plainFindExpressions_data()
    {
        QTest::addColumn<bool>("regExp");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("matched");
        QTest::newRow("a.b literal: the dot is no wildcard") << false << "a.b" << "axb a.b" << "a.b";
        QTest::newRow("minimal regexp") << true << "a.*b" << "xaxxbyyb" << "axxb";
    }

    void plainFindExpressions()
    {
        QFETCH(bool, regExp);
        QFETCH(QString, find);
        QFETCH(QString, text);
        setBoolean("Text Editor/Find/Use RegExp", regExp);
        // The second row depends on this: the expected "axxb" is the match of an expression that
        // isn't greedy.
        setBoolean("Find/Greedy RegExp", false);
        SearchedView view;
        view.text = text;
        FindDialog dialog(&view);
        dialog.findEntry()->setText(find);
        dialog.findNext();
        QTEST(view.matched, "matched");
        setBoolean("Text Editor/Find/Use RegExp", false);
    }

    void plainFindOptionsTitle()
    {
        setBoolean("Text Editor/Find/Match Case", true);
        setBoolean("Text Editor/Find/Match Whole Word", false);
        setBoolean("Text Editor/Find/Use RegExp", false);
        SearchedView view;
        FindDialog dialog(&view);
        // The active options are listed only while the panel is concealed, so it has to be closed
        // before the title is read.
        dialog.extensionPanel()->conceal();
        QCOMPARE(dialog.extensionPanel()->disclosureWidget()->label()->text(),
                 QStringLiteral("Fin&d options: match case"));
        setBoolean("Text Editor/Find/Match Case", false);
    }

    // --- The find-in-files dialog.

    void findInFilesEmptyTextDisablesFind()
    {
        FindFilesDialog dialog;
        dialog.findEntry()->lineEdit()->clear();
        QVERIFY(!dialog.findButton()->isEnabled());
        QCOMPARE(dialog.findButton()->text(), QStringLiteral("&Find"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find in Files"));
        RecordingFindWindow window;
        dialog.setFindWindow(&window);
        // accept() is called directly, past the disabled button, to show that an empty text starts
        // no run by this way either.
        dialog.accept();
        QCOMPARE(window.runState(), 0);
        QVERIFY(window.filesRead().isEmpty());
    }

    void findInFilesEmptyFolderSearchesTheSolution()
    {
        FindFilesDialog dialog;
        RecordingFindWindow window;
        dialog.setFindWindow(&window);
        // Index 5 is the context that searches a folder with its sub-folders, so the folder entry
        // counts. Left empty, it is replaced by "$(SolutionDir)" in the parameters of the run.
        dialog.contextList()->setCurrentIndex(5);
        dialog.folderEntry()->setFileName(QString());
        dialog.findEntry()->setText(QStringLiteral("needle"));
        dialog.patternsEntry()->setEditText(QStringLiteral("*.c"));
        dialog.accept();
        const FindParameters started = window.findParameters();
        QCOMPARE(started.folder, QStringLiteral("$(SolutionDir)"));
        QCOMPARE(started.context, 5);
        QCOMPARE(started.findText, QStringLiteral("needle"));
        // The context is stored as the text shown in the list, not as its index.
        QCOMPARE(environmentSettings->setting(QStringLiteral("Find In Files/Context"))->propertyValue(),
                 dialog.contextList()->currentText());
        QCOMPARE(list("Find In Files/File Type").value(0), QStringLiteral("*.c"));
        QCOMPARE(list("Find In Files/Find History").value(0), QStringLiteral("needle"));
        // Lets the run end before the window and the dialog, both locals of this test, are
        // destroyed.
        QTRY_COMPARE(window.runState(), 0);
    }

    // Only the two contexts that need a folder, 4 and 5, open the panel; the others close it.
    void findInFilesFolderContextsRevealThePanel_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<bool>("revealed");
        QTest::newRow("current document") << 0 << false;
        QTest::newRow("solution") << 3 << false;
        QTest::newRow("single folder") << 4 << true;
        QTest::newRow("folder and sub-folders") << 5 << true;
        QTest::newRow("whole IDE") << 6 << false;
    }

    void findInFilesFolderContextsRevealThePanel()
    {
        QFETCH(int, context);
        QFETCH(bool, revealed);
        FindFilesDialog dialog;
        // From the other state, so the change shows.
        if (revealed)
            dialog.extensionPanel()->conceal();
        else
            dialog.extensionPanel()->reveal();
        dialog.contextList()->setCurrentIndex(context);
        // Called by hand too, so that the row holds even if the list already stood at this index
        // and had no change to report.
        dialog.contextChanged();
        QCOMPARE(!dialog.extensionPanel()->disclosureWidget()->isConcealed(), revealed);
        QCOMPARE(environmentSettings->setting(QStringLiteral("Find In Files/Show Options"))->booleanValue(), revealed);
        // A new dialog comes up in the state just stored, so the panel's state carries over from
        // one dialog to the next.
        FindFilesDialog reopened;
        QCOMPARE(!reopened.extensionPanel()->disclosureWidget()->isConcealed(), revealed);
    }

    void findInFilesTitleFollowsTheSettings()
    {
        // All four are switched off first, so that the title starts from its bare form and only
        // the options set below can appear in it.
        for (const char *key : {"Find In Files/Match Case", "Find In Files/Match Whole Word", "Find In Files/Use RegExp",
                                "Find In Files/Search Dependencies"})
            setBoolean(key, false);
        FindFilesDialog dialog;
        dialog.extensionPanel()->conceal();
        QCOMPARE(dialog.extensionPanel()->disclosureWidget()->label()->text(), QStringLiteral("Fin&d options: "));
        // Changed elsewhere (the Find window's boxes write the same settings).
        setBoolean("Find In Files/Match Case", true);
        setBoolean("Find In Files/Search Dependencies", true);
        QCOMPARE(dialog.extensionPanel()->disclosureWidget()->label()->text(),
                 QStringLiteral("Fin&d options: match case, dependencies"));
        dialog.extensionPanel()->reveal();
        QCOMPARE(dialog.extensionPanel()->disclosureWidget()->label()->text(), QStringLiteral("Fin&d options:"));
        setBoolean("Find In Files/Match Case", false);
        setBoolean("Find In Files/Search Dependencies", false);
    }

    void findInFilesSetFindText()
    {
        setList("Find In Files/Find History", {QStringLiteral("Alpha"), QStringLiteral("beta")});
        FindFilesDialog dialog;
        dialog.setFindText(QStringLiteral("beta"));
        QCOMPARE(dialog.findEntry()->combo()->currentIndex(), 1);
        // Differs from the stored "Alpha" only in case. The entry must keep the text as it was
        // given and not switch to the history's spelling, whereas "beta" above matches its entry
        // exactly and selects index 1.
        dialog.setFindText(QStringLiteral("alpha"));
        QCOMPARE(dialog.findEntry()->currentText(), QStringLiteral("alpha"));
        QCOMPARE(dialog.findEntry()->shortcuts().size(), 0);
    }

    // --- The incremental find bar, typed into.

    void barFindsFromTheStart()
    {
        auto editor = makeEditor({QStringLiteral("ab x ab y ab")});
        // The matches start at columns 0, 5 and 10. From caret column 4 the next one is at 5, so
        // typing "ab" selects the second: "2 of 3".
        editor->setCaretPosition(CodeEditBufferPosition(0, 4));
        CodeEditFindIncrementalDialog *bar = openBar(*editor);
        QVERIFY(bar);
        QTest::keyClicks(bar->findEdit(), QStringLiteral("ab"));
        QCOMPARE(editor->selectedText(), QStringLiteral("ab"));
        // The smaller of anchor and end is the start of the selection, whichever way it was made.
        QCOMPARE(std::min(inspect(*editor).caret().selectionAnchor(), inspect(*editor).caret().selectionEnd()),
                 CodeEditBufferPosition(0, 5));
        QCOMPARE(badgeOf(bar), QStringLiteral("2 of 3"));
        QVERIFY(bar->findNextButton()->isEnabled());
        QVERIFY(bar->findPreviousButton()->isEnabled());
        // F3, Control+G and Shift+F3 move through the matches, wrapping.
        QTest::keyClick(bar->findEdit(), Qt::Key_F3);
        QCOMPARE(badgeOf(bar), QStringLiteral("3 of 3"));
        QTest::keyClick(bar->findEdit(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(badgeOf(bar), QStringLiteral("1 of 3"));
        QTest::keyClick(bar->findEdit(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(badgeOf(bar), QStringLiteral("3 of 3"));
        QCOMPARE(list("Text Editor/Find/History").value(0), QStringLiteral("ab"));
        // Deleting the text returns to where the find began.
        QTest::keyClick(bar->findEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(bar->findEdit(), Qt::Key_Backspace);
        QVERIFY(!editor->hasSelection());
        // The start moved with the find keys: one before the first match,
        // where the caret returns (held at the line start).
        QCOMPARE(bar->startPosition(), CodeEditBufferPosition(0, -1));
        QCOMPARE(inspect(*editor).caret().position(), CodeEditBufferPosition(0, 0));
        QCOMPARE(badgeOf(bar), QString());
        // The bar is still open at this point, so the test removes it itself while the editor is
        // still alive.
        delete bar;
    }

    void barWithoutAMatch()
    {
        auto editor = makeEditor({QStringLiteral("ab ab")});
        editor->setCaretPosition(CodeEditBufferPosition(0, 2));
        CodeEditFindIncrementalDialog *bar = openBar(*editor);
        QTest::keyClicks(bar->findEdit(), QStringLiteral("zq"));
        // A text without a match leaves the caret where the find began.
        QCOMPARE(inspect(*editor).caret().position(), CodeEditBufferPosition(0, 2));
        StudioLineEdit *field = bar->searchBox()->lineEdit();
        QCOMPARE(field->badgeText(), QStringLiteral("No match"));
        QCOMPARE(field->badgeGradient().fill(), 3841);
        QCOMPARE(field->badgeHoverGradient().fill(), 3841);
        QVERIFY(!inspect(*editor).search().hasHighlightPattern());
        QVERIFY(!bar->findNextButton()->isEnabled());
        QVERIFY(!bar->findPreviousButton()->isEnabled());
        // The buttons are disabled, so the methods are called directly: without a match both must
        // leave the caret alone.
        bar->findNext();
        bar->findPrev();
        QCOMPARE(inspect(*editor).caret().position(), CodeEditBufferPosition(0, 2));
        delete bar;
    }

    void barWithOneMatch()
    {
        auto editor = makeEditor({QStringLiteral("only one here")});
        CodeEditFindIncrementalDialog *bar = openBar(*editor);
        QTest::keyClicks(bar->findEdit(), QStringLiteral("one"));
        QCOMPARE(badgeOf(bar), QStringLiteral("1 of 1"));
        // The single match is already selected and there is no other to move to, so both buttons
        // are off here as well, not only when nothing is found.
        QVERIFY(!bar->findNextButton()->isEnabled());
        QVERIFY(!bar->findPreviousButton()->isEnabled());
        delete bar;
    }

    // Escape stores the text that was typed, in front of the older one. An empty text isn't
    // stored, so the history stays as it was.
    void barEscape_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("empty text") << "" << QStringList{"kept"};
        QTest::newRow("a text") << "ab" << QStringList{"ab", "kept"};
    }
    void barEscape()
    {
        QFETCH(QString, typed);
        setList("Text Editor/Find/History", {QStringLiteral("kept")});
        auto editor = makeEditor({QStringLiteral("ab ab")});
        QPointer<CodeEditFindIncrementalDialog> bar = openBar(*editor);
        QTest::keyClicks(bar->findEdit(), typed);
        QTest::keyClick(bar->findEdit(), Qt::Key_Escape);
        // The bar is deleted from the event loop after the key, and the QPointer turns null when
        // that has happened.
        QTRY_VERIFY(!bar);
        QTEST(list("Text Editor/Find/History"), "history");
    }

    void barControlFOpensTheDialog()
    {
        auto editor = makeEditor({QStringLiteral("alpha beta")});
        QPointer<CodeEditFindIncrementalDialog> bar = openBar(*editor);
        QTest::keyClicks(bar->findEdit(), QStringLiteral("be"));
        QString caption;
        QTimer::singleShot(0, editor.get(), [&] {
            // The inner timer is queued only when the outer one fires, which places the look at
            // the dialog behind work that the key press itself puts in the queue. The reject() is
            // what ends the modal dialog; if none is found, the caption stays empty and the
            // comparison below fails.
            QTimer::singleShot(0, editor.get(), [&] {
                if (CodeEditFindDialog *dialog = inspect(*editor).fields().activeFindDialog) {
                    caption = dialog->windowTitle();
                    dialog->reject();
                }
            });
        });
        QTest::keyClick(bar->findEdit(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(!bar);
        QTRY_COMPARE(caption, QStringLiteral("Find"));
        // Control+F without Shift stays within the editor, so the host must not be asked.
        QCOMPARE(m_host.findInFilesCount, 0);
    }

    void controlShiftFAsksTheHostOnce()
    {
        auto editor = makeEditor({QStringLiteral("alpha beta")});
        editor->findIncremental();
        QPointer<CodeEditFindIncrementalDialog> bar = inspect(*editor).fields().incrementalFindBar.data();
        QVERIFY(bar);
        QTest::keyClick(bar->findEdit(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_host.findInFilesCount, 0); // asked from the event loop
        QTRY_COMPARE(m_host.findInFilesCount, 1);
        QTRY_VERIFY(!bar);
        // The wait above ends as soon as the count reaches 1. This pause gives a second request
        // the time to arrive, so that the last check can tell one from two.
        QTest::qWait(20);
        QCOMPARE(m_host.findInFilesCount, 1);
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    // Held by value, so its address is the same for all tests; init() registers it anew and resets
    // its contents.
    RecordingHost m_host;
};

TESSARY_GUI_TEST_MAIN(FindDialogsTest)
#include "tst_finddialogs.moc"
