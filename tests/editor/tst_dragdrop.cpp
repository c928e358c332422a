// Drops on the code editor (synthetic drag events: an offscreen drag ends
// at once): text moved, copied or pasted as one undo step each, the drop
// point mapped past a moved selection, drops inside the selection, files
// opened through the host whatever the drag-and-drop setting says, text
// refused with it off and the top-row scroll. Also the HUD strip that a
// mouse selection shows.

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "support/gui/guihost.h"
#include "widgets/actions/studioaction.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Stands in for the application while the editor handles a drop or asks about the debugger.
// openTextFile() only notes what it was asked, and the two queries answer from plain fields that a
// test sets beforehand.
class RecordingHost : public WindowOnlyGuiHost
{
public:
    QStringList opened;
    QList<QWidget *> groups;
    bool debugging = false;
    int state = 0;
    // The parameter state hides the member of the same name, so the member keeps the value
    // mainWindowState() reports. Path and group are appended together, which keeps opened and
    // groups in step by index. The null result tells the caller that no editor was opened.
    QWidget *openTextFile(const QString &path, int state, const QString &codec, const QPixmap &pixmap,
                          QWidget *group) override
    {
        Q_UNUSED(state);
        Q_UNUSED(codec);
        Q_UNUSED(pixmap);
        opened.append(path);
        groups.append(group);
        return nullptr;
    }
    bool isDebugging() const override { return debugging; }
    int mainWindowState() const override { return state; }
};

// A shown editor with known lines, plus the process-wide state a drop depends on: the GUI host and
// the shared drag-and-drop setting. Both are global, so two fixtures must not overlap in time.
class DropFixture
{
public:
    // The old setting is saved in the initialiser list, before the body overwrites it. Showing the
    // editor and running the event loop once lets the layout settle, since at() and the drop
    // handler both work from the view's real geometry.
    explicit DropFixture(const QStringList &lines, bool editing = true)
        : savedEditing(codeEditShared().dragDropEditing)
    {
        codeEditShared().dragDropEditing = editing;
        setGuiHost(&host);
        inspect(editor).buffer().setLines(lines);
        editor.resize(500, 300);
        editor.show();
        QApplication::processEvents();
    }
    // This body runs before the members are destroyed, so the editor goes away with no host
    // installed while the temporary settings still exist.
    ~DropFixture()
    {
        setGuiHost(nullptr);
        codeEditShared().dragDropEditing = savedEditing;
    }

    QPoint at(int line, int column) const
    {
        const CodeEditView *view = editor.view(0);
        return view->mapTo(&editor, QPoint(int(inspect(editor).metrics().marginWidth()
                                               + (column + 0.1) * inspect(editor).fields().spaceWidth),
                                           (line - view->topLine()) * inspect(editor).fields().lineHeight
                                               + inspect(editor).fields().lineHeight / 2));
    }
    // Drag and drop events do not take ownership of their mime data, so the fixture keeps it; the
    // returned pointer stays valid until the fixture ends.
    QMimeData *text(const QString &value)
    {
        auto *data = new QMimeData;
        data->setText(value);
        owned.emplace_back(data);
        return data;
    }
    // Ignoring the event first means a true result can only come from a handler that accepted it.
    bool enter(QMimeData *data, const QPoint &point)
    {
        QDragEnterEvent event(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QApplication::sendEvent(&editor, &event);
        return event.isAccepted();
    }
    bool dragMove(QMimeData *data, const QPoint &point)
    {
        QDragMoveEvent event(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QApplication::sendEvent(&editor, &event);
        return event.isAccepted();
    }
    // The action and the modifiers are passed separately, so a test has to give a matching pair,
    // as copyWithControl() does with CopyAction and Control.
    void drop(QMimeData *data, const QPoint &point, Qt::DropAction action,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QDropEvent event(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers);
        // The event's constructor derives a default action from the offered actions and the
        // modifiers; this replaces it with the one under test. The cast below is needed because
        // event() is public in QObject but protected in QWidget.
        event.setDropAction(action);
        // Straight to the editor's handler: without a real drag there is no
        // drop target for the toolkit's dispatch to check against.
        static_cast<QObject *>(&editor)->event(&event);
    }
    // An internal drag of the selection: what a press on it starts.
    void dragSelection(const CodeEditSelection &selection)
    {
        editor.setSelection(selection, true);
        // No mouse press is sent, so the mode is written directly. A drop has to bring it back to
        // 0, which the move tests check.
        inspect(editor).fields().mouseMode = 4;
    }
    // Kind of the step at the front of the undo history. The -1 for an empty history avoids
    // calling front() on an empty container, which is undefined.
    int undoKind() const
    {
        return inspect(editor).document().undoHistory().undoSteps().empty()
                   ? -1
                   : inspect(editor).document().undoHistory().undoSteps().front()->kind;
    }

    bool savedEditing;
    // Members are destroyed in reverse order: the mime data first, then the editor, the host and
    // last these settings. Keep settings and host above the editor so that they outlive it.
    editortest::TemporarySettings settings;
    RecordingHost host;
    CodeEdit editor;
    std::vector<std::unique_ptr<QMimeData>> owned;
};

// Positions count from zero and the end is exclusive: range(0, 0, 0, 2) on "abcd" covers "ab".
CodeEditSelection range(int l1, int c1, int l2, int c2)
{
    return {CodeEditBufferPosition(l1, c1), CodeEditBufferPosition(l2, c2)};
}

// The strip has no parent, so it has to be looked for among the top-level widgets. Hidden ones are
// skipped, which keeps a strip that was already closed from being found; null means none is
// showing.
WidgetStrip *hudStrip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("EditorHUD") && widget->isVisible())
            return qobject_cast<WidgetStrip *>(widget);
    }
    return nullptr;
}

// Names in layout order. Layout items without a widget, such as spacers, are passed over.
// objectName() returns a copy, so cutting "ToolButton-EditIndent" down to "EditIndent" leaves the
// button's own name alone.
QStringList hudCommandNames(WidgetStrip *strip)
{
    QStringList names;
    for (int index = 0; index < strip->rowLayout()->count(); ++index) {
        if (QWidget *widget = strip->rowLayout()->itemAt(index)->widget())
            names.append(widget->objectName().remove(QStringLiteral("ToolButton-")));
    }
    return names;
}

// The loop ends because close() hides a strip and hudStrip() then no longer returns it.
void closeHuds()
{
    while (WidgetStrip *strip = hudStrip())
        strip->close();
    QApplication::processEvents();
}

} // namespace

class DragDropTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Taking "ab" out leaves "cd", and the drop column 4 becomes 2, giving "cdab". A single undo
    // must reverse both the removal and the insertion; if they were two steps, it would stop
    // halfway.
    void moveIsOneUndoStep()
    {
        DropFixture f({QStringLiteral("abcd")});
        f.dragSelection(range(0, 0, 0, 2));
        f.drop(f.text(QStringLiteral("ab")), f.at(0, 4), Qt::MoveAction);
        QCOMPARE(inspect(f.editor).buffer().lineAt(0)->text, QStringLiteral("cdab"));
        QCOMPARE(f.undoKind(), int(CodeEditTransaction::Move));
        QCOMPARE(inspect(f.editor).fields().mouseMode, 0);
        f.editor.undo();
        QCOMPARE(inspect(f.editor).buffer().lineAt(0)->text, QStringLiteral("abcd"));
    }

    void moveMapsTheDropPointPastTheRemovedText()
    {
        QStringList lines = editortest::numberedTexts(8);
        lines[4] = QStringLiteral("0123456789");
        lines[5] = QStringLiteral("abcdefghij");
        DropFixture f(lines);
        f.dragSelection(range(4, 2, 5, 3));
        f.drop(f.text(f.editor.selectedText()), f.at(5, 7), Qt::MoveAction);
        QCOMPARE(inspect(f.editor).buffer().lineAt(4)->text, QStringLiteral("01defg23456789"));
        QCOMPARE(inspect(f.editor).buffer().lineAt(5)->text, QStringLiteral("abchij"));
        // The text loses and regains one line break, so the following line must keep its number.
        QCOMPARE(inspect(f.editor).buffer().lineAt(6)->text, QStringLiteral("line 6"));
        // The moved text is selected at its new place.
        QCOMPARE(f.editor.selectedText(), QStringLiteral("23456789\nabc"));
    }

    void copyWithControl()
    {
        DropFixture f({QStringLiteral("abcd")});
        f.dragSelection(range(0, 0, 0, 2));
        f.drop(f.text(QStringLiteral("ab")), f.at(0, 4), Qt::CopyAction, Qt::ControlModifier);
        QCOMPARE(inspect(f.editor).buffer().lineAt(0)->text, QStringLiteral("abcdab"));
        QCOMPARE(f.undoKind(), int(CodeEditTransaction::Copy));
        // Nothing is removed in a copy, so the drop column stays 4, and the stored position ends
        // behind the two inserted characters: 4 + 2 = 6.
        QCOMPARE(inspect(f.editor).pointer().dropPosition, CodeEditBufferPosition(0, 6));
    }

    // Without dragSelection() the editor has no drag of its own under way, so the text counts as
    // coming from elsewhere and is recorded as a paste. The dragOver flag has to be set on
    // entering and cleared by the drop.
    void outsideDropIsAPaste()
    {
        DropFixture f({QStringLiteral("abcd")});
        QVERIFY(f.enter(f.text(QStringLiteral("XY")), f.at(0, 1)));
        QVERIFY(inspect(f.editor).pointer().dragOver);
        f.drop(f.text(QStringLiteral("XY")), f.at(0, 1), Qt::CopyAction);
        QCOMPARE(inspect(f.editor).buffer().lineAt(0)->text, QStringLiteral("aXYbcd"));
        QCOMPARE(f.undoKind(), int(CodeEditTransaction::Paste));
        QVERIFY(!inspect(f.editor).pointer().dragOver);
        f.editor.undo();
        QCOMPARE(inspect(f.editor).buffer().lineAt(0)->text, QStringLiteral("abcd"));
    }

    void dropInsideTheSelectionChangesNothing()
    {
        DropFixture f({QStringLiteral("abcdef")});
        f.dragSelection(range(0, 1, 0, 5));
        // Counted after the selection is set up, so the later comparison concerns the drop alone.
        const std::size_t steps = inspect(f.editor).document().undoHistory().undoSteps().size();
        f.drop(f.text(QStringLiteral("bcde")), f.at(0, 3), Qt::MoveAction);
        QCOMPARE(inspect(f.editor).buffer().lineAt(0)->text, QStringLiteral("abcdef"));
        // The drop at column 3 falls within columns 1 to 5. It acts like a plain click: the
        // selection goes, while the text and the undo history stay.
        QVERIFY(!f.editor.hasSelection());
        QCOMPARE(inspect(f.editor).document().undoHistory().undoSteps().size(), steps);
        QCOMPARE(inspect(f.editor).fields().mouseMode, 0);
    }

    void filesOpenWhateverTheSetting_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("drag-drop editing on") << true;
        QTest::newRow("drag-drop editing off") << false;
    }
    void filesOpenWhateverTheSetting()
    {
        QFETCH(bool, editing);
        DropFixture f({QStringLiteral("abcd")}, editing);
        // Files a file manager drops are there.
        QTemporaryDir folder;
        const QString one = folder.filePath(QStringLiteral("one.c"));
        const QString two = folder.filePath(QStringLiteral("two.h"));
        // Opening for writing creates an empty file, and the QFile closes it at the end of each
        // pass.
        for (const QString &path : {one, two}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        auto *data = new QMimeData;
        f.owned.emplace_back(data);
        data->setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
        QVERIFY(f.enter(data, f.at(0, 1)));
        QVERIFY(f.dragMove(data, f.at(0, 1)));
        f.drop(data, f.at(0, 1), Qt::CopyAction);
        // One call for each file, in the order of the URLs. The extra parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        QCOMPARE(f.host.opened, (QStringList{one, two}));
        QCOMPARE(f.host.groups, (QList<QWidget *>{nullptr, nullptr}));
        // The paths must not end up in the document as dropped text.
        QCOMPARE(inspect(f.editor).buffer().lineAt(0)->text, QStringLiteral("abcd"));
    }

    // drop() is delivered even though the move was refused, so the drop handler has to check the
    // setting itself.
    void textRefusedWithEditingOff()
    {
        DropFixture f({QStringLiteral("abcd")}, false);
        QMimeData *data = f.text(QStringLiteral("XY"));
        f.enter(data, f.at(0, 1));
        QVERIFY(!inspect(f.editor).pointer().dragOver);
        QVERIFY(!f.dragMove(data, f.at(0, 1)));
        f.drop(data, f.at(0, 1), Qt::CopyAction);
        QCOMPARE(inspect(f.editor).buffer().lineAt(0)->text, QStringLiteral("abcd"));
        QVERIFY(inspect(f.editor).document().undoHistory().undoSteps().empty());
    }

    // At most one line each 51 ms: a second move at once does not scroll;
    // once the last step is long past (the timer invalid) it does again.
    void topRowScroll()
    {
        DropFixture f(editortest::numberedTexts(50));
        f.editor.setTopLine(5);
        QMimeData *data = f.text(QStringLiteral("XY"));
        QVERIFY(f.enter(data, f.at(5, 1)));
        QVERIFY(f.dragMove(data, f.at(5, 1)));
        QCOMPARE(f.editor.view(0)->topLine(), 4);
        QCOMPARE(inspect(f.editor).caret().position().line, 4);
        f.dragMove(data, f.at(4, 1));
        QCOMPARE(f.editor.view(0)->topLine(), 4);
        // Saves the test from waiting for the interval to pass.
        inspect(f.editor).pointer().dragScrollTime.invalidate();
        f.dragMove(data, f.at(4, 1));
        QCOMPARE(f.editor.view(0)->topLine(), 3);
        QCOMPARE(inspect(f.editor).caret().position().line, 3);
        QDragLeaveEvent leave;
        QApplication::sendEvent(&f.editor, &leave);
        QVERIFY(!inspect(f.editor).pointer().dragOver);
    }

    // A selection over several lines gets the indent and comment commands. For one line the
    // debugger decides: state 3 or a running session is enough alone to bring the watch commands,
    // and otherwise Go To Declaration takes their place. The markup commands end every list.
    void hudCommands_data()
    {
        QTest::addColumn<CodeEditSelection>("selection");
        QTest::addColumn<bool>("debugging");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("names");
        const QStringList markup{"HTMLBold", "HTMLItalic", "HTMLUnderline"};
        QTest::newRow("several lines") << range(4, 3, 6, 2) << false << 0
                                       << QStringList{"EditIndent", "EditOutdent", "EditComment"} + markup;
        QTest::newRow("one line, stopped in the debugger") << range(1, 1, 1, 4) << false << 3
            << QStringList{"DebugQuickWatch", "EditGoToDefinition", "EditFindNextSelected", "DebugAddToWatch"} + markup;
        QTest::newRow("one line, a debug session") << range(1, 1, 1, 4) << true << 0
            << QStringList{"DebugQuickWatch", "EditGoToDefinition", "EditFindNextSelected", "DebugAddToWatch"} + markup;
        QTest::newRow("one line") << range(1, 1, 1, 4) << false << 1
            << QStringList{"EditGoToDefinition", "EditGoToDeclaration", "EditFindNextSelected"} + markup;
    }
    void hudCommands()
    {
        QFETCH(CodeEditSelection, selection);
        QFETCH(bool, debugging);
        QFETCH(int, state);
        QFETCH(QStringList, names);
        DropFixture f(editortest::numberedTexts(10));
        // Set before showHUD(), which picks the commands from the host's answers.
        f.host.debugging = debugging;
        f.host.state = state;
        // Owns the StudioAction objects created below. Declared before actions, it is destroyed
        // after it.
        QObject owner;
        Actions actions(&owner, Actions::Contents::NoCommands);
        QPixmap image(8, 8);
        // A new pixmap has undefined contents until it is filled.
        image.fill(Qt::red);
        for (const char *name : {"EditIndent", "EditOutdent", "EditComment", "DebugQuickWatch", "EditGoToDefinition",
                                 "EditGoToDeclaration", "EditFindNextSelected", "DebugAddToWatch", "HTMLBold",
                                 "HTMLItalic", "HTMLUnderline"})
            new StudioAction(image, &owner, name);
        editortest::setSetting("Text Editor/Mini Toolbar", QStringLiteral("Yes"));
        // Focus is taken away first so that the check at the end shows showHUD() giving it back.
        f.editor.clearFocus();
        f.editor.setSelection(selection, true);
        const QPoint release(300, 400);
        inspect(f.editor).pointer().showHUD(release);
        WidgetStrip *strip = hudStrip();
        QVERIFY(strip);
        QCOMPARE(hudCommandNames(strip), names);
        // The strip opens at the x of the release point and 46 pixels above it, at y = 354.
        QCOMPARE(strip->pos(), QPoint(300, 400 - 46));
        QVERIFY(strip->windowFlags() & Qt::Popup);
        QCOMPARE(strip->parentWidget(), nullptr);
        // The editor keeps (here: is given) the keyboard focus of its window.
        QCOMPARE(f.editor.window()->focusWidget(), &f.editor);
        // Closed while the actions behind its buttons still exist, and so that the next row does
        // not find this strip.
        closeHuds();
    }

    void hudOffWithTheSetting()
    {
        DropFixture f(editortest::numberedTexts(10));
        editortest::setSetting("Text Editor/Mini Toolbar", QStringLiteral("No"));
        f.editor.setSelection(range(1, 1, 1, 4), true);
        inspect(f.editor).pointer().showHUD(QPoint(10, 100));
        QCOMPARE(hudStrip(), nullptr);
    }
};

// Q_OBJECT is used in a source file here, so the generated moc file has to be included after the
// class.
QTEST_MAIN(DragDropTest)
#include "tst_dragdrop.moc"
