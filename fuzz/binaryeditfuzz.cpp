/*
 * Turns the input into a small document and a run of editor operations, and checks the core after
 * each one. Script hands out the bytes, step() maps an operation byte and its arguments to calls,
 * and checkInvariants() tests what must hold between calls. fuzzBinaryEdit() also keeps a
 * baseline, the bytes that undoing every record must give, and at the end walks the undo list back
 * to it and forward again.
 */
#include "fuzz/binaryeditfuzz.h"

#include "editor/companions/model/binaryeditcore.h"
#include "support/filebinaryedit.h"
#include "support/path.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Reads past the end give zeros, so an operation cut off in the middle of its arguments still runs
// with defined values.
class Script
{
public:
    Script(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // The first byte read is the highest: if the input ends after the bytes 01 02, the word is
    // 0x01020000.
    quint32 word()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        return value;
    }
    // Zero to four characters from U+0000 to U+00FF; a length byte of 7 gives two.
    QString text()
    {
        const int length = byte() % 5;
        QString out;
        for (int i = 0; i < length; ++i)
            out.append(QChar(byte()));
        return out;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

QByteArray bytesOf(const FileBinaryEdit &document)
{
    QByteArray out;
    for (unsigned a = 0; a < document.size(); ++a) {
        uchar value = 0;
        bool valid = false;
        document.byteAt(a, value, valid);
        out.append(char(value));
    }
    return out;
}

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "binary editor rule broken: %s\n", what);
        std::abort();
    }
}

void checkInvariants(const BinaryEditCore &core)
{
    require(core.top() % 16 == 0, "top on a row");
    // Empty data has no address for the caret to lie on, so the caret is not tested then.
    require(core.size() == 0 || core.caret() < core.size(), "caret inside the data");
    require(core.selectionEnd() <= core.size() || (core.size() == 0 && core.selectionEnd() == 0),
            "selection inside the data");
    // An index of -1 means that no record is left to undo; the highest one allowed is that of the
    // last record.
    require(core.undoIndex() >= -1 && core.undoIndex() < int(core.undoList().size()), "undo index inside the list");
}

// One operation; true when it cleared the undo list.
bool step(BinaryEditCore &core, Script &script)
{
    // Only 23 reaches the default case below, which then picks among three rarer calls with a byte
    // of its own.
    const int op = script.byte() % 24;
    // BINARYEDIT_FUZZ_TRACE=1 lists the steps of a failing input.
    static const bool trace = qEnvironmentVariableIsSet("BINARYEDIT_FUZZ_TRACE");
    if (trace)
        std::fprintf(stderr, "op %d: size %u caret %u anchor %u top %u index %d\n", op, core.size(), core.caret(),
                     core.anchor(), core.top(), core.undoIndex());
    switch (op) {
    case 0: core.run(BinaryEditOperation(script.byte() % 33)); break;
    case 1: core.setTextMode(false); core.typeText(QString(QChar(script.byte()))); break;
    case 2: core.setTextMode(true); core.typeText(QString(QChar(script.byte()))); break;
    case 3: core.typeText(script.text()); break;
    case 4: core.toggleTextHex(); break;
    // A caret move grows growable data up to it: keep the growth small.
    case 5: core.setCaret(core.size() + script.byte() * 4u - 512u); break;
    case 6: {
        // Arguments read in order: compilers evaluate call arguments in
        // different orders.
        const quint32 anchor = script.word() % (core.size() + 1);
        // Unsigned, so it wraps: at size 16 a byte of 128 gives the end, 16, but a byte of 0 gives
        // 4294967184, far past the data.
        const quint32 address = core.size() + script.byte() - 128u;
        core.setSelection(anchor, address);
        break;
    }
    case 7: core.findAddress(script.word()); break;
    case 8: core.gotoAddressText(script.text()); break;
    case 9: {
        // Read in a statement of its own, because the operands of | have no fixed order of
        // evaluation either.
        const quint32 value = script.byte();
        core.findNextValue(value | (script.byte() & 1u ? 0x100u : 0u));
        break;
    }
    case 10: core.findNextValue(script.text()); break;
    case 11: core.findNext(); break;
    case 12: core.bookmarkToggle(); break;
    case 13: {
        const int which = script.byte() % 5;
        if (which == 0) core.bookmarkNext();
        else if (which == 1) core.bookmarkPrev();
        else if (which == 2) core.bookmarkFirst();
        else if (which == 3) core.bookmarkLast();
        else core.bookmarkClearAll();
        break;
    }
    case 14: case 15: core.undo(); break;
    case 16: core.redo(); break;
    // Both toggles report a cleared list, so the caller takes the bytes after them as the new
    // baseline.
    case 17: core.toggleExtendFile(); return true;
    case 18: core.toggleReadOnly(); return true;
    case 19: core.selectAll(); break;
    case 20: core.del(); break;
    case 21: core.deleteBack(); break;
    case 22: core.setRows(script.byte() % 64); break;
    default: {
        const int which = script.byte() % 3;
        if (which == 0) core.scrollWindow(int(script.byte() % 5) - 2);
        else if (which == 1) core.setTopLine(script.byte());
        else core.setSectorSize(script.byte());
        break;
    }
    }
    return false;
}

} // namespace

int fuzzBinaryEdit(const std::uint8_t *data, std::size_t size)
{
    Script script(data, size);
    const std::uint8_t head = script.byte();
    const int rows = script.byte() % 64;
    QByteArray start;
    for (int i = 0; i < (head & 63); ++i)
        start.append(char(script.byte()));
    // The run starts with at least one byte; deletions may still empty the document later.
    if (start.isEmpty())
        start.append('\0');
    const bool savedInsert = BinaryEditCore::insertMode;
    // The setting is static and so outlives this core; it is put back before returning.
    BinaryEditCore::insertMode = head & 0x80;
    FileBinaryEdit document{Path()};
    document.setData(start);
    document.setFixedSize(head & 0x40);
    BinaryEditCore core(&document);
    core.setRows(rows);
    QByteArray baseline = start;
    // The cap bounds the time a long input can take; bytes left after 4096 steps are not used.
    for (int steps = 0; !script.atEnd() && steps < 4096; ++steps) {
        // Empty data with no record before it regrows one zero byte
        // without a record: that byte is where undoing everything ends.
        const bool unrecordedGrowth = core.size() == 0 && core.undoIndex() < 0;
        if (step(core, script))
            baseline = bytesOf(document);
        else if (unrecordedGrowth && core.size() > 0)
            baseline = QByteArray(1, '\0');
        checkInvariants(core);
        // Comparing after each step finds a change made without a record at the step that made it,
        // not only in the walk at the end.
        if (core.undoIndex() < 0)
            require(bytesOf(document) == baseline, "no record left: the bytes of the last clearing");
    }
    // Taken before the walk, which changes both. The index lies below the last record if the
    // script ended with undos.
    const QByteArray end = bytesOf(document);
    const int endIndex = core.undoIndex();
    const bool wasReadOnly = document.isReadOnly();
    // Undo and redo work on the bytes whatever the write state.
    document.setReadOnly(false);
    // Ends only because each undo lowers the index; one that left it unchanged would show as a
    // hang.
    while (core.undoIndex() >= 0) {
        core.undo();
        checkInvariants(core);
    }
    require(bytesOf(document) == baseline, "undoing every record restores the document");
    while (core.undoIndex() < endIndex) {
        core.redo();
        checkInvariants(core);
    }
    require(bytesOf(document) == end, "redoing the records up to the end's gives the end bytes");
    // Records above the end's index are redone only for the invariants, since no bytes were kept
    // to compare them with.
    while (core.undoIndex() < int(core.undoList().size()) - 1) {
        core.redo();
        checkInvariants(core);
    }
    document.setReadOnly(wasReadOnly);
    // Otherwise the setting would carry over to the next input in the process.
    BinaryEditCore::insertMode = savedInsert;
    return 0;
}
