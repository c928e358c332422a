// The view state of a code editor in the session file, the modified state
// decided by the undo history, overwrite mode shared by all editors, the
// auto-recovery timer and the location answered for history.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"

#include "support/bookmark.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

using Position = CodeEditBufferPosition;

// Saves an editor's state into an XML element and restores it from one, without a session file,
// then checks the state kept by undo steps, shared overwrite mode and the recovery timer.
// sessionOf returns an element made by the caller's document, which the caller keeps alongside it.
// restore goes the other way, building an element from a few attributes so that a single key can
// be given a bad value. One set of temporary settings serves the whole run, from initTestCase to
// cleanupTestCase.
QDomElement sessionOf(CodeEdit &editor, QDomDocument &document)
{
    QDomElement element = document.createElement(QStringLiteral("file"));
    editor.saveSessionState(document, element, QString());
    return element;
}

// Only the given attributes exist on the element, so each restore also runs with all other keys
// absent.
void restore(CodeEdit &editor, const QMap<QString, QString> &attributes)
{
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("file"));
    for (auto attribute = attributes.cbegin(); attribute != attributes.cend(); ++attribute)
        element.setAttribute(attribute.key(), attribute.value());
    editor.restoreSessionState(document, element, QString());
}

} // namespace

class ViewStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void cleanupTestCase() { m_settings.reset(); }

    void splitViewsWritten_data()
    {
        QTest::addColumn<bool>("hideSecond");
        QTest::newRow("both visible") << false;
        QTest::newRow("second hidden") << true;
    }
    void splitViewsWritten()
    {
        QFETCH(bool, hideSecond);
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(80));
        QVERIFY(editortest::showWithRows(editor, 20));
        editor.splitWindow();
        QVERIFY(editor.view(1));
        // A valid top line, as 80 lines are far more than the 20 rows shown.
        editor.view(1)->setTopLine(7);
        editor.setCurrentView(1);
        if (hideSecond)
            editor.view(1)->hide();
        QDomDocument document;
        const QDomElement element = sessionOf(editor, document);
        // With the second view hidden, neither the number of views nor the active one is written,
        // so the session reopens unsplit.
        QCOMPARE(element.hasAttribute(QStringLiteral("views")), !hideSecond);
        QCOMPARE(element.hasAttribute(QStringLiteral("activeView")), !hideSecond);
        if (!hideSecond) {
            QCOMPARE(element.attribute(QStringLiteral("views")), QStringLiteral("2"));
            // "views" is a count but "activeView" an index from 0, so the second of two views is
            // written as 1.
            QCOMPARE(element.attribute(QStringLiteral("activeView")), QStringLiteral("1"));
        }
        // The second view's own position is written in both cases, even when it is hidden.
        QCOMPARE(element.attribute(QStringLiteral("top1")), QStringLiteral("7"));
        QVERIFY(element.hasAttribute(QStringLiteral("left1")));
        QCOMPARE(element.attribute(QStringLiteral("useTextEdit")), QStringLiteral("1"));
    }

    void roundTrip()
    {
        CodeEdit source;
        editortest::setFoldedDocument(source, QStringLiteral("0a11a1100a1100000000"));
        source.setCaretPosition(Position(8, 2));
        // Collapsed in the order 4, 1, while the session must list them ascending as "1,4".
        inspect(source).folding().setCollapsed(4, 0, true);
        inspect(source).folding().setCollapsed(1, 0, true);
        inspect(source).fields().openedFrom = Path(QStringLiteral("/tmp/project.kwp"));
        QDomDocument document;
        QDomElement element = sessionOf(source, document);
        QCOMPARE(element.attribute(QStringLiteral("folds0")), QStringLiteral("1,4"));
        // There is no second view, so no key is written for its folds.
        QVERIFY(!element.hasAttribute(QStringLiteral("folds1")));
        CodeEdit target;
        // The session names only the first lines of collapsed folds, so the target needs the same
        // fold structure beforehand.
        editortest::setFoldedDocument(target, QStringLiteral("0a11a1100a1100000000"));
        target.restoreSessionState(document, element, QString());
        QCOMPARE(inspect(target).caret().position(), Position(8, 2));
        QCOMPARE(editortest::collapsedList(target, 0), (QList<int>{1, 4}));
        QCOMPARE(inspect(target).fields().openedFrom.toString(), QStringLiteral("/tmp/project.kwp"));
    }

    void restoredValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("folds");
        // The empty item is skipped, the second 12 is dropped and the rest is sorted: "12,,3,12"
        // gives 3 and 12.
        QTest::newRow("folds sorted, no duplicate") << QStringLiteral("folds0") << QStringLiteral("12,,3,12")
                                                    << QList<int>{3, 12};
        QTest::newRow("fold that is not a number") << QStringLiteral("folds0") << QStringLiteral("x,5")
                                                   << QList<int>{5};
        QTest::newRow("top not a number") << QStringLiteral("top") << QStringLiteral("abc") << QList<int>{};
    }
    void restoredValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QList<int>, folds);
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(40));
        // Starts away from 0, so that a top line of 0 afterwards shows that the bad value was
        // taken as 0 and not ignored.
        editor.setTopLine(9);
        restore(editor, {{key, value}});
        QCOMPARE(editortest::collapsedList(editor, 0), folds);
        if (key == QLatin1String("top"))
            QCOMPARE(editor.topLine(), 0);
    }

    void restoredCaretIsClamped()
    {
        CodeEdit restored;
        inspect(restored).buffer().setLines(editortest::numberedTexts(10));
        // x is the column and y the line; 999 is far past the ten lines.
        restore(restored, {{QStringLiteral("x"), QStringLiteral("5")}, {QStringLiteral("y"), QStringLiteral("999")}});
        CodeEdit placed;
        inspect(placed).buffer().setLines(editortest::numberedTexts(10));
        // The same position set directly gives the expected result, so restoring must follow the
        // same limits as placing the caret.
        placed.setCaretPosition(Position(999, 5));
        QCOMPARE(inspect(restored).caret().position(), inspect(placed).caret().position());
        // Checked apart, since two carets that were both out of range would still be equal.
        QVERIFY(inspect(restored).caret().position().line < 10);
    }

    void modifiedFollowsSavedStep()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("text")});
        editor.insertText(QStringLiteral("a"));
        // Marks the step after inserting "a" as the saved one; undo leaves it and redo comes back
        // to it.
        editor.setUnmodified();
        QVERIFY(!editor.isModified());
        editor.undo();
        QVERIFY(editor.isModified());
        editor.redo();
        QVERIFY(!editor.isModified());
        // A new change after undoing past the saved step drops that step: the
        // document stays modified until saved, whatever is undone or redone.
        editor.undo();
        editor.insertText(QStringLiteral("b"));
        QVERIFY(editor.isModified());
        // Back to the text from before the save, which is not the text that was saved.
        editor.undo();
        QVERIFY(editor.isModified());
        // The history is now one step deep, just as at the save, so comparing only the number of
        // steps would wrongly report the document as unmodified.
        editor.insertText(QStringLiteral("c"));
        QVERIFY(editor.isModified());
    }

    void setModifiedOnce()
    {
        CodeEdit editor;
        QSignalSpy finished(&editor, &CodeEdit::finished);
        editor.setModified();
        editor.setModified();
        // The second call finds the editor already modified and sends no further signal.
        QCOMPARE(finished.size(), 1);
        QVERIFY(editor.isModified());
        // The state was set without an edit, so there is no undo step that could clear it.
        editor.setUnmodified();
        QVERIFY(!editor.isModified());
    }

    void overwriteShared()
    {
        CodeEdit first;
        CodeEdit second;
        first.setOverwrite(true);
        // Set through one editor and read through the other, then the reverse, so neither may keep
        // a mode of its own.
        QVERIFY(second.overwriteMode());
        second.overwriteToggle();
        QVERIFY(!first.overwriteMode());
    }

    void autoRecoveryTimer_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<int>("interval");
        // The setting is in minutes and the timer in milliseconds: 3 * 60 * 1000 = 180000.
        QTest::newRow("3 minutes") << QStringLiteral("3") << 180000;
        QTest::newRow("disabled") << QStringLiteral("0") << 0;
    }
    void autoRecoveryTimer()
    {
        QFETCH(QString, minutes);
        QFETCH(int, interval);
        // Written before the editor is made, so the value is there whenever the editor reads it.
        editortest::setSetting("Text Editor/Auto Recovery Backup Time", minutes);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("x")});
        // The first edit makes the document modified, which starts the timer unless the setting is
        // 0.
        editor.insertText(QStringLiteral("y"));
        QCOMPARE(inspect(editor).fields().autoRecoveryTimer.isActive(), interval > 0);
        if (interval > 0)
            QCOMPARE(inspect(editor).fields().autoRecoveryTimer.interval(), interval);
        // Undoing the only edit makes the document unmodified again, so nothing is left to back up
        // and the timer stops.
        editor.undo();
        QVERIFY(!inspect(editor).fields().autoRecoveryTimer.isActive());
    }

    void currentBookmark()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("zero"), QStringLiteral("  \tint main() \t")});
        editor.setCaretPosition(Position(1, 4));
        const Bookmark bookmark = editor.currentBookmark();
        QCOMPARE(bookmark.line(), 2);
        // The caret's column 4 is not taken over; the bookmark gets -1 instead.
        QCOMPARE(bookmark.column(), -1);
        // The title is the line's text without the spaces and tabs at both ends.
        QCOMPARE(bookmark.title(), QStringLiteral("int main()"));
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

TESSARY_GUI_TEST_MAIN(ViewStateTest)
#include "tst_viewstate.moc"
