// The binary editor's rules without a widget: caret, growth and layout,
// typing and deleting, the moves, undo and redo, bookmarks, go to address
// and the searches, the key table, a randomized comparison with a plain
// byte model, and the rows of a file against od.

#include "editor/companions/model/binaryeditcore.h"
#include "editor/companions/model/binaryeditkeys.h"
#include "editor/companions/model/binaryeditlayout.h"
#include "editor/companions/model/binaryeditload.h"
#include "support/filebinaryedit.h"
#include "support/path.h"

#include "tests/testrequire.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what the core reports to its view, so a test can tell a command that was carried out
// from one that was ignored. Both scroll fields start at -1, which the expected values in these
// tests don't use, so a missing call shows up as a failed comparison.
struct CountingView : BinaryEditCoreView
{
    int finishedCount = 0;
    int scrollValue = -1;
    int scrollMaximum = -1;
    void operationFinished() override { ++finishedCount; }
    void setScrollValue(int value) override { scrollValue = value; }
    void setScrollMaximum(int maximum) override { scrollMaximum = maximum; }
};

// A document of the bytes, growable unless `fixed`, with 10 rows shown.
struct Doc
{
    // The core gets pointers to data and view, and members are built in the order they are
    // declared, so both must stay declared before core. The bytes and the fixed flag go in before
    // setRows, the first call that the core gets.
    explicit Doc(const QByteArray &bytes, bool fixed = false) : data(Path()), core(&data, &view)
    {
        data.setData(bytes);
        data.setFixedSize(fixed);
        core.setRows(10);
    }
    // Reads through byteAt one address at a time, so tests compare what the document reports for
    // each position, including bytes that were added by growth.
    QByteArray bytes() const
    {
        QByteArray out;
        for (quint32 a = 0; a < data.size(); ++a) {
            uchar v = 0;
            bool valid = false;
            data.byteAt(a, v, valid);
            out.append(char(v));
        }
        return out;
    }
    // Sends one typeText call per character, as separate key presses would. "41" is therefore two
    // edits in hex mode, one per nibble, and leaves two undo records.
    void type(const QString &keys)
    {
        for (QChar c : keys)
            core.typeText(QString(c));
    }
    FileBinaryEdit data;
    CountingView view;
    BinaryEditCore core;
};

// fromHex skips characters that are not hex digits, so the spaces in "11 22" only help the reader.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like a test plus _data supplies its
// rows. Tests build their own documents, so the static insertMode is the state they share.
class BinaryEditCoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test and before each data row. insertMode is static, so a
    // test that leaves it on, as toggles() does, would otherwise make later tests insert where
    // they expect to overwrite.
    void init() { BinaryEditCore::insertMode = false; }

    void layout()
    {
        // The values are character width 7, 8 address digits and row height 14. The address column
        // is 8 * 7 + 15 = 71 wide, the hex column starts 20 further at 91, and the text column
        // starts at 91 + 16 * 21 + 15 = 442.
        const BinaryEditLayout layout{7, 8, 14};
        QCOMPARE(layout.addressColumnWidth(), 71);
        QCOMPARE(layout.hexColumnX(), 91);
        QCOMPARE(layout.textColumnX(), 442);
        QCOMPARE(layout.hexX(1), 112);
        QCOMPARE(layout.textX(2), 456);
        // 83 pixels hold five whole rows and 13 pixels of a sixth, and the partly visible row is
        // not counted.
        QCOMPARE(layout.rowsFor(14 * 5 + 13), 5);
        // Four digits fewer take 4 * 7 = 28 off the width: 71 becomes 43.
        QCOMPARE(BinaryEditLayout({7, 4, 14}).addressColumnWidth(), 43);
    }

    void addressAt_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("hit");
        QTest::addColumn<uint>("address");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("textMode");
        // w = 7: hex column at 91, byte j from 91 + 21 j; text column at 442.
        QTest::newRow("hex boundary") << 91 << 0 << false << 0u << 0 << false;
        // The slot is the character cell inside a byte's 21 pixels: 93 is 2 in, giving slot 0, 99
        // is 8 in, giving slot 1, and 106 is 15 in, giving slot 2. The gap after a byte still
        // belongs to that byte.
        QTest::newRow("first digit") << 93 << 0 << true << 0x100u << 0 << false;
        QTest::newRow("second digit") << 99 << 0 << true << 0x100u << 1 << false;
        QTest::newRow("gap") << 106 << 0 << true << 0x100u << 2 << false;
        // 113 is 22 pixels into the hex column, so byte 1, and y = 30 is row 30 / 14 = 2. With the
        // top at 0x100 the address is 0x100 + 2 * 16 + 1 = 0x121.
        QTest::newRow("second byte, row 2") << 113 << 30 << true << 0x121u << 0 << false;
        // The gap after the sixteenth byte is no hit, unlike the gaps between bytes: the column
        // ends at 91 + 16 * 21 - 7 = 420. The left edges at 91 and 442 are misses too, so a hit
        // needs an x greater than the edge.
        QTest::newRow("hex end") << 420 << 0 << false << 0u << 0 << false;
        QTest::newRow("text boundary") << 442 << 0 << false << 0u << 0 << false;
        QTest::newRow("text column") << 450 << 15 << true << 0x111u << 0 << true;
        // Sixteen characters of 7 pixels end at 442 + 112 = 554, which is already outside.
        QTest::newRow("text end") << 554 << 0 << false << 0u << 0 << false;
        QTest::newRow("address column") << 30 << 0 << false << 0u << 0 << false;
    }

    void addressAt()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, hit);
        QFETCH(uint, address);
        QFETCH(int, slot);
        QFETCH(bool, textMode);
        const BinaryEditLayout::Hit found = BinaryEditLayout{7, 8, 14}.addressAt(x, y, 0x100);
        QCOMPARE(found.hit, hit);
        // On a miss the data rows carry only filler zeros, so address, slot and mode are left
        // unchecked.
        if (!hit)
            return;
        QCOMPARE(found.address, address);
        QCOMPARE(found.slot, slot);
        QCOMPARE(found.textMode, textMode);
    }

    void rowTexts()
    {
        Doc doc(QByteArray(20, 'A'));
        QCOMPARE(doc.core.addressText(0, 8), QStringLiteral("00000000"));
        QCOMPARE(doc.core.addressText(16, 8), QStringLiteral("00000010"));
        // 20 bytes fill row 0 and part of row 16. Address 32 is past the end and gives eight
        // spaces, so the column keeps its width.
        QCOMPARE(doc.core.addressText(32, 8), QStringLiteral("        "));
        // The last row lists just its four bytes and is not padded to sixteen.
        QCOMPARE(doc.core.hexRowText(16), QStringLiteral("41 41 41 41"));
        // A full last row is the edge case: address 16 equals the size and still gets its label,
        // while 32 against 20 bytes does not.
        Doc exact(QByteArray(16, 'A'));
        QCOMPARE(exact.core.addressText(16, 8), QStringLiteral("00000010"));
        Doc chars(hex("41 00 7f e9 20"));
        // Control bytes such as 0x00 and 0x7f show as a dot, 0xE9 as its Latin-1 character, and a
        // space stays a space.
        const QStringList expected{"A", ".", ".", QString(QChar(0xE9)), " "};
        for (int a = 0; a < 5; ++a)
            QCOMPARE(chars.core.byteCharText(quint32(a)), expected.at(a));
        QCOMPARE(chars.core.byteHexText(3), QStringLiteral("E9"));
        // Address 5 is one past the five bytes, and such a position reads as two dots instead of a
        // value.
        QCOMPARE(chars.core.byteHexText(5), QStringLiteral(".."));
    }

    void commands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("enabled");
        for (int n : {2, 3, 7, 8, 17, 31, 42, 43, 49, 52, 55, 57, 67, 69, 79, 81, 83, 86})
            QTest::addRow("%d", n) << n << true;
        // Besides negative and large numbers, these include direct neighbours of enabled ones,
        // such as 4 after 3, 18 after 17, 44 after 43, and 85 and 87 around 86. A check by range
        // instead of by single number would fail here.
        for (int n : {-1, 0, 1, 4, 18, 44, 85, 87, 200})
            QTest::addRow("%d", n) << n << false;
    }

    void commands()
    {
        QFETCH(int, command);
        QFETCH(bool, enabled);
        QCOMPARE(BinaryEditCore::isCommandEnabled(command), enabled);
    }

    void statusText()
    {
        // The document is longer than 0x1A2B bytes, so placing the caret there does not grow it.
        Doc doc(QByteArray(0x2000, 0));
        doc.core.setCaret(0x1A2B);
        QCOMPARE(doc.core.statusText(), QStringLiteral("At 00001A2B"));
        // The prefix matters because this text can be parsed again: without it the leading zero
        // would select octal, where A and B are no digits.
        QCOMPARE(doc.core.gotoStartText(), QStringLiteral("0x00001A2B"));
    }

    void parseAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("value");
        // The base follows C: 0x or 0X is hex, another leading zero is octal, anything else
        // decimal. 0x1F, 31 and 037 all give 31, since 3 * 8 + 7 = 31.
        QTest::newRow("hex") << "0x1F" << true << 31u;
        QTest::newRow("decimal") << "31" << true << 31u;
        QTest::newRow("octal") << "037" << true << 31u;
        QTest::newRow("upper X") << "0X1f" << true << 31u;
        QTest::newRow("zero") << "0" << true << 0u;
        QTest::newRow("largest") << "0xFFFFFFFF" << true << 0xFFFFFFFFu;
        // This is 2^32, one more than a 32-bit address can hold. It has to be refused, as wrapping
        // would turn it into address 0.
        QTest::newRow("too large") << "4294967296" << false << 0u;
        QTest::newRow("binary is no C") << "0b11" << false << 0u;
        // The leading zero selects octal, and 8 is no octal digit. The parser does not fall back
        // to decimal.
        QTest::newRow("octal 8") << "08" << false << 0u;
        QTest::newRow("bare prefix") << "0x" << false << 0u;
        QTest::newRow("word") << "abc" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("sign") << "-1" << false << 0u;
    }

    void parseAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(uint, value);
        quint32 parsed = 0;
        QCOMPARE(BinaryEditCore::parseAddress(text, parsed), ok);
        // After a refusal only the return value is checked, so the output value is not relied on.
        if (ok)
            QCOMPARE(parsed, value);
    }

    void gotoAddress()
    {
        Doc doc(QByteArray(0x40, 0));
        QVERIFY(doc.core.gotoAddressText(QStringLiteral("037")));
        QCOMPARE(doc.core.caret(), 31u);
        // Text that doesn't parse returns false and leaves the caret where the previous jump put
        // it.
        QVERIFY(!doc.core.gotoAddressText(QStringLiteral("zz")));
        QCOMPARE(doc.core.caret(), 31u);
        // An address past the end succeeds but stops at the last byte, 0x3F of 0x40. setCaret
        // would grow the document for the same address.
        QVERIFY(doc.core.gotoAddressText(QStringLiteral("0x1000")));
        QCOMPARE(doc.core.caret(), 0x3Fu);
        QCOMPARE(doc.data.size(), 0x40u);
        // With no last byte to stop at, the jump fails even though "5" parses, and no first byte
        // is created.
        Doc empty{QByteArray()};
        QVERIFY(!empty.core.gotoAddressText(QStringLiteral("5")));
        QCOMPARE(empty.core.caret(), 0u);
        QCOMPARE(empty.data.size(), 0u);
    }

    void keyTable()
    {
        using O = BinaryEditOperation;
        const int S = Qt::SHIFT, C = Qt::CTRL;
        // Each key is the Qt key code combined with its modifier bits. The rows are compared by
        // position, so reordering the table fails this test even if lookups still give the same
        // results.
        const QList<QPair<int, O>> expected{
            {Qt::Key_Backspace, O::DeleteBack}, {Qt::Key_Delete, O::Delete},
            {C | Qt::Key_Down, O::ScrollUp}, {C | Qt::Key_Up, O::ScrollDown},
            {Qt::Key_Home, O::LineStart}, {S | Qt::Key_Home, O::LineStartExtend},
            {Qt::Key_End, O::LineEnd}, {S | Qt::Key_End, O::LineEndExtend},
            {C | Qt::Key_Home, O::DocumentStart}, {C | S | Qt::Key_Home, O::DocumentStartExtend},
            {C | Qt::Key_End, O::DocumentEnd}, {C | S | Qt::Key_End, O::DocumentEndExtend},
            {C | Qt::Key_Left, O::WordLeft}, {C | S | Qt::Key_Left, O::WordLeftExtend},
            {C | Qt::Key_Right, O::WordRight}, {C | S | Qt::Key_Right, O::WordRightExtend},
            {Qt::Key_Left, O::CharLeft}, {S | Qt::Key_Left, O::CharLeftExtend},
            {Qt::Key_Right, O::CharRight}, {S | Qt::Key_Right, O::CharRightExtend},
            {Qt::Key_Up, O::LineUp}, {S | Qt::Key_Up, O::LineUpExtend},
            {Qt::Key_Down, O::LineDown}, {S | Qt::Key_Down, O::LineDownExtend},
            {Qt::Key_PageUp, O::PageUp}, {S | Qt::Key_PageUp, O::PageUpExtend},
            {C | Qt::Key_PageUp, O::SectorUp}, {C | S | Qt::Key_PageUp, O::SectorUpExtend},
            {Qt::Key_PageDown, O::PageDown}, {S | Qt::Key_PageDown, O::PageDownExtend},
            {C | Qt::Key_PageDown, O::SectorDown}, {C | S | Qt::Key_PageDown, O::SectorDownExtend},
            {Qt::Key_Insert, O::ToggleOverwrite}};
        QCOMPARE(expected.size(), 33);
        int count = 0;
        const BinaryEditKeyRow *rows = binaryEditKeyRows(count);
        QCOMPARE(count, 33);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(rows[i].combination, expected.at(i).first);
            QVERIFY(rows[i].operation == expected.at(i).second);
        }
        // Meta and keypad do not count; Alt does.
        O found = O::Delete;
        QVERIFY(binaryEditKeyOperation(
            binaryEditKeyCombination(Qt::Key_Home, Qt::ControlModifier | Qt::MetaModifier | Qt::KeypadModifier), found));
        QVERIFY(found == O::DocumentStart);
        // Alt stays in the combination, so Alt+Home matches no row. A plain letter matches none
        // either, which leaves it to be typed.
        QVERIFY(!binaryEditKeyOperation(binaryEditKeyCombination(Qt::Key_Home, Qt::AltModifier), found));
        QVERIFY(!binaryEditKeyOperation(binaryEditKeyCombination(Qt::Key_A, Qt::NoModifier), found));
    }

    // --- Caret and growth

    void caretGrowth()
    {
        Doc empty{QByteArray()};
        // Moving to address 5 needs six bytes, 0 to 5, and the new ones are zero.
        empty.core.setCaret(5);
        QCOMPARE(empty.bytes(), QByteArray(6, 0));
        QCOMPARE(empty.core.undoList().size(), 1); // the move past the end; the first byte is no record

        Doc doc(hex("01 02 03"));
        // Address 3 equals the size, so one zero byte is added to give the caret a byte to stand
        // on.
        doc.core.setCaret(3);
        QCOMPARE(doc.bytes(), hex("01 02 03 00"));
        // The numbers are the kind of action, the address and two values. For kind 8, growth, the
        // values are the sizes before and after, here 3 and 4.
        QCOMPARE(doc.core.undoList(), (QVector<BinaryEditAction>{{8, 3, 3, 4}}));
        // Four bytes fit in one row and ten are shown, so there is nothing to scroll.
        QCOMPARE(doc.view.scrollMaximum, 0);
        doc.core.undo();
        QCOMPARE(doc.bytes(), hex("01 02 03"));
        // Undoing the growth removes address 3, so the caret falls back to the last byte left, 2.
        // Redo brings the byte back and the caret returns to 3.
        QCOMPARE(doc.core.caret(), 2u);
        doc.core.redo();
        QCOMPARE(doc.bytes(), hex("01 02 03 00"));
        QCOMPARE(doc.core.caret(), 3u);

        Doc fixed(hex("01 02 03"), true);
        fixed.core.setSelection(0, 1);
        // A fixed document can't grow, so the caret stops at the last byte. The move still counts
        // as one and drops the selection.
        fixed.core.setCaret(10);
        QCOMPARE(fixed.core.caret(), 2u);
        QVERIFY(!fixed.core.hasSelection());
        QCOMPARE(fixed.bytes(), hex("01 02 03"));

        // Before address 0: ignored.
        doc.core.setCaret(1);
        // quint32(-1) is 0xFFFFFFFF. This document is growable, so taking it as a real address
        // would mean growing to 2^32 bytes.
        doc.core.setCaret(quint32(-1));
        QCOMPARE(doc.core.caret(), 1u);
    }

    void caretScrolling()
    {
        Doc doc(QByteArray(1000, 0));
        doc.core.setCaret(200); // row 12 of 10 shown rows: the caret's row becomes the last
        // Address 200 is in row 200 / 16 = 12. For it to be the last of ten rows the top row is 12
        // - 9 = 3: address 48, scroll value 3.
        QCOMPARE(doc.core.top(), 48u);
        QCOMPARE(doc.view.scrollValue, 3);
        doc.core.setCaret(20);
        // Scrolling up goes only as far as needed: row 1 becomes the first row shown, not the
        // last.
        QCOMPARE(doc.core.top(), 16u);
        doc.core.pageDown();
        // A page is the ten shown rows, 160 bytes. Caret and top both move by it: 20 to 180 and 16
        // to 176.
        QCOMPARE(doc.core.caret(), 180u);
        QCOMPARE(doc.core.top(), 176u);
        doc.core.setTopLine(0);
        QCOMPARE(doc.core.top(), 0u);
        doc.core.scrollWindow(-1); // scrollDown at the first row: nothing
        QCOMPARE(doc.core.top(), 0u);
        doc.core.scrollWindow(1);
        QCOMPARE(doc.core.top(), 16u);
    }

    // --- Typing and deleting

    void typing_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<bool>("text");
        QTest::addColumn<uint>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<uint>("endCaret");
        QTest::addColumn<bool>("endHigh");
        // In hex mode 4 sets the high nibble and the caret stays on the byte, then 1 sets the low
        // nibble and moves on to the next high nibble.
        QTest::newRow("overwrite 41") << hex("00 00 00") << false << false << false << 1u << "41" << hex("00 41 00") << 2u << true;
        // Only the first digit inserts a byte, 0x40, and the second completes it to 0x41. Two
        // digits thus lengthen the document by one byte, not two.
        QTest::newRow("insert 41") << hex("00 00 00") << false << true << false << 1u << "41" << hex("00 41 00 00") << 2u << true;
        // A fixed document ignores insert mode, because inserting would change its size.
        QTest::newRow("insert into fixed overwrites") << hex("00 00 00") << true << true << false << 1u << "41" << hex("00 41 00") << 2u << true;
        // Hex typing doesn't grow the document at its end. The caret stays on the low nibble of
        // the last byte, so in the next row a third digit, 7, turns 0x41 into 0x47.
        QTest::newRow("last byte keeps low nibble") << hex("00 00") << false << false << false << 1u << "41" << hex("00 41") << 1u << false;
        QTest::newRow("third digit on last byte") << hex("00 00") << false << false << false << 1u << "417" << hex("00 47") << 1u << false;
        QTest::newRow("lower-case digits") << hex("00") << false << false << false << 0u << "af" << hex("af") << 0u << false;
        QTest::newRow("no digit") << hex("00") << false << false << false << 0u << "g" << hex("00") << 0u << true;
        // Text typing differs from hex here: overwriting the last byte of a growable document adds
        // a zero byte, so the caret can move on. On a fixed document the caret stays.
        QTest::newRow("text at last byte grows") << hex("00 00") << false << false << true << 1u << "A" << hex("00 41 00") << 2u << true;
        QTest::newRow("text on fixed last byte") << hex("00 00") << true << false << true << 1u << "A" << hex("00 41") << 1u << true;
        QTest::newRow("text insert") << hex("00 00") << false << true << true << 0u << "AB" << hex("41 42 00 00") << 2u << true;
    }

    void typing()
    {
        QFETCH(QByteArray, start);
        QFETCH(bool, fixed);
        QFETCH(bool, insert);
        QFETCH(bool, text);
        QFETCH(uint, caret);
        QFETCH(QString, keys);
        QFETCH(QByteArray, end);
        QFETCH(uint, endCaret);
        QFETCH(bool, endHigh);
        // Sets the flag for this data row and restores it on leaving the function, including the
        // early return of a failed QCOMPARE.
        const QScopedValueRollback mode(BinaryEditCore::insertMode, insert);
        Doc doc(start, fixed);
        doc.core.setTextMode(text);
        doc.core.setCaret(caret);
        doc.type(keys);
        QCOMPARE(doc.bytes(), end);
        QCOMPARE(doc.core.caret(), endCaret);
        QCOMPARE(doc.core.highNibble(), endHigh);
    }

    void readOnlyIgnoresTyping()
    {
        Doc doc(hex("11 22"));
        doc.data.setReadOnly(true);
        // A refused key returns false. It and both deletes must leave no undo record, since
        // nothing was changed.
        QVERIFY(!doc.core.typeText(QStringLiteral("4")));
        doc.core.del();
        doc.core.setCaret(1);
        doc.core.deleteBack();
        QCOMPARE(doc.bytes(), hex("11 22"));
        QVERIFY(doc.core.undoList().isEmpty());
        doc.core.charRight(); // moves keep working
        // The caret was on the high nibble of byte 1, so one step right reaches its low nibble and
        // needs no new byte.
        QVERIFY(!doc.core.highNibble());
    }

    void deleting()
    {
        Doc back(hex("11 22"));
        back.core.deleteBack();
        QCOMPARE(back.bytes(), hex("11 22"));
        // Backspace at address 0 removes nothing but still reports that it finished, unlike
        // charLeft at address 0, which reports nothing.
        QCOMPARE(back.view.finishedCount, 1);

        // The only byte: removed, then one zero byte back, as a record of
        // its own after the delete.
        Doc only(hex("7f"));
        only.core.del();
        QCOMPARE(only.bytes(), hex("00"));
        QCOMPARE(only.core.caret(), 0u);
        QCOMPARE(only.core.undoList(), (QVector<BinaryEditAction>{{4, 0, 0x7f, 0}, {8, 0, 0, 1}}));
        // The two records are undone in reverse: first the zero byte goes, leaving an empty
        // document, then 0x7f comes back. One undo would stop between the two.
        only.core.undo();
        only.core.undo();
        QCOMPARE(only.bytes(), hex("7f"));
        only.core.redo();
        only.core.redo();
        QCOMPARE(only.bytes(), hex("00"));

        Doc fixed(hex("11 22 33"), true);
        fixed.core.setCaret(1);
        // On a fixed document del writes a zero and steps on instead of removing the byte. The
        // second call reaches the last byte, and the third zeroes it again without moving.
        fixed.core.del();
        fixed.core.del();
        fixed.core.del();
        QCOMPARE(fixed.bytes(), hex("11 00 00"));
        QCOMPARE(fixed.core.caret(), 2u);

        // A selection up to the end ends at the new end after a delete.
        Doc selected(hex("11 22 33 44"));
        // The first argument is the anchor and the second the caret, so this selects backwards
        // from the end with the caret at 0.
        selected.core.setSelection(4, 0);
        // Only the byte at the caret is deleted, not the selection. The end was 4, which would lie
        // past the three bytes left, so it becomes 3.
        selected.core.del();
        QCOMPARE(selected.bytes(), hex("22 33 44"));
        QCOMPARE(selected.core.selectionEnd(), 3u);

        Doc last(hex("11 22 33"));
        last.core.setCaret(2);
        last.core.del();
        QCOMPARE(last.bytes(), hex("11 22"));
        // The caret's address no longer exists after the last byte is deleted, so it moves to the
        // new last byte.
        QCOMPARE(last.core.caret(), 1u);
        last.core.deleteForward();
        QCOMPARE(last.bytes(), hex("11"));
        QCOMPARE(last.view.finishedCount, 3);
    }

    // --- Moves

    void moves()
    {
        Doc doc(QByteArray(100, 0));
        doc.core.charLeft(); // nothing at address 0 on the high nibble
        QCOMPARE(doc.view.finishedCount, 0);
        doc.core.setTextMode(true);
        // The first step goes from the high to the low nibble of byte 0, and the second reaches
        // byte 1.
        doc.core.charRight();
        QCOMPARE(doc.core.caret(), 0u); // nibbles also in text mode
        doc.core.charRight();
        QCOMPARE(doc.core.caret(), 1u);
        doc.core.setCaret(96);
        doc.core.lineDown(); // the last row
        // 100 bytes end in the row that starts at 96. Going to 112 would need growth, so lineDown
        // leaves the caret in place.
        QCOMPARE(doc.core.caret(), 96u);
        QCOMPARE(doc.view.finishedCount, 3);
        doc.core.setCaret(99); // the last byte
        doc.core.lineEnd();
        // The row of 99 runs from 96 to 111. lineEnd goes to its full end, so addresses 100 to 111
        // have to be added.
        QCOMPARE(doc.core.caret(), 111u); // growth fills the row
        QCOMPARE(doc.core.highNibble(), false);
        doc.core.setCaret(200);
        // Taken after setCaret, so that the comparison below covers sectorUp alone.
        const int before = doc.view.finishedCount;
        doc.core.sectorUp(); // Ctrl+PageUp at 200: nothing
        // A sector step that doesn't fit before the caret is dropped, not shortened to address 0.
        QCOMPARE(doc.core.caret(), 200u);
        QCOMPARE(doc.view.finishedCount, before);
    }

    void extendAtEnd()
    {
        Doc doc(hex("01 02 03"));
        doc.core.setCaret(2);
        // The caret ends one past the last selected byte, and it needs a byte there. Selecting
        // byte 2 of three therefore adds a fourth.
        doc.core.charRightExtend();
        QCOMPARE(doc.bytes(), hex("01 02 03 00"));
        QCOMPARE(doc.core.selectionStart(), 2u);
        QCOMPARE(doc.core.selectionEnd(), 3u);
    }

    void selectAll()
    {
        Doc doc(QByteArray(100, 7));
        doc.core.selectAll();
        // The same rule applies here: to cover bytes 0 to 99 the caret has to stand at 100, so
        // selecting everything makes the document one byte longer.
        QCOMPARE(doc.data.size(), 101u);
        QCOMPARE(doc.core.caret(), 100u);
        QCOMPARE(doc.core.anchor(), 0u);
    }

    // --- Undo list

    void undoRecords_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QVector<BinaryEditAction>>("records");
        // Kind 2 holds the byte before and after. The digit 4 keeps the low nibble, 0x22 to 0x42,
        // and 1 then changes 0x42 to 0x41. Digits are not merged, so each needs its own undo.
        QTest::newRow("overwrite") << false << "41" << QVector<BinaryEditAction>{{2, 1, 0x22, 0x42}, {2, 1, 0x42, 0x41}};
        // Kind 1 is an insert of 0x40 with no old byte. The second digit only changes that byte,
        // so it is a kind 2 record even in insert mode.
        QTest::newRow("insert") << true << "41" << QVector<BinaryEditAction>{{1, 1, 0, 0x40}, {2, 1, 0x40, 0x41}};
    }

    void undoRecords()
    {
        QFETCH(bool, insert);
        QFETCH(QString, keys);
        QFETCH(QVector<BinaryEditAction>, records);
        const QScopedValueRollback mode(BinaryEditCore::insertMode, insert);
        Doc doc(hex("11 22 33"));
        doc.core.setCaret(1);
        doc.type(keys);
        QCOMPARE(doc.core.undoList(), records);
        const QByteArray typed = doc.bytes();
        doc.core.undo();
        doc.core.undo();
        QCOMPARE(doc.bytes(), hex("11 22 33"));
        QCOMPARE(doc.core.caret(), 1u);
        doc.core.redo();
        doc.core.redo();
        QCOMPARE(doc.bytes(), typed);
    }

    void undoTail()
    {
        Doc doc(hex("00 00 00 00"));
        doc.core.setTextMode(true);
        doc.type(QStringLiteral("ABC"));
        doc.core.undo();
        doc.core.undo();
        doc.type(QStringLiteral("Z"));
        // Two undos leave only the record of A applied. Typing Z then cuts off the records of B
        // and C before adding its own, so they can't be redone onto changed bytes.
        QCOMPARE(doc.core.undoList(), (QVector<BinaryEditAction>{{2, 0, 0, 'A'}, {2, 1, 0, 'Z'}}));
        QCOMPARE(doc.core.undoIndex(), 1);
        doc.core.redo(); // nothing undone
        QCOMPARE(doc.bytes(), hex("41 5a 00 00"));
        Doc fresh(hex("01"));
        // Undo on an empty list must do nothing.
        fresh.core.undo();
        QCOMPARE(fresh.bytes(), hex("01"));
    }

    void insertUndo()
    {
        const QScopedValueRollback mode(BinaryEditCore::insertMode, true);
        Doc doc(hex("11 22"));
        doc.core.setTextMode(true);
        doc.core.setCaret(1);
        doc.type(QStringLiteral("A"));
        QCOMPARE(doc.bytes(), hex("11 41 22"));
        // Undoing an insert removes the byte and closes the gap, so 0x22 moves back to address 1.
        doc.core.undo();
        QCOMPARE(doc.bytes(), hex("11 22"));
        QCOMPARE(doc.core.caret(), 1u);
        doc.core.redo();
        QCOMPARE(doc.bytes(), hex("11 41 22"));
    }

    void toggles()
    {
        Doc doc(hex("11 22"));
        doc.type(QStringLiteral("4"));
        // Switching between growable and fixed empties the undo list, including the record of the
        // digit just typed.
        doc.core.toggleExtendFile();
        QVERIFY(doc.data.isFixedSize());
        QVERIFY(doc.core.undoList().isEmpty());
        doc.core.toggleExtendFile();
        doc.core.toggleReadOnly();
        QVERIFY(doc.data.isReadOnly());
        // Read-only also makes the document fixed, though it was growable just before.
        QVERIFY(doc.data.isFixedSize());
        doc.core.toggleExtendFile(); // stays fixed while read-only
        QVERIFY(doc.data.isFixedSize());
        // One flag for every editor.
        Doc other(hex("00"));
        doc.core.toggleOverwrite();
        QVERIFY(BinaryEditCore::insertMode);
        other.type(QStringLiteral("1"));
        // The mode was switched through doc, yet typing in other inserts: one byte becomes two.
        QCOMPARE(other.data.size(), 2u);
    }

    // --- Bookmarks and searches

    void bookmarks()
    {
        Doc doc(QByteArray(0x80, 0));
        doc.core.setCaret(5);
        doc.core.bookmarkToggle();
        doc.core.bookmarkToggle();
        QVERIFY(doc.core.bookmarks().isEmpty());
        for (quint32 a : {0x30u, 0x10u, 0x20u}) {
            doc.core.setCaret(a);
            doc.core.bookmarkToggle();
        }
        doc.core.setCaret(0x10);
        doc.core.bookmarkToggle();
        // Bookmarks keep the order in which they were set and are not sorted: 0x30, 0x10, 0x20
        // without 0x10 leaves 0x30, 0x20.
        QCOMPARE(doc.core.bookmarks(), (QVector<quint32>{0x30, 0x20}));
        doc.core.bookmarkClearAll();
        for (quint32 a : {0x10u, 0x40u}) {
            doc.core.setCaret(a);
            doc.core.bookmarkToggle();
        }
        doc.core.setCaret(0x40);
        // There is no bookmark after 0x40, so the search wraps round to 0x10. The bookmark under
        // the caret doesn't count as the next one.
        doc.core.bookmarkNext();
        QCOMPARE(doc.core.caret(), 0x10u);
        doc.core.setCaret(0x40);
        doc.core.bookmarkPrev();
        QCOMPARE(doc.core.caret(), 0x10u);
        doc.core.setCaret(0x20);
        doc.core.bookmarkNext();
        QCOMPARE(doc.core.caret(), 0x40u);
        doc.core.setCaret(0x20);
        doc.core.bookmarkPrev();
        QCOMPARE(doc.core.caret(), 0x10u);
        doc.core.bookmarkLast();
        QCOMPARE(doc.core.caret(), 0x40u);
        doc.core.bookmarkFirst();
        QCOMPARE(doc.core.caret(), 0x10u);
        // Past the end of a shorter document: the last byte, no growth.
        doc.data.resize(0x30);
        doc.core.bookmarkLast();
        QCOMPARE(doc.core.caret(), 0x2Fu);
        QCOMPARE(doc.data.size(), 0x30u);
        QVERIFY(!doc.data.isFixedSize());
        QVERIFY(doc.core.undoList().isEmpty());
        Doc none(hex("00 00"));
        none.core.setCaret(1);
        none.core.bookmarkNext();
        QCOMPARE(none.core.caret(), 1u);
    }

    void findValue()
    {
        Doc doc(hex("41 00 41"));
        // The caret stands on a match at 0, but the search starts behind it and finds 2. The
        // repeat wraps round to 0.
        doc.core.findNextValue(0x41u);
        QCOMPARE(doc.core.caret(), 2u);
        QCOMPARE(doc.core.lastFind(), QStringLiteral("A"));
        doc.core.findNextValue(0x41u);
        QCOMPARE(doc.core.caret(), 0u);
        // 256 doesn't fit in a byte, so nothing can match: the caret stays and the remembered
        // search text becomes empty.
        doc.core.findNextValue(256u);
        QCOMPARE(doc.core.caret(), 0u);
        QCOMPARE(doc.core.lastFind(), QString());
        QVERIFY(!doc.data.isFixedSize());
        QCOMPARE(doc.data.size(), 3u);
    }

    void findText()
    {
        Doc doc(hex("41 42 00 41 42"));
        doc.core.findNextValue(QStringLiteral("AB"));
        QCOMPARE(doc.core.caret(), 3u);
        // Repeats the remembered text from the caret. The match at 3 is skipped and the search
        // wraps to the one at 0.
        doc.core.findNext();
        QCOMPARE(doc.core.caret(), 0u);
        Doc single(hex("41 00"));
        single.core.findNextValue(QStringLiteral("A"));
        // A wrapped search covers the starting position last, so the only match may be the one
        // under the caret.
        QCOMPARE(single.core.caret(), 0u);
        Doc absent(hex("41 42 43"));
        absent.core.setCaret(1);
        absent.core.findNextValue(QStringLiteral("Zq"));
        QCOMPARE(absent.core.caret(), 1u);
        // A search without a match leaves the caret alone but is still remembered for findNext.
        QCOMPARE(absent.core.lastFind(), QStringLiteral("Zq"));
        // Bytes past the end count as 0: "A\0" matches at the last byte.
        Doc tail(hex("41 01 41"));
        // The zero character is appended on its own and is part of the search text. Address 0
        // doesn't match because 0x01 follows, while after address 2 the missing byte counts as 0.
        tail.core.findNextValue(QString(QStringLiteral("A")) + QChar(0));
        QCOMPARE(tail.core.caret(), 2u);
    }

    // --- The model check

    // Random typing, deleting and moving on random data, growable and fixed,
    // in both modes and insert settings, against a plain byte array; then
    // every record undone gives the start bytes, every record redone the end.
    void randomModel()
    {
        // The fixed seed gives the same sequence on each run, so a round and step named in a
        // failure can be reached again.
        QRandomGenerator random(192);
        for (int round = 0; round < 2000; ++round) {
            const bool fixed = random.bounded(2);
            const QScopedValueRollback mode(BinaryEditCore::insertMode, random.bounded(2) != 0);
            // The start length is 1 to 40. It can't be 0, because the steps below index the model
            // at the caret.
            QByteArray model(1 + random.bounded(40), 0);
            for (char &c : model)
                c = char(random.bounded(256));
            Doc doc(model, fixed);
            // One to four shown rows make paging and scrolling happen even in these short
            // documents.
            doc.core.setRows(1 + random.bounded(4));
            const QByteArray start = model;
            const int steps = 1 + random.bounded(30);
            for (int step = 0; step < steps; ++step) {
                // Read before the operation, since the model has to be changed at the old caret.
                // The model keeps no caret of its own and relies on the core's.
                const quint32 caret = doc.core.caret();
                const bool growable = !fixed;
                const bool inserts = BinaryEditCore::insertMode && growable;
                const int op = random.bounded(12);
                QString what;
                switch (op) {
                case 0: case 1: { // a hex digit
                    doc.core.setTextMode(false);
                    const int digit = random.bounded(16);
                    // The nibble decides the expected edit, so it is read before typing moves it.
                    // A low nibble is overwritten even in insert mode, because the high digit has
                    // already inserted the byte.
                    const bool high = doc.core.highNibble();
                    what = QStringLiteral("digit %1 %2").arg(digit).arg(high);
                    if (!high)
                        model[caret] = char((uchar(model[caret]) & 0xF0) | digit);
                    else if (inserts)
                        model.insert(caret, char(digit << 4));
                    else
                        model[caret] = char((digit << 4) | (uchar(model[caret]) & 15));
                    doc.core.typeText(QString::number(digit, 16));
                    break;
                }
                case 2: case 3: { // a character
                    doc.core.setTextMode(true);
                    const char c = char(1 + random.bounded(255));
                    what = QStringLiteral("char %1").arg(int(uchar(c)));
                    if (inserts)
                        model.insert(caret, c);
                    else
                        model[caret] = c;
                    // Models the zero byte added after overwriting the last byte with text. An
                    // insert needs none, as the old byte still follows the caret.
                    if (!inserts && caret + 1 == quint32(model.size()) && growable)
                        model.append('\0');
                    doc.core.typeText(QString(QChar::fromLatin1(c)));
                    break;
                }
                case 4:
                    what = QStringLiteral("delete");
                    if (growable) {
                        model.remove(caret, 1);
                        // A growable document that loses its only byte gets a zero byte back, so
                        // the model doesn't become empty either.
                        if (model.isEmpty())
                            model.append('\0');
                    } else {
                        model[caret] = 0;
                    }
                    doc.core.del();
                    break;
                case 5:
                    what = QStringLiteral("backspace");
                    if (caret > 0) {
                        if (growable)
                            model.remove(caret - 1, 1);
                        else
                            model[caret - 1] = 0;
                    }
                    doc.core.deleteBack();
                    break;
                case 6:
                    what = QStringLiteral("word right");
                    // A word is four bytes and its target must exist. From caret 8 in 10 bytes the
                    // target is 12, so the size becomes 13.
                    if (growable && caret + 4 >= quint32(model.size()))
                        model.resize(caret + 5, '\0');
                    doc.core.wordRight();
                    break;
                case 7:
                    what = QStringLiteral("extend right");
                    // The same growth for one byte: extending from caret 2 in 3 bytes needs
                    // address 3, so size 4.
                    if (growable && caret + 1 >= quint32(model.size()))
                        model.resize(caret + 2, '\0');
                    doc.core.charRightExtend();
                    break;
                case 8: {
                    what = QStringLiteral("move");
                    // The model is left unchanged for these, so they must not grow the document.
                    // lineEnd, which fills the last row, is therefore not in the list.
                    static const BinaryEditOperation moves[] = {
                        BinaryEditOperation::CharLeft, BinaryEditOperation::CharRight, BinaryEditOperation::WordLeft,
                        BinaryEditOperation::LineUp, BinaryEditOperation::LineDown, BinaryEditOperation::DocumentStart,
                        BinaryEditOperation::DocumentEnd, BinaryEditOperation::PageUp, BinaryEditOperation::PageDown,
                        BinaryEditOperation::CharLeftExtend, BinaryEditOperation::SectorUp};
                    doc.core.run(moves[random.bounded(int(std::size(moves)))]);
                    break;
                }
                case 9:
                    what = QStringLiteral("undo/redo");
                    // An undo followed by a redo must cancel out. The check is needed because with
                    // nothing to undo, the redo could apply a record that undo did not take back.
                    if (doc.core.undoIndex() >= 0) {
                        doc.core.undo();
                        doc.core.redo();
                    }
                    break;
                case 10:
                    what = QStringLiteral("search");
                    doc.core.findNextValue(uint(random.bounded(256)));
                    break;
                default:
                    what = QStringLiteral("bookmark");
                    doc.core.bookmarkToggle();
                    doc.core.bookmarkNext();
                    break;
                }
                if (doc.bytes() != model)
                    QFAIL(qPrintable(QStringLiteral("round %1 step %2 (%3): %4 against %5")
                                         .arg(round).arg(step).arg(what, QString::fromLatin1(doc.bytes().toHex(' ')),
                                                                   QString::fromLatin1(model.toHex(' ')))));
                // The caret must be on an existing byte, but the selection end may equal the size.
                // The top address has to be the start of a row.
                QVERIFY(doc.core.caret() < doc.data.size());
                QCOMPARE(doc.core.top() % 16, 0u);
                QVERIFY(doc.core.selectionEnd() <= doc.data.size());
            }
            const QByteArray end = doc.bytes();
            // undoIndex is the last applied record and -1 when none is left. Growth from moves is
            // recorded too, so undoing must restore the start length as well as the values.
            while (doc.core.undoIndex() >= 0)
                doc.core.undo();
            if (doc.bytes() != start)
                QFAIL(qPrintable(QStringLiteral("round %1: undo gives %2, started %3")
                                     .arg(round).arg(QString::fromLatin1(doc.bytes().toHex(' ')),
                                                     QString::fromLatin1(start.toHex(' ')))));
            // With no records both sides are -1 and the loop is skipped.
            while (doc.core.undoIndex() < int(doc.core.undoList().size()) - 1)
                doc.core.redo();
            QCOMPARE(doc.bytes(), end);
        }
    }

    // --- Files

    void rowsAgainstOd()
    {
        const QString od = testrequire::requireProgram(QStringLiteral("od"), QStringLiteral("coreutils"));
        if (od.isEmpty())
            return;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("three-hundred.bin"));
        QByteArray bytes;
        // 37 is odd, so 256 steps in a row give 256 different values and each byte value occurs.
        // 300 bytes make 18 full rows and a last one of 12.
        for (int i = 0; i < 300; ++i)
            bytes.append(char((i * 37 + 11) & 0xFF));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        // Closing writes out buffered bytes, so both the loader and od see the whole file.
        file.close();
        std::unique_ptr<FileBinaryEdit> document;
        QString message;
        QVERIFY(loadBinaryDocument(Path(path), document, message) == BinaryLoadResult::Loaded);
        // No view is passed, as reading row texts works without one.
        BinaryEditCore core(document.get());
        QStringList rows;
        for (quint32 row = 0; row < core.size(); row += 16)
            rows.append(core.hexRowText(row));
        QProcess process;
        // -An drops the addresses, -tx1 prints single bytes in hex and -w16 puts sixteen in a row.
        // Without -v, od would replace repeated rows with a star.
        process.start(od, {QStringLiteral("-An"), QStringLiteral("-tx1"), QStringLiteral("-v"), QStringLiteral("-w16"), path});
        QVERIFY(process.waitForFinished(30000));
        QStringList expected;
        for (const QString &line : QString::fromLatin1(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            expected.append(line.trimmed().toUpper());
        QCOMPARE(rows, expected);
    }

    void loadRefusals()
    {
        QTemporaryDir dir;
        std::unique_ptr<FileBinaryEdit> document;
        QString message;
        const QString empty = dir.filePath(QStringLiteral("empty.bin"));
        // The temporary QFile creates the file and closes it at the end of the statement, leaving
        // a file of zero bytes.
        QFile(empty).open(QIODevice::WriteOnly);
        QVERIFY(loadBinaryDocument(Path(empty), document, message) == BinaryLoadResult::Empty);
        QVERIFY(!document);
        // An empty file has its own result and no message, and no document is created for it.
        QVERIFY(message.isEmpty());
        QVERIFY(loadBinaryDocument(Path(dir.filePath(QStringLiteral("none.bin"))), document, message)
                == BinaryLoadResult::CannotOpen);
        // A directory exists but can't be read as a file, so it gives the same result as a missing
        // path.
        QVERIFY(loadBinaryDocument(Path(dir.path()), document, message) == BinaryLoadResult::CannotOpen);
        // A sparse file of 2^32 bytes is refused before any byte is read.
        const QString huge = dir.filePath(QStringLiteral("huge.bin"));
        QFile sparse(huge);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        // Setting the length writes no data, so the test needs little disk space on file systems
        // with sparse files.
        QVERIFY(sparse.resize(qint64(1) << 32));
        sparse.close();
        QVERIFY(loadBinaryDocument(Path(huge), document, message) == BinaryLoadResult::TooLarge);
        QVERIFY(message.contains(huge));
        // The message names both the file and the size limit.
        QVERIFY(message.contains(QStringLiteral("0xFFFFFFF0")));
        QVERIFY(!document);
        const QString one = dir.filePath(QStringLiteral("one.bin"));
        QFile oneFile(one);
        QVERIFY(oneFile.open(QIODevice::WriteOnly));
        oneFile.write("x", 1);
        oneFile.close();
        // One byte is the smallest file that loads. It uses the same document pointer and message
        // as the refusals before it.
        QVERIFY(loadBinaryDocument(Path(one), document, message) == BinaryLoadResult::Loaded);
        QCOMPARE(document->size(), 1u);
    }
};

// Provides a main without a GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(BinaryEditCoreTest)
#include "tst_binaryeditcore.moc"
