// The document's undo history on its own, without an editor: steps made of
// inserts, deletes, replacements, line moves and restore points are undone
// and redone on the buffer, and the view hears, in order, where the caret
// and the selection go and which text changed. The serials decide the
// modified state; a typed character joins the typing step below it.

#include "editor/document/codedocument.h"

#include <QTest>

#include <functional>

namespace {

using Position = CodeEditBufferPosition;

QString positionText(const Position &position)
{
    return QStringLiteral("%1,%2").arg(position.line).arg(position.column);
}

// Writes down what the history tells the view, one line a call.
class LoggingView : public CodeEditUndoView
{
public:
    void restoreCaret(const Position &position) override { log << QStringLiteral("caret ") + positionText(position); }
    void restoreSelection(const CodeEditSelection &selection, int mode) override
    {
        log << QStringLiteral("select %1-%2 mode %3")
                   .arg(positionText(selection.first), positionText(selection.second))
                   .arg(mode);
    }
    void textInserted(const Position &at, int addedLines) override
    {
        log << QStringLiteral("insert %1 +%2").arg(positionText(at)).arg(addedLines);
    }
    void aboutToRemoveText(const Position &from, const Position &to) override
    {
        log << QStringLiteral("removing %1-%2").arg(positionText(from), positionText(to));
    }
    void textRemoved(const Position &from, const Position &to, int removedLines) override
    {
        log << QStringLiteral("remove %1-%2 -%3").arg(positionText(from), positionText(to)).arg(removedLines);
    }
    void linesMoved() override { log << QStringLiteral("move"); }

    QStringList log;
};

// Makes edits the way an editor does: changes the buffer, then records what
// undoes them in the open step.
class Editing
{
public:
    explicit Editing(CodeDocument &document) : m_buffer(document.buffer()), m_history(document.undoHistory()) {}

    void insert(const Position &at, const QString &text)
    {
        const Position after = m_buffer.insert(at, text);
        m_history.record(std::make_unique<CodeEditInsertAction>(text, at, after));
    }
    void remove(const Position &from, const Position &to)
    {
        const QString text = m_buffer.text(from, to);
        m_buffer.remove(from, to);
        m_history.record(std::make_unique<CodeEditDeleteAction>(text, from, to));
    }
    void replace(const Position &at, int length, const QString &text)
    {
        const QString old = m_buffer.textAt(at, length);
        m_buffer.removeAt(at, length);
        m_buffer.insert(at, text);
        m_history.record(std::make_unique<CodeEditReplaceAction>(old, text, at));
    }
    void moveLines(int first, int count, int delta)
    {
        m_buffer.moveLines(first, count, delta);
        m_history.record(std::make_unique<CodeEditMoveLinesAction>(first, count, delta));
    }
    void caretPoint(const Position &at) { m_history.record(std::make_unique<CodeEditCaretRestorePointAction>(at)); }
    void selectionPoint(const CodeEditSelection &selection, int mode)
    {
        m_history.record(std::make_unique<CodeEditSelectionRestorePointAction>(selection, mode));
    }

private:
    CodeEditBuffer &m_buffer;
    CodeEditUndoHistory &m_history;
};

using Script = std::function<void(Editing &)>;

// A document holding the lines, its history empty.
void fill(CodeDocument &document, const QStringList &lines)
{
    document.buffer().setLines(lines);
}

// Makes one step of the kind with the script, caret before and after given.
void step(CodeDocument &document, const Script &script, int kind = 0, const Position &before = {0, 0},
          const Position &after = {0, 0})
{
    Editing editing(document);
    document.undoHistory().open(kind, before);
    script(editing);
    document.undoHistory().close(after);
}

} // namespace

Q_DECLARE_METATYPE(Script)

class UndoHistoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A step undone gives back the lines before it, redone the lines after
    // it; the view hears every record's caret and text change in the order
    // they are replayed (undo: last record first).
    void undoAndRedo_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Script>("script");
        QTest::addColumn<QStringList>("edited");
        QTest::addColumn<QStringList>("undoLog");
        QTest::addColumn<QStringList>("redoLog");

        QTest::newRow("insert within a line")
            << QStringList{"hello"} << Script([](Editing &e) { e.insert({0, 2}, QStringLiteral("abc")); })
            << QStringList{"heabcllo"} << QStringList{"removing 0,2-0,5", "remove 0,2-0,5 -0", "caret 0,2"}
            << QStringList{"insert 0,2 +0", "caret 0,5"};
        QTest::newRow("insert of lines")
            << QStringList{"one", "two"} << Script([](Editing &e) { e.insert({1, 1}, QStringLiteral("x\ny\nz")); })
            << QStringList{"one", "tx", "y", "zwo"} << QStringList{"removing 1,1-3,1", "remove 1,1-3,1 -2", "caret 1,1"}
            << QStringList{"insert 1,1 +2", "caret 3,1"};
        QTest::newRow("delete across lines")
            << QStringList{"abc", "def", "ghi"} << Script([](Editing &e) { e.remove({0, 1}, {2, 1}); })
            << QStringList{"ahi"} << QStringList{"insert 0,1 +2", "caret 2,1"}
            << QStringList{"removing 0,1-2,1", "remove 0,1-2,1 -2", "caret 0,1"};
        QTest::newRow("replace within a line")
            << QStringList{"int foo;"} << Script([](Editing &e) { e.replace({0, 4}, 3, QStringLiteral("barbaz")); })
            << QStringList{"int barbaz;"} << QStringList{"removing 0,4-0,10", "remove 0,4-0,10 -0", "insert 0,4 +0", "caret 0,4"}
            << QStringList{"removing 0,4-0,7", "remove 0,4-0,7 -0", "insert 0,4 +0", "caret 0,10"};
        QTest::newRow("move lines down")
            << QStringList{"a", "b", "c", "d"} << Script([](Editing &e) { e.moveLines(0, 2, 2); })
            << QStringList{"c", "d", "a", "b"} << QStringList{"move"} << QStringList{"move"};
        QTest::newRow("move a line up")
            << QStringList{"a", "b", "c"} << Script([](Editing &e) { e.moveLines(2, 1, -2); })
            << QStringList{"c", "a", "b"} << QStringList{"move"} << QStringList{"move"};
        // Restore points act on undo only, so the step's first record puts
        // the caret and the selection back last.
        QTest::newRow("grouped step with restore points")
            << QStringList{"alpha", "beta"} << Script([](Editing &e) {
                   e.selectionPoint({{0, 1}, {1, 2}}, 1);
                   e.caretPoint({1, 2});
                   e.remove({0, 1}, {0, 3});
                   e.insert({1, 0}, QStringLiteral(">"));
               })
            << QStringList{"aha", ">beta"}
            << QStringList{"removing 1,0-1,1", "remove 1,0-1,1 -0", "caret 1,0", "insert 0,1 +0", "caret 0,3", "caret 1,2",
                           "select 0,1-1,2 mode 1"}
            << QStringList{"removing 0,1-0,3", "remove 0,1-0,3 -0", "caret 0,1", "insert 1,0 +0", "caret 1,1"};
    }
    void undoAndRedo()
    {
        QFETCH(QStringList, lines);
        QFETCH(Script, script);
        QFETCH(QStringList, edited);
        QFETCH(QStringList, undoLog);
        QFETCH(QStringList, redoLog);
        CodeDocument document;
        fill(document, lines);
        step(document, script);
        CodeEditUndoHistory &history = document.undoHistory();
        QCOMPARE(document.buffer().lineList(), edited);

        LoggingView view;
        QVERIFY(history.undo(view));
        QCOMPARE(document.buffer().lineList(), lines);
        QCOMPARE(view.log, undoLog);
        QVERIFY(!history.canUndo());
        QVERIFY(history.canRedo());

        view.log.clear();
        QVERIFY(history.redo(view));
        QCOMPARE(document.buffer().lineList(), edited);
        QCOMPARE(view.log, redoLog);
        QVERIFY(history.canUndo());
        QVERIFY(!history.canRedo());
    }

    // Steps undo newest first and redo in the order they were made; nothing
    // to undo or redo changes nothing and tells the view nothing.
    void stepsInOrder()
    {
        CodeDocument document;
        fill(document, {QStringLiteral("x")});
        step(document, [](Editing &e) { e.insert({0, 1}, QStringLiteral("1")); });
        step(document, [](Editing &e) { e.insert({0, 2}, QStringLiteral("2")); });
        step(document, [](Editing &e) { e.remove({0, 0}, {0, 1}); });
        CodeEditUndoHistory &history = document.undoHistory();
        LoggingView view;
        const QStringList states{QStringLiteral("12"), QStringLiteral("x12"), QStringLiteral("x1"), QStringLiteral("x")};
        for (int i = 1; i < states.size(); ++i) {
            QVERIFY(history.undo(view));
            QCOMPARE(document.buffer().lineText(0), states.at(i));
        }
        view.log.clear();
        QVERIFY(!history.undo(view));
        QVERIFY(view.log.isEmpty());
        for (int i = states.size() - 2; i >= 0; --i) {
            QVERIFY(history.redo(view));
            QCOMPARE(document.buffer().lineText(0), states.at(i));
        }
        view.log.clear();
        QVERIFY(!history.redo(view));
        QVERIFY(view.log.isEmpty());
        QCOMPARE(document.buffer().lineText(0), QStringLiteral("12"));
    }

    // A step without records never reaches the history and keeps the redo
    // steps; one with records drops them; a record made with no step open
    // is refused.
    void openAndClose()
    {
        CodeDocument document;
        fill(document, {QStringLiteral("ab")});
        CodeEditUndoHistory &history = document.undoHistory();
        QVERIFY(!history.record(std::make_unique<CodeEditCaretRestorePointAction>(Position(0, 1))));
        step(document, [](Editing &e) { e.insert({0, 2}, QStringLiteral("c")); }, 8, {0, 2}, {0, 3});
        QCOMPARE(history.undoSteps().front()->kind, 8);
        QCOMPARE(history.undoSteps().front()->caretBefore, Position(0, 2));
        QCOMPARE(history.undoSteps().front()->caretAfter, Position(0, 3));
        LoggingView view;
        history.undo(view);
        step(document, [](Editing &) {});
        QVERIFY(!history.canUndo());
        QVERIFY(history.canRedo());
        QVERIFY(!history.isOpen());
        step(document, [](Editing &e) { e.insert({0, 0}, QStringLiteral("z")); });
        QVERIFY(history.canUndo());
        QVERIFY(!history.canRedo());
        QCOMPARE(document.buffer().lineText(0), QStringLiteral("zab"));
    }

    // The document is modified unless its newest step is the one noted at the
    // last save; a step made where a saved one was undone is another state,
    // and a mark stays until the next save.
    void modifiedState_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<bool>("modified");

        // e: edit (one step), s: save, u: undo, r: redo, m: mark modified.
        QTest::newRow("fresh") << QString() << false;
        QTest::newRow("edited") << "e" << true;
        QTest::newRow("edited and saved") << "es" << false;
        QTest::newRow("undone past the save") << "esu" << true;
        QTest::newRow("undone and redone to the save") << "esur" << false;
        QTest::newRow("undone to the save") << "eseu" << false;
        QTest::newRow("saved state replaced by a new step") << "esue" << true;
        QTest::newRow("the new step undone") << "esueu" << true;
        QTest::newRow("undone to an empty list saved") << "eus" << false;
        QTest::newRow("marked") << "m" << true;
        QTest::newRow("marked and undone to the save") << "esmeu" << true;
        QTest::newRow("marked then saved") << "ems" << false;
    }
    void modifiedState()
    {
        QFETCH(QString, actions);
        QFETCH(bool, modified);
        CodeDocument document;
        fill(document, {QString()});
        CodeEditUndoHistory &history = document.undoHistory();
        LoggingView view;
        for (const QChar action : actions) {
            switch (action.toLatin1()) {
            case 'e': step(document, [](Editing &e) { e.insert({0, 0}, QStringLiteral("e")); }); break;
            case 's': history.setUnmodified(); break;
            case 'u': QVERIFY(history.undo(view)); break;
            case 'r': QVERIFY(history.redo(view)); break;
            case 'm': history.markModified(); break;
            }
        }
        QCOMPARE(history.isModified(), modified);
    }

    void markModifiedOnce()
    {
        CodeDocument document;
        CodeEditUndoHistory &history = document.undoHistory();
        QVERIFY(history.markModified());
        QVERIFY(!history.markModified());
        history.setUnmodified();
        QVERIFY(history.markModified());
    }

    // A typed character's step joins the typing step below it only when that
    // step has the serial asked for; joined, one undo takes both away and
    // puts the caret where the first character went.
    void joinTyping_data()
    {
        QTest::addColumn<int>("newestKind");
        QTest::addColumn<bool>("askBelow");
        QTest::addColumn<bool>("joined");

        QTest::newRow("typed character") << int(CodeEditTransaction::TypingCharacter) << true << true;
        QTest::newRow("other serial") << int(CodeEditTransaction::TypingCharacter) << false << false;
        QTest::newRow("not typed") << int(CodeEditTransaction::Paste) << true << false;
    }
    void joinTyping()
    {
        QFETCH(int, newestKind);
        QFETCH(bool, askBelow);
        QFETCH(bool, joined);
        CodeDocument document;
        fill(document, {QString()});
        CodeEditUndoHistory &history = document.undoHistory();
        step(document, [](Editing &e) { e.insert({0, 0}, QStringLiteral("a")); },
             CodeEditTransaction::TypingCharacter, {0, 0}, {0, 1});
        const quint64 below = history.headSerial();
        step(document, [](Editing &e) { e.insert({0, 1}, QStringLiteral("b")); }, newestKind, {0, 1}, {0, 2});
        const quint64 newest = history.headSerial();
        QCOMPARE(history.joinNewestInto(askBelow ? below : newest), joined);
        // A joined step is the newest state of the document: its serial.
        QCOMPARE(history.headSerial(), newest);
        LoggingView view;
        history.undo(view);
        QCOMPARE(document.buffer().lineText(0), joined ? QString() : QStringLiteral("a"));
        QCOMPARE(view.log.last(), joined ? QStringLiteral("caret 0,0") : QStringLiteral("caret 0,1"));
        QCOMPARE(history.canUndo(), !joined);
    }
};

QTEST_GUILESS_MAIN(UndoHistoryTest)
#include "tst_undohistory.moc"
