// The binary editor as a widget: real key, mouse, wheel, focus and context
// menu events; its actions, texts and signals; loading and saving files
// against cmp and python3; the refusals of empty and oversized files; the
// painted colours; and the time to load and paint a large file.

#include "editor/companions/binaryedit.h"

#include "framework/guibuilder/actions.h"
#include "support/diagnosticlog.h"
#include "support/filebinaryedit.h"
#include "support/gui/widgethelpers.h"
#include "support/path.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/menus/studiopopupmenu.h"

#include "tests/guitest.h"
#include "tests/permissionbound.h"

#include <QAction>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

// One entry of a context menu as the seam saw it.
struct MenuEntry
{
    QString name; // icon text of the editor's actions, object name of a command; "-" for a separator
    // Checked state at the moment the menu was opened; separators are stored with false.
    bool checked = false;
};

// Replaces the editor's dialogs and its menu loop, which would otherwise wait for a user. Texts
// the editor would show are collected in lists, and questions are answered from the fields, which
// a test fills in beforehand.
class SeamedBinaryEdit : public BinaryEdit
{
public:
    explicit SeamedBinaryEdit(BinaryEditInterface *data) : BinaryEdit(nullptr, "ignored", {}, data) {}

    QStringList warnings;
    QStringList readOnlyBoxes;
    QStringList refusals;
    QString fileNameAnswer;
    QString addressAnswer;
    // Set to false it plays a cancelled prompt: the answer text is still handed over, and the
    // editor has to ignore it.
    bool addressAccepted = true;
    QStringList addressPrompts;
    QList<MenuEntry> menu;
    QStringList menuKeyTexts;

protected:
    void showSaveWarning(const QString &text) override { warnings.append(text); }
    void showReadOnlyBox(const QString &caption, const QString &text) override
    {
        // Caption and text are joined with a bar, so one comparison covers both.
        readOnlyBoxes.append(caption + QLatin1Char('|') + text);
    }
    void showLoadRefusal(const QString &text) override { refusals.append(text); }
    QString askSaveFileName() override { return fileNameAnswer; }
    bool askAddress(const QString &startText, QString &answer) override
    {
        addressPrompts.append(startText);
        answer = addressAnswer;
        return addressAccepted;
    }
    // Records the menu instead of running it. Actions whose parent is this editor are noted by
    // icon text, which has no mnemonic mark, and the shared commands by object name.
    void runContextMenu(StudioPopupMenu &popup, const QPoint &) override
    {
        // Starts afresh at each opening, so a test that opens the menu twice sees the state of the
        // second one.
        menu.clear();
        for (QAction *action : popup.actions()) {
            if (action->isSeparator())
                menu.append({QStringLiteral("-"), false});
            else if (action->parent() == this)
                menu.append({action->iconText(), action->isChecked()});
            else
                menu.append({action->objectName(), action->isChecked()});
        }
        menuKeyTexts.clear();
        // Asks the popup itself whether shortcut texts are hidden, because the shortcuts of the
        // actions have to stay set.
        if (popup.shortcutTextsHidden())
            menuKeyTexts.append(QStringLiteral("hidden"));
    }
};

struct Editor
{
    // Builds a shown editor around data in memory with an empty path. The default of 64 bytes
    // fills four rows of 16.
    explicit Editor(const QByteArray &bytes = QByteArray(64, '\0'))
    {
        auto *data = new FileBinaryEdit(Path());
        data->setData(bytes);
        edit = std::make_unique<SeamedBinaryEdit>(data);
        // Room for twenty text rows plus four pixels, in units of the editor's own font, so the
        // row positions do not depend on the font of the machine.
        edit->resize(700, 20 * edit->layout().fontHeight + 4);
        edit->show();
    }
    // Reads the content byte by byte through the core, so the tests see what the editor holds and
    // not what a file contains.
    QByteArray bytes() const
    {
        QByteArray out;
        for (quint32 a = 0; a < edit->core().size(); ++a) {
            uchar v = 0;
            edit->core().byteAt(a, v);
            out.append(char(v));
        }
        return out;
    }
    // The centre height of row r, the x of a column's parts.
    int rowY(int r) const { return r * edit->layout().fontHeight + edit->layout().fontHeight / 2; }
    std::unique_ptr<SeamedBinaryEdit> edit;
};

struct InsertModeReset
{
    // The insert mode is static, shared by all editors. A destructor also resets it when a failed
    // check returns from the test early.
    ~InsertModeReset() { BinaryEditCore::insertMode = false; }
};

// Returns the path, or a null string if the file could not be opened or completely written.
QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // The marker text tells a file that cannot be opened from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void sendWheel(QWidget *widget, QPoint angle)
{
    // The pixel delta is left empty, so the angle alone drives the scrolling; 120 units are one
    // notch of an ordinary wheel.
    QWheelEvent event(QPointF(50, 50), widget->mapToGlobal(QPointF(50, 50)), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class BinaryEditWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { BinaryEditCore::insertMode = false; }

    void construction()
    {
        Editor e;
        QCOMPARE(e.edit->objectName(), QStringLiteral("$ide_binary_edit"));
        for (const char *property : {"canUndo", "canRedo", "canEdit"})
            QCOMPARE(e.edit->property(property).toBool(), true);
        QCOMPARE(e.edit->statusText(), QStringLiteral("At 00000000"));
        QVERIFY(!e.edit->data()->isFixedSize());
        // The data was made in memory, so there is no file whose stamp could be remembered.
        QVERIFY(e.edit->fileStamp().isNull());
        QVERIFY(e.edit->isCommandEnabled(86));
        QVERIFY(!e.edit->isCommandEnabled(87));
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("File"));
        e.edit->saveSessionState(document, element, QString());
        QCOMPARE(element.attribute(QStringLiteral("useBinaryEdit")), QStringLiteral("1"));
    }

    void actions_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<bool>("checkable");
        // The index has to match the order of the action list in actions(). Icon text and menu
        // text are separate columns because they differ in the two rows below.
        QTest::newRow("extend") << 0 << "Toggle Extend File" << "Toggle Extend File" << "Ctrl+E"
                                << "edit-toggle-extend-file" << true;
        QTest::newRow("text hex") << 1 << "Toggle Text Hex" << "Toggle Text Input Mode" << "Ctrl+T"
                                  << "edit-toggle-text-hex" << true;
        QTest::newRow("go to") << 2 << "Go To Address" << "&Go To Address" << "Ctrl+G" << "edit-go-to-address"
                               << false;
    }

    void actions()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, menuText);
        QFETCH(QString, key);
        QFETCH(QString, objectName);
        QFETCH(bool, checkable);
        Editor e;
        QAction *action = QList<QAction *>{e.edit->toggleExtendFileAction(), e.edit->toggleTextHexAction(),
                                           e.edit->goToAddressAction()}.at(index);
        QCOMPARE(action->iconText(), text);
        QCOMPARE(action->text(), menuText);
        QCOMPARE(action->shortcut(), QKeySequence(key));
        QCOMPARE(action->objectName(), objectName);
        QCOMPARE(action->isCheckable(), checkable);
        QVERIFY(action->isEnabled());
        QVERIFY(!action->icon().isNull());
        QCOMPARE(action->parent(), e.edit.get());
    }

    // Follows one document through overwriting, inserting and text input; each expected value
    // builds on the bytes left by the step before.
    void typing()
    {
        InsertModeReset reset;
        Editor e(QByteArray(4, '\0'));
        e.edit->setCaret(1);
        QTest::keyClicks(e.edit.get(), QStringLiteral("41"));
        // The first digit sets the high half of byte 1 and the second the low half, 0x41; then the
        // caret moves to byte 2 and waits for a high half again.
        QCOMPARE(e.bytes(), QByteArray::fromHex("00410000"));
        QCOMPARE(e.edit->core().caret(), 2u);
        QVERIFY(e.edit->core().highNibble());
        QTest::keyClick(e.edit.get(), Qt::Key_Insert);
        QVERIFY(BinaryEditCore::insertMode);
        QTest::keyClicks(e.edit.get(), QStringLiteral("41"));
        // In insert mode the two digits make one new byte before address 2, so the data grows from
        // four bytes to five.
        QCOMPARE(e.bytes(), QByteArray::fromHex("0041410000"));
        // Shared by every editor.
        Editor other(QByteArray(2, '\0'));
        QTest::keyClicks(other.edit.get(), QStringLiteral("7"));
        // One digit already inserts a whole byte with the low half 0: 7 gives 0x70 and the two
        // zero bytes move back.
        QCOMPARE(other.bytes(), QByteArray::fromHex("700000"));
        QTest::keyClick(e.edit.get(), Qt::Key_Insert);
        QVERIFY(!BinaryEditCore::insertMode);
        QTest::keyClick(e.edit.get(), Qt::Key_Home);
        QTest::keyClick(e.edit.get(), Qt::Key_Backspace);
        // Backspace at address 0 has nothing before it and must change neither the bytes nor the
        // caret.
        QCOMPARE(e.bytes(), QByteArray::fromHex("0041410000"));
        QCOMPARE(e.edit->core().caret(), 0u);
        // Ctrl+T then a character.
        QTest::keyClick(e.edit.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(e.edit->core().textMode());
        QTest::keyClicks(e.edit.get(), QStringLiteral("Z"));
        // In text mode one character fills a whole byte: Z is 0x5A and overwrites byte 0, since
        // insert mode is off again.
        QCOMPARE(e.bytes(), QByteArray::fromHex("5a41410000"));
    }

    void finishedSignals()
    {
        Editor e(QByteArray(600, '\0'));
        QSignalSpy finished(e.edit.get(), &BinaryEdit::finished);
        e.edit->undo();
        e.edit->redo();
        e.edit->core().sectorDown();
        e.edit->bookmarkToggle();
        e.edit->bookmarkNext();
        // The data is all zeros, so this search finds nothing; like the calls before it, it must
        // not announce an end.
        e.edit->findNextValue(1u);
        QCOMPARE(finished.count(), 0);
        QTest::keyClick(e.edit.get(), Qt::Key_Right);
        QCOMPARE(finished.count(), 2); // the move, then the key's end
    }

    void mouse()
    {
        Editor e(QByteArray(64, '\0'));
        const BinaryEditLayout layout = e.edit->layout();
        const double w = layout.charWidth;
        struct Click
        {
            int x;
            quint32 address;
            bool high;
            bool text;
        };
        // The middle of a character cell: the first digit, the second and
        // the gap of byte 3, and the character of byte 5.
        const auto hexCell = [&](int column, int slot) { return int(layout.hexColumnX() + (3 * column + slot + 0.5) * w); };
        const Click clicks[] = {
            {hexCell(3, 0), 0x13, true, false},
            {hexCell(3, 1), 0x13, false, false},
            {hexCell(3, 2), 0x13, false, false},
            {int(layout.textColumnX() + 5.5 * w), 0x15, true, true},
        };
        for (const Click &click : clicks) {
            QTest::mouseClick(e.edit.get(), Qt::LeftButton, {}, QPoint(click.x, e.rowY(1)));
            // The coordinates go into the message, because a miss here depends on the font metrics
            // of the machine.
            QVERIFY2(e.edit->core().caret() == click.address && e.edit->core().highNibble() == click.high, qPrintable(QStringLiteral("x %1 w %2 X %3").arg(click.x).arg(w).arg(layout.hexColumnX())));
            QCOMPARE(e.edit->core().highNibble(), click.high);
            QCOMPARE(e.edit->core().textMode(), click.text);
            QVERIFY(e.edit->caretVisible());
        }
        // Shift+click keeps the anchor.
        QTest::mouseClick(e.edit.get(), Qt::LeftButton, {}, QPoint(hexCell(2, 0), e.rowY(0)));
        QTest::mouseClick(e.edit.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(hexCell(4, 0), e.rowY(2)));
        // The first click set the anchor at row 0, column 2, and the second extends to row 2,
        // column 4, which is 0x20 + 4 = 0x24.
        QCOMPARE(e.edit->core().selectionStart(), 2u);
        QCOMPARE(e.edit->core().selectionEnd(), 0x24u);
        // A drag selects.
        QTest::mousePress(e.edit.get(), Qt::LeftButton, {}, QPoint(hexCell(1, 0), e.rowY(0)));
        // Built by hand so that the move carries the pressed left button, which makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(hexCell(6, 0), e.rowY(1)),
                         e.edit->mapToGlobal(QPointF(hexCell(6, 0), e.rowY(1))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(e.edit.get(), &move);
        QTest::mouseRelease(e.edit.get(), Qt::LeftButton, {}, QPoint(hexCell(8, 0), e.rowY(1)));
        QCOMPARE(e.edit->core().anchor(), 1u);
        // The release lies two columns beyond the last move, and its place counts: row 1, column 8
        // is 0x18.
        QCOMPARE(e.edit->core().caret(), 0x18u);
        // The right button does nothing.
        QTest::mouseClick(e.edit.get(), Qt::RightButton, {}, QPoint(hexCell(0, 0), e.rowY(0)));
        QCOMPARE(e.edit->core().caret(), 0x18u);
    }

    void wheel()
    {
        Editor e(QByteArray(16 * 200, '\0'));
        QScrollBar *bar = e.edit->scrollBar();
        // The range runs to the full number of rows, 200, and is not reduced by the rows that fit
        // in the window.
        QCOMPARE(bar->maximum(), 200);
        bar->setValue(10);
        // The bar counts rows and the core counts bytes: row 10 starts at address 10 * 16 = 160.
        QCOMPARE(e.edit->core().top(), 160u);
        sendWheel(e.edit.get(), QPoint(0, 120));
        // One notch moves three rows, here from 10 to 7.
        QCOMPARE(bar->value(), 7);
        sendWheel(e.edit.get(), QPoint(0, -120));
        QCOMPARE(bar->value(), 10);
        for (int i = 0; i < 4; ++i)
            sendWheel(e.edit.get(), QPoint(0, 24));
        // Four small steps add up to 96 units, below the 120 of a notch, so nothing moves yet. The
        // fifth reaches 120 and scrolls three rows at once.
        QCOMPARE(bar->value(), 10);
        sendWheel(e.edit.get(), QPoint(0, 24));
        QCOMPARE(bar->value(), 7);
        QCOMPARE(e.edit->core().top(), 7u * 16);
        sendWheel(e.edit.get(), QPoint(120, 0));
        // A purely horizontal wheel movement leaves the rows where they are.
        QCOMPARE(bar->value(), 7);
    }

    void contextMenuKeepsKeys()
    {
        QObject owner;
        Actions table(&owner);
        QAction *readOnly = table.findCommand(QStringLiteral("EditToggleReadOnly"));
        QVERIFY(readOnly);
        // The command needs a shortcut before the menu opens; otherwise the check that it survives
        // the menu would prove nothing.
        readOnly->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")));
        Editor e;
        e.edit->addressAnswer = QStringLiteral("0x10");
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), e.edit->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(e.edit.get(), &event);
        const QStringList expected{"Go To Address", "-", "EditToggleReadOnly", "Toggle Extend File", "-",
                                   "Toggle Text Hex"};
        QStringList names;
        for (const MenuEntry &entry : e.edit->menu)
            names.append(entry.name);
        QCOMPARE(names, expected);
        // The separators count in the index: 3 is Toggle Extend File and 5 is Toggle Text Hex.
        QVERIFY(e.edit->menu.at(3).checked); // growable data
        QVERIFY(!e.edit->menu.at(5).checked);
        QCOMPARE(e.edit->menuKeyTexts, QStringList{"hidden"});
        // The keys are all still there afterwards.
        QCOMPARE(readOnly->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
        QCOMPARE(e.edit->goToAddressAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
        // A real key press shows that the shortcut still works after the menu, not just that it is
        // still stored. The prompt starts with the current address, and the answer 0x10 is read as
        // hexadecimal.
        QTest::keyClick(e.edit.get(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(e.edit->addressPrompts, QStringList{"0x00000000"});
        QCOMPARE(e.edit->core().caret(), 0x10u);
        // Fixed-size data shows the item unchecked.
        QTest::keyClick(e.edit.get(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(e.edit->data()->isFixedSize());
        QApplication::sendEvent(e.edit.get(), &event);
        QVERIFY(!e.edit->menu.at(3).checked);
    }

    void clearMenuShortcutsOnPlainMenu()
    {
        QMenu menu;
        QAction *keyed = menu.addAction(QStringLiteral("Keyed"));
        keyed->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        menu.addSeparator();
        clearMenuShortcuts(&menu);
        // The second call repeats the first on purpose: calling it again on the same menu, which
        // also has a separator, must not take the key from the action.
        clearMenuShortcuts(&menu);
        QCOMPARE(keyed->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        QMenu empty;
        clearMenuShortcuts(&empty);
        QVERIFY(empty.actions().isEmpty());
    }

    void focus()
    {
        Editor e;
        QSignalSpy focused(e.edit.get(), &BinaryEdit::editorFocused);
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(e.edit.get(), &in);
        // A second focus event without a loss in between is no new arrival and must not be
        // announced again.
        QApplication::sendEvent(e.edit.get(), &in);
        QCOMPARE(focused.count(), 1);
        QApplication::sendEvent(e.edit.get(), &out);
        QApplication::sendEvent(e.edit.get(), &in);
        QCOMPARE(focused.count(), 2);
        // The focus back from a closed dialog is not a move to the editor.
        QFocusEvent left(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(e.edit.get(), &left);
        QApplication::sendEvent(e.edit.get(), &back);
        // Losing and regaining focus with the whole window adds no signal, so the count stays at
        // 2.
        QCOMPARE(focused.count(), 2);
        QVERIFY(!e.edit->caretVisible());
    }

    void gotoPrompt()
    {
        Editor e(QByteArray(0x40, '\0'));
        e.edit->setCaret(0x1A);
        e.edit->addressAccepted = false;
        e.edit->addressAnswer = QStringLiteral("5");
        e.edit->gotoLine();
        QCOMPARE(e.edit->addressPrompts, QStringList{"0x0000001A"});
        // The prompt was cancelled, so the filled-in answer 5 is ignored and the caret stays. The
        // start text above is eight uppercase hexadecimal digits.
        QCOMPARE(e.edit->core().caret(), 0x1Au);
        e.edit->addressAccepted = true;
        e.edit->gotoLine();
        QCOMPARE(e.edit->core().caret(), 5u);
    }

    // --- Files

    // Deleting or inserting bytes modifies the document: two Delete presses
    // shrink a 20-byte file to 18 and closing it then asks first.
    void deletionsAndInsertionsModify()
    {
        InsertModeReset reset;
        QTemporaryDir dir;
        const QString path = writeBytes(dir, QStringLiteral("twenty.bin"), QByteArray(20, 'x'));
        Editor e;
        QVERIFY(e.edit->load(Path(path)));
        QVERIFY(!e.edit->isModified());
        e.edit->setFocus();
        QTest::keyClick(e.edit.get(), Qt::Key_Delete);
        QTest::keyClick(e.edit.get(), Qt::Key_Delete);
        QCOMPARE(e.edit->core().size(), 18u);
        QVERIFY(e.edit->isModified());
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({int(StudioDialog::Cancel)});
        // Cancel in the question about unsaved changes has to stop the closing; the log then shows
        // that it was asked once.
        QVERIFY(!e.edit->close(false));
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 1);
        MessageBoxAnswerQueue::clear();
        QSignalSpy saved(e.edit.get(), &BinaryEdit::saved);
        QVERIFY(e.edit->save());
        QCOMPARE(readBytes(path), QByteArray(18, 'x'));
        QVERIFY(!e.edit->isModified());
        // Announced as a Save As is: the window's parts follow written files.
        QCOMPARE(saved.size(), 1);
        BinaryEditCore::insertMode = true;
        // One digit in insert mode adds a whole byte, so the size goes from 18 to 19 and the saved
        // document counts as modified again.
        QVERIFY(e.edit->core().typeText(QStringLiteral("4")));
        QCOMPARE(e.edit->core().size(), 19u);
        QVERIFY(e.edit->isModified());
        e.edit->setUnmodified();
    }

    void loadAndSaveUnchanged()
    {
        const QString cmp = testrequire::requireProgram(QStringLiteral("cmp"), QStringLiteral("diffutils"));
        if (cmp.isEmpty())
            return;
        QTemporaryDir dir;
        QByteArray bytes;
        // The bytes run through all 256 values, and the length is past 65536 and no multiple of
        // 16, so the last row is incomplete.
        for (int i = 0; i < 70000; ++i)
            bytes.append(char(i % 256));
        const QString original = writeBytes(dir, QStringLiteral("all.bin"), bytes);
        const QString copy = writeBytes(dir, QStringLiteral("copy.bin"), bytes);
        Editor e;
        QSignalSpy finished(e.edit.get(), &BinaryEdit::finished);
        QVERIFY(e.edit->load(Path(copy)));
        QCOMPARE(finished.count(), 2);
        QCOMPARE(e.edit->windowTitle(), QStringLiteral("copy.bin"));
        QCOMPARE(e.edit->fileStamp(), FileStamp::of(copy));
        QVERIFY(e.edit->save());
        // The save changes the file, so the stamp has to be taken again, or the editor would keep
        // that of the file it loaded.
        QCOMPARE(e.edit->fileStamp(), FileStamp::of(copy));
        QCOMPARE(QProcess::execute(cmp, {original, copy}), 0);
    }

    // Makes the same changes once through the keyboard and once in a script, then compares the two
    // files.
    void typedChangesAgainstPython()
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        QTemporaryDir dir;
        QByteArray bytes;
        for (int i = 0; i < 1000; ++i)
            bytes.append(char((i * 7) & 0xFF));
        const QString mine = writeBytes(dir, QStringLiteral("mine.bin"), bytes);
        const QString theirs = writeBytes(dir, QStringLiteral("theirs.bin"), bytes);
        Editor e;
        QVERIFY(e.edit->load(Path(mine)));
        e.edit->findAddress(0x10);
        QTest::keyClicks(e.edit.get(), QStringLiteral("ab"));
        e.edit->findAddress(0x200);
        // A single digit changes the high half alone. The byte at 0x200 is 512 * 7 modulo 256 = 0,
        // so it becomes 0xC0; the script keeps the low half by masking with 15.
        QTest::keyClicks(e.edit.get(), QStringLiteral("C"));
        e.edit->findAddress(999);
        QTest::keyClick(e.edit.get(), Qt::Key_T, Qt::ControlModifier);
        QTest::keyClicks(e.edit.get(), QStringLiteral("Q"));
        QVERIFY(e.edit->save());
        // The script also appends a zero byte: after the character typed at the last address, 999,
        // the file is expected to be 1001 bytes long.
        QCOMPARE(QProcess::execute(python, {QStringLiteral("-c"),
                                            QStringLiteral("import sys; p=sys.argv[1]; b=bytearray(open(p,'rb').read()); "
                                                           "b[0x10]=0xAB; b[0x200]=(0xC0|(b[0x200]&15)); b[999]=ord('Q'); "
                                                           "b.append(0); open(p,'wb').write(b)"),
                                            theirs}),
                 0);
        QCOMPARE(readBytes(mine), readBytes(theirs));
    }

    void failedLoadKeepsDocument()
    {
        QTemporaryDir dir;
        const QString first = writeBytes(dir, QStringLiteral("first.bin"), "\x01\x02\x03");
        const QString empty = writeBytes(dir, QStringLiteral("empty.bin"), QByteArray());
        Editor e;
        QVERIFY(e.edit->load(Path(first)));
        // An unsaved edit before the failing load, turning 0x01 into 0xF1, which must still be
        // there afterwards.
        QTest::keyClicks(e.edit.get(), QStringLiteral("f"));
        QSignalSpy finished(e.edit.get(), &BinaryEdit::finished);
        QVERIFY(!e.edit->load(Path(empty)));
        QCOMPARE(finished.count(), 1);
        // An empty file is turned down by the return value without the refusal text that the
        // oversized file gets.
        QVERIFY(e.edit->refusals.isEmpty());
        QCOMPARE(e.edit->path().toString(), first);
        QCOMPARE(e.bytes(), QByteArray("\xf1\x02\x03"));
        // The path must still be that of the first file; had the failed load changed it, this save
        // would write into the empty one.
        QVERIFY(e.edit->save());
        QCOMPARE(readBytes(empty), QByteArray());
        QCOMPARE(readBytes(first), QByteArray("\xf1\x02\x03"));
        // A missing file: logged, nothing else changes.
        QTemporaryDir logDir;
        const QString log = logDir.filePath(QStringLiteral("log.txt"));
        setLogFile(log.toLocal8Bit().constData());
        const QString missing = dir.filePath(QStringLiteral("missing.bin"));
        QVERIFY(!e.edit->load(Path(missing)));
        // The log is switched back before its file is read.
        resetLog();
        QVERIFY(readBytes(log).contains(QStringLiteral("Can't open %1 for reading").arg(missing).toLocal8Bit()));
        QCOMPARE(e.edit->path().toString(), first);
    }

    void oversizedFileRefused()
    {
        const QString truncate = testrequire::requireProgram(QStringLiteral("truncate"), QStringLiteral("coreutils"));
        if (truncate.isEmpty())
            return;
        QTemporaryDir dir;
        const QString huge = dir.filePath(QStringLiteral("huge.bin"));
        // 4294967296 is 2 to the power of 32, one more than a 32-bit size can hold. The truncate
        // program only sets the length, so the file takes practically no disk space.
        QCOMPARE(QProcess::execute(truncate, {QStringLiteral("-s"), QStringLiteral("4294967296"), huge}), 0);
        Editor e(QByteArray("\x05", 1));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!e.edit->load(Path(huge)));
        // Reading four gigabytes would take longer, so the time limit shows that the size is
        // checked before the content is read.
        QVERIFY(timer.elapsed() < 2000); // nothing was read
        QCOMPARE(e.edit->refusals.size(), 1);
        QVERIFY(e.edit->refusals.first().contains(huge));
        QCOMPARE(e.bytes(), QByteArray("\x05", 1));
    }

    void failedSaves_data()
    {
        QTest::addColumn<QString>("where");
        // A path below a regular file cannot be created by any user, so this row fails for the
        // super-user too.
        QTest::newRow("directory is a regular file") << "file-as-directory";
        // This Linux device can be opened, but writing to it reports a full disk, so the failure
        // comes after the open.
        QTest::newRow("device that is full") << "/dev/full";
        QTest::newRow("no path") << "";
    }

    void failedSaves()
    {
        QFETCH(QString, where);
        QTemporaryDir dir;
        const QString blocker = writeBytes(dir, QStringLiteral("blocker"), "old");
        QString target;
        if (where == QLatin1String("file-as-directory"))
            target = blocker + QStringLiteral("/x.bin");
        else
            target = where;
        Editor e(QByteArray("\x11\x22", 2));
        // Points the editor at the target without loading it; the save then starts from memory
        // data that has an edit.
        e.edit->setPath(Path(target));
        QTest::keyClicks(e.edit.get(), QStringLiteral("9"));
        const int records = int(e.edit->core().undoList().size());
        QVERIFY(records > 0);
        QSignalSpy saved(e.edit.get(), &BinaryEdit::saved);
        QVERIFY(!e.edit->save());
        QVERIFY(saved.isEmpty());
        QCOMPARE(e.edit->warnings, QStringList{"Can not save file!\nTry Save As."});
        // The undo records must survive a failed save, because they are what still marks the
        // document as changed.
        QCOMPARE(int(e.edit->core().undoList().size()), records);
        QCOMPARE(readBytes(blocker), QByteArray("old"));
        QVERIFY(e.edit->fileStamp().isNull());
    }

    void saveAs()
    {
        QTemporaryDir dir;
        const QString blocker = writeBytes(dir, QStringLiteral("blocker"), "old");
        Editor e(QByteArray("\x11\x22", 2));
        QTest::keyClicks(e.edit.get(), QStringLiteral("9"));
        e.edit->fileNameAnswer = QString();
        // An empty name stands for a cancelled file dialog: the save gives up without a warning.
        QVERIFY(!e.edit->saveAs());
        QVERIFY(e.edit->warnings.isEmpty());
        QVERIFY(!e.edit->saveAs(Path(blocker + QStringLiteral("/x.bin"))));
        // This warning lacks the advice to try Save As that a plain save gives, since the user is
        // already there.
        QCOMPARE(e.edit->warnings, QStringList{"Can not save file!"});
        QVERIFY(!e.edit->core().undoList().isEmpty());
        QSignalSpy saved(e.edit.get(), &BinaryEdit::saved);
        QSignalSpy renamed(e.edit.get(), &BinaryEdit::renamed);
        e.edit->fileNameAnswer = dir.filePath(QStringLiteral("new.bin"));
        QVERIFY(e.edit->saveAs());
        QCOMPARE(saved.count(), 1);
        QCOMPARE(renamed.count(), 1);
        // A successful save empties the undo list; the failed ones before it left the list alone.
        QVERIFY(e.edit->core().undoList().isEmpty());
        QCOMPARE(readBytes(e.edit->fileNameAnswer), QByteArray("\x91\x22", 2));
        // Replacing a file asks first; refused, nothing is written.
        const QString existing = writeBytes(dir, QStringLiteral("existing.bin"), "keep");
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({int(StudioDialog::No)});
        QVERIFY(!e.edit->saveAs(Path(existing)));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"File 'existing.bin' exists"});
        MessageBoxAnswerQueue::clear();
        QCOMPARE(readBytes(existing), QByteArray("keep"));
        // A name taken by a directory cannot be written, whoever runs this:
        // replacing it is allowed, the save fails with its warning and the
        // edit stays to be saved.
        const QString taken = dir.filePath(QStringLiteral("taken.bin"));
        QVERIFY(QDir().mkdir(taken));
        // The earlier save emptied the undo list, so a new edit is needed to see that the failing
        // save keeps it.
        QTest::keyClicks(e.edit.get(), QStringLiteral("7"));
        e.edit->warnings.clear();
        e.edit->fileNameAnswer = taken;
        MessageBoxAnswerQueue::push({int(StudioDialog::Yes)});
        QVERIFY(!e.edit->saveAs());
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"File 'taken.bin' exists"});
        MessageBoxAnswerQueue::clear();
        QCOMPARE(e.edit->warnings, QStringList{"Can not save file!"});
        QVERIFY(QFileInfo(taken).isDir());
        // Nothing may be left inside the directory either, such as a temporary file of the failed
        // save.
        QVERIFY(QDir(taken).isEmpty());
        QVERIFY(!e.edit->core().undoList().isEmpty());
    }

    // A file this process may not write is refused with the read-only box
    // before anything is written. Permission bits do not stop the
    // super-user, so as root this runs in a child without the capabilities
    // that pass over them.
    void saveAsReadOnlyFile()
    {
        RUN_BOUND_BY_PERMISSIONS();
        QTemporaryDir dir;
        Editor e(QByteArray("\x11\x22", 2));
        QTest::keyClicks(e.edit.get(), QStringLiteral("9"));
        const QString locked = writeBytes(dir, QStringLiteral("locked.bin"), "keep");
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner));
        e.edit->fileNameAnswer = locked;
        QVERIFY(!e.edit->saveAs());
        // The question about replacing the file is not what appears here; the box names the file
        // in its caption and the full path in its text.
        QCOMPARE(e.edit->readOnlyBoxes,
                 QStringList{QStringLiteral("locked.bin read-only|") + locked
                             + "\n\nThis file exists and is read-only. Please use a different filename.\n"});
        QCOMPARE(readBytes(locked), QByteArray("keep"));
        QVERIFY(!e.edit->core().undoList().isEmpty());
    }

    // --- Painting

    void paintedColours()
    {
        QByteArray bytes;
        for (int i = 0; i < 300; ++i)
            bytes.append(char(i));
        Editor e(bytes);
        // With 16 bytes in a row a sector of 64 bytes is four rows high, which puts the second
        // sector in rows 4 to 7.
        e.edit->setSectorSize(64);
        // The bookmark at 0x21 is row 2, column 1, the cell whose colour is read below.
        e.edit->setCaret(0x21);
        e.edit->core().bookmarkToggle();
        e.edit->setCaret(0x05);
        e.edit->core().bookmarkToggle();
        // The selection leaves the caret at its end, 0x48, which is row 4, column 8.
        e.edit->setSelection(0x30, 0x48);
        const QImage image = e.edit->grab().toImage();
        const BinaryEditLayout layout = e.edit->layout();
        const QPalette palette = currentPalette(e.edit.get());
        const int H = layout.fontHeight;
        // A bookmarked byte's cell, left of its first digit.
        GUITEST_VERIFY_COLOR(image, QPoint(layout.hexX(1) - 2, 2 * H + 1), QColor(Qt::cyan), 8);
        GUITEST_VERIFY_COLOR(image, QPoint(3, 1), palette.color(QPalette::Midlight), 8);
        // The sector shading of the second sector (rows 4 to 7) right of the text column.
        GUITEST_VERIFY_COLOR(image, QPoint(layout.textX(16) + 5, 5 * H + 1), QColor(QStringLiteral("#F4F4F4")), 2);
        // The caret box on the high nibble once the blink shows it.
        e.edit->blinkSlot(); // no focus: stays hidden
        QVERIFY(!e.edit->caretVisible());
        // A step right and back left returns to 0x48 and makes the caret visible, as a moved caret
        // is shown at once without waiting for the blink.
        QTest::keyClick(e.edit.get(), Qt::Key_Right);
        QTest::keyClick(e.edit.get(), Qt::Key_Left);
        QVERIFY(e.edit->caretVisible());
        const QImage withCaret = e.edit->grab().toImage();
        GUITEST_VERIFY_COLOR(withCaret, QPoint(layout.hexX(8) + 1, 4 * H + 1), palette.color(QPalette::Mid), 8);
    }

    void speed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(64 * 1024 * 1024, '\x5a')) == 64 * 1024 * 1024);
        // Closed before the load, so that no data is still waiting in the buffer of this QFile.
        file.close();
        Editor e;
        e.edit->resize(800, 800);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(e.edit->load(Path(path)));
        // Rendering the widget is inside the measured second, so work put off from loading to the
        // first paint is counted as well.
        e.edit->grab();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        timer.restart();
        // repaint draws before it returns, whereas update would merely schedule the work and leave
        // nothing to measure. Ten milliseconds leave no room for going through all 64 MiB.
        e.edit->repaint();
        QVERIFY2(timer.elapsed() < 10, qPrintable(QString::number(timer.elapsed())));
    }
};

TESSARY_GUI_TEST_MAIN(BinaryEditWidgetTest)
#include "tst_binaryedit.moc"
