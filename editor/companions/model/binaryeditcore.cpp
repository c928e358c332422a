#include "editor/companions/model/binaryeditcore.h"

#include "support/binaryeditinterface.h"
#include "support/productidentity.h"

#include <algorithm>

bool BinaryEditCore::insertMode = false;

namespace {

constexpr quint32 rowMask = ~quint32(15);
constexpr qint64 addressSpace = qint64(1) << 32;

} // namespace

BinaryEditCore::BinaryEditCore(BinaryEditInterface *data, BinaryEditCoreView *view)
    : m_data(data), m_view(view ? view : &m_noView)
{
}

void BinaryEditCore::setData(BinaryEditInterface *data)
{
    m_data = data;
    resetPosition();
}

void BinaryEditCore::resetPosition()
{
    m_top = m_caret = m_anchor = 0;
    m_highNibble = true;
}

void BinaryEditCore::setSectorSize(quint32 bytes)
{
    if (bytes == m_sectorSize)
        return;
    m_sectorSize = bytes;
    m_view->requestRepaint();
}

quint32 BinaryEditCore::size() const
{
    return m_data ? m_data->size() : 0;
}

bool BinaryEditCore::byteAt(quint32 address, uchar &value) const
{
    bool valid = false;
    value = 0;
    if (m_data)
        m_data->byteAt(address, value, valid);
    if (!valid)
        value = 0;
    return valid;
}

bool BinaryEditCore::isFixed() const
{
    return !m_data || m_data->isFixedSize();
}

bool BinaryEditCore::isReadOnly() const
{
    return !m_data || m_data->isReadOnly();
}

bool BinaryEditCore::insertsHere() const
{
    return insertMode && !isFixed();
}

void BinaryEditCore::updateScrollMaximum()
{
    m_view->setScrollMaximum(int(size() / 16));
}

// Undo and redo set the caret directly: the selection goes with it, and a
// caret at the size steps back onto the last byte.
void BinaryEditCore::clampCaret()
{
    const quint32 count = size();
    if (m_caret >= count)
        m_caret = count ? count - 1 : 0;
    m_anchor = m_caret;
}

// A move to or past the end of growable data fills it with zero bytes up
// to the caret's byte, as one undo record; fixed-size data keeps the caret
// on its last byte. Targets in the last rows' worth of the address space
// are moves before address 0 (computed with wrap-around) and are ignored.
void BinaryEditCore::setCaret(quint32 address)
{
    if (!m_data)
        return;
    const qint64 rowBytes = 16 * qint64(m_rows);
    const quint32 oldTop = m_top;
    quint32 oldSize = size();
    if (m_caret != m_anchor)
        m_view->requestRepaint();
    if (size() == 0) {
        m_top = m_caret = 0;
        oldSize = 1;
        // After an edit the growth is a change of its own: undoing the
        // edit must find the document as the edit left it.
        if (m_data->resize(1) && m_undoIndex >= 0)
            pushAction(BinaryEditAction::Grow, 0, 0, 1);
    }
    if (qint64(address) < addressSpace - 16 * (qint64(m_rows) + 1)) {
        m_caret = address;
        if (address < m_top)
            m_top = address & rowMask;
        else if (m_rows != 0 && qint64(address) >= qint64(m_top) + rowBytes)
            m_top = quint32((qint64(address) - rowBytes + 16)) & rowMask;
        bool fixed = isFixed();
        if (!fixed && m_caret >= size()) {
            const quint32 before = size();
            if (m_data->resize(m_caret + 1)) {
                pushAction(BinaryEditAction::Grow, m_caret, before, m_caret + 1);
                updateScrollMaximum();
            } else {
                fixed = true;
            }
        }
        if (fixed && m_caret >= size()) {
            const quint32 count = size();
            m_caret = count ? count - 1 : 0;
            if (count == 0 || qint64(count - 1) < rowBytes)
                m_top = 0;
            else
                m_top = quint32(qint64((count - 1) & rowMask) - rowBytes + 16);
        }
    }
    if (m_top != oldTop) {
        m_view->setScrollValue(int(m_top / 16));
        m_view->requestRepaint();
    }
    if (size() != oldSize)
        m_view->requestRepaint();
    m_anchor = m_caret;
}

void BinaryEditCore::setSelection(quint32 anchor, quint32 address)
{
    setCaret(address);
    m_anchor = anchor;
    if (m_caret != m_anchor)
        m_view->requestRepaint();
}

bool BinaryEditCore::setTopLine(int line)
{
    if (line < 0 || quint32(line) * 16 == m_top)
        return false;
    m_top = quint32(line) * 16;
    m_view->setScrollValue(line);
    m_view->requestRepaint();
    return true;
}

void BinaryEditCore::scrollWindow(int delta)
{
    const qint64 line = qint64(m_top / 16) + delta;
    if (line < 0 || line * 16 >= addressSpace)
        return;
    if (quint32(line * 16) != m_top) {
        m_top = quint32(line * 16);
        m_view->setScrollValue(int(line));
        m_view->requestRepaint();
    }
    m_view->setScrollValue(int(m_top / 16));
    m_view->requestRepaint();
}

// --- Undo list

void BinaryEditCore::pushAction(int kind, quint32 address, quint32 oldValue, quint32 newValue)
{
    const BinaryEditAction action{kind, address, oldValue, newValue};
    if (m_undoIndex < 0) {
        m_undo = {action};
        m_undoIndex = 0;
        return;
    }
    m_undo.resize(m_undoIndex + 2);
    m_undo[m_undoIndex + 1] = action;
    ++m_undoIndex;
}

void BinaryEditCore::clearUndo()
{
    m_undo.clear();
    m_undoIndex = -1;
}

void BinaryEditCore::undo()
{
    if (m_undoIndex < 0 || !m_data)
        return;
    const BinaryEditAction action = m_undo.at(m_undoIndex);
    switch (action.kind) {
    case BinaryEditAction::Insert:
        m_data->removeByte(action.address);
        updateScrollMaximum();
        m_caret = action.address;
        break;
    case BinaryEditAction::Overwrite:
        m_data->setByte(action.address, uchar(action.oldValue));
        setCaret(action.address);
        break;
    case BinaryEditAction::Delete:
        m_data->insertByte(action.address, uchar(action.oldValue));
        updateScrollMaximum();
        setCaret(action.address);
        break;
    case BinaryEditAction::Grow:
        m_data->resize(action.oldValue);
        updateScrollMaximum();
        // Back to no bytes at all: a caret move would grow the data again.
        if (action.oldValue == 0)
            m_top = m_caret = 0;
        else
            setCaret(action.oldValue - 1);
        break;
    default:
        m_view->requestRepaint();
        return;
    }
    --m_undoIndex;
    clampCaret();
    m_view->requestRepaint();
}

void BinaryEditCore::redo()
{
    if (m_undoIndex >= int(m_undo.size()) - 1 || !m_data)
        return;
    ++m_undoIndex;
    const BinaryEditAction action = m_undo.at(m_undoIndex);
    switch (action.kind) {
    case BinaryEditAction::Insert:
        m_data->insertByte(action.address, uchar(action.newValue));
        updateScrollMaximum();
        setCaret(action.address);
        break;
    case BinaryEditAction::Overwrite:
        m_data->setByte(action.address, uchar(action.newValue));
        setCaret(action.address);
        break;
    case BinaryEditAction::Delete:
        m_data->removeByte(action.address);
        updateScrollMaximum();
        m_caret = action.address;
        clampCaret();
        break;
    case BinaryEditAction::Grow:
        m_data->resize(action.newValue);
        updateScrollMaximum();
        setCaret(action.newValue - 1);
        break;
    default:
        --m_undoIndex;
        clampCaret();
        break;
    }
    m_view->requestRepaint();
}

// --- Typing and deleting

bool BinaryEditCore::typeText(const QString &text)
{
    if (isReadOnly() || text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (m_textMode) {
        if (first.unicode() < 1 || first.unicode() > 255)
            return false;
        typeCharacter(first.unicode());
        return true;
    }
    // One digit a key: the first character of the text.
    int digit = -1;
    if (first >= u'0' && first <= u'9')
        digit = first.unicode() - '0';
    else if (first >= u'a' && first <= u'f')
        digit = first.unicode() - 'a' + 10;
    else if (first >= u'A' && first <= u'F')
        digit = first.unicode() - 'A' + 10;
    if (digit < 0)
        return false;
    typeNibble(uint(digit));
    return true;
}

void BinaryEditCore::typeCharacter(uint code)
{
    if (size() == 0)
        setCaret(m_caret);
    const quint32 a = m_caret;
    if (!insertsHere()) {
        uchar old = 0;
        byteAt(a, old);
        if (m_data->setByte(a, uchar(code)))
            pushAction(BinaryEditAction::Overwrite, a, old, code);
    } else if (m_data->insertByte(a, uchar(code))) {
        pushAction(BinaryEditAction::Insert, a, 0, code);
        updateScrollMaximum();
    }
    setCaret(a + 1);
    m_view->requestRepaint();
}

void BinaryEditCore::typeNibble(uint value)
{
    if (size() == 0)
        setCaret(m_caret);
    const quint32 a = m_caret;
    uchar old = 0;
    byteAt(a, old);
    if (!m_highNibble) {
        const uint written = (old & 0xF0u) | value;
        if (m_data->setByte(a, uchar(written)))
            pushAction(BinaryEditAction::Overwrite, a, old, written);
        m_view->requestRepaint();
        // The last byte keeps the caret on its low nibble.
        if (qint64(a) + 1 >= qint64(size()))
            return;
        setCaret(a + 1);
        m_highNibble = true;
        m_view->operationFinished();
        return;
    }
    BinaryEditAction action;
    if (!insertsHere()) {
        const uint written = ((value & 15u) << 4) | (old & 15u);
        if (m_data->setByte(a, uchar(written)))
            action = {BinaryEditAction::Overwrite, a, old, written};
    } else {
        const uint written = (value & 15u) << 4;
        if (m_data->insertByte(a, uchar(written))) {
            action = {BinaryEditAction::Insert, a, 0, written};
            updateScrollMaximum();
        }
    }
    setCaret(a);
    if (action.kind)
        pushAction(action.kind, action.address, action.oldValue, action.newValue);
    m_view->requestRepaint();
    setCaret(m_caret);
    m_highNibble = false;
    m_view->operationFinished();
}

void BinaryEditCore::del()
{
    if (isReadOnly()) {
        m_view->operationFinished();
        return;
    }
    const quint32 a = m_caret;
    uchar old = 0;
    byteAt(a, old);
    if (!isFixed()) {
        // The record goes first: a caret step onto emptied data grows it
        // again, and that growth must come after the delete in the list.
        if (m_data->removeByte(a))
            pushAction(BinaryEditAction::Delete, a, old, 0);
        if (m_caret >= size())
            setCaret(m_caret - 1);
        updateScrollMaximum();
        // A selection that reached the old end ends at the new one.
        m_anchor = std::min(m_anchor, size());
    } else {
        if (m_data->setByte(a, 0))
            pushAction(BinaryEditAction::Overwrite, a, old, 0);
        setCaret(a + 1);
    }
    m_view->requestRepaint();
    m_view->operationFinished();
}

void BinaryEditCore::deleteBack()
{
    if (isReadOnly() || m_caret == 0) {
        m_view->operationFinished();
        return;
    }
    setCaret(m_caret - 1);
    const quint32 a = m_caret;
    uchar old = 0;
    byteAt(a, old);
    if (!isFixed()) {
        if (m_data->removeByte(a))
            pushAction(BinaryEditAction::Delete, a, old, 0);
        updateScrollMaximum();
        clampCaret();
    } else if (m_data->setByte(a, 0)) {
        pushAction(BinaryEditAction::Overwrite, a, old, 0);
    }
    m_view->requestRepaint();
    m_view->operationFinished();
}

void BinaryEditCore::deleteForward()
{
    del();
    m_view->operationFinished();
}

void BinaryEditCore::selectAll()
{
    setCaret(size());
    m_anchor = 0;
    m_view->requestRepaint();
    m_view->operationFinished();
}

void BinaryEditCore::toggleOverwrite()
{
    insertMode = !insertMode;
    m_view->requestRepaint();
}

void BinaryEditCore::toggleExtendFile()
{
    if (m_data)
        m_data->setFixedSize(!m_data->isFixedSize());
    clearUndo();
    m_view->requestRepaint();
}

void BinaryEditCore::toggleReadOnly()
{
    if (m_data)
        m_data->toggleReadOnly();
    clearUndo();
}

// --- Moves

void BinaryEditCore::run(BinaryEditOperation operation)
{
    using O = BinaryEditOperation;
    switch (operation) {
    case O::DeleteBack: deleteBack(); break;
    case O::Delete: del(); break;
    case O::ScrollUp: scrollWindow(1); break;
    case O::ScrollDown: scrollWindow(-1); break;
    case O::LineStart: lineStart(); break;
    case O::LineStartExtend: lineStartExtend(); break;
    case O::LineEnd: lineEnd(); break;
    case O::LineEndExtend: lineEndExtend(); break;
    case O::DocumentStart: documentStart(); break;
    case O::DocumentStartExtend: documentStartExtend(); break;
    case O::DocumentEnd: documentEnd(); break;
    case O::DocumentEndExtend: documentEndExtend(); break;
    case O::WordLeft: wordLeft(); break;
    case O::WordLeftExtend: wordLeftExtend(); break;
    case O::WordRight: wordRight(); break;
    case O::WordRightExtend: wordRightExtend(); break;
    case O::CharLeft: charLeft(); break;
    case O::CharLeftExtend: charLeftExtend(); break;
    case O::CharRight: charRight(); break;
    case O::CharRightExtend: charRightExtend(); break;
    case O::LineUp: lineUp(); break;
    case O::LineUpExtend: lineUpExtend(); break;
    case O::LineDown: lineDown(); break;
    case O::LineDownExtend: lineDownExtend(); break;
    case O::PageUp: pageUp(); break;
    case O::PageDown: pageDown(); break;
    case O::SectorUp: sectorUp(); break;
    case O::SectorDown: sectorDown(); break;
    case O::PageUpExtend:
    case O::PageDownExtend:
    case O::SectorUpExtend:
    case O::SectorDownExtend: break;
    case O::ToggleOverwrite: toggleOverwrite(); break;
    }
}

void BinaryEditCore::charLeft()
{
    if (m_highNibble && m_caret == 0)
        return;
    setCaret(m_highNibble ? m_caret - 1 : m_caret);
    m_highNibble = !m_highNibble;
    m_view->operationFinished();
}

void BinaryEditCore::charLeftExtend()
{
    if (m_highNibble && m_caret == 0)
        return;
    setSelection(m_anchor, m_caret - 1);
    m_view->operationFinished();
}

void BinaryEditCore::charRight()
{
    if (!m_highNibble && qint64(m_caret) + 1 == qint64(size()))
        return;
    setCaret(m_highNibble ? m_caret : m_caret + 1);
    m_highNibble = !m_highNibble;
    m_view->operationFinished();
}

void BinaryEditCore::charRightExtend()
{
    setSelection(m_anchor, m_caret + 1);
    m_view->operationFinished();
}

void BinaryEditCore::wordLeft()
{
    setCaret(m_caret - 4);
    m_view->operationFinished();
}

void BinaryEditCore::wordLeftExtend()
{
    setSelection(m_anchor, m_caret - 4);
    m_view->operationFinished();
}

void BinaryEditCore::wordRight()
{
    setCaret(m_caret + 4);
    m_view->operationFinished();
}

void BinaryEditCore::wordRightExtend()
{
    setSelection(m_anchor, m_caret + 4);
    m_view->operationFinished();
}

void BinaryEditCore::lineStart()
{
    setCaret(m_caret & rowMask);
    m_highNibble = true;
    m_view->operationFinished();
}

void BinaryEditCore::lineStartExtend()
{
    setSelection(m_anchor, m_caret & rowMask);
    m_highNibble = true;
    m_view->operationFinished();
}

void BinaryEditCore::lineEnd()
{
    setCaret(m_caret | 15u);
    m_highNibble = false;
    m_view->operationFinished();
}

void BinaryEditCore::lineEndExtend()
{
    setSelection(m_anchor, m_caret | 15u);
    m_highNibble = false;
    m_view->operationFinished();
}

void BinaryEditCore::lineUp()
{
    if (m_caret >= 16)
        setCaret(m_caret - 16);
    m_view->operationFinished();
}

void BinaryEditCore::lineUpExtend()
{
    if (m_caret >= 16)
        setSelection(m_anchor, m_caret - 16);
    m_view->operationFinished();
}

void BinaryEditCore::lineDown()
{
    if (qint64(m_caret) + 16 < qint64(size()))
        setCaret(m_caret + 16);
    m_view->operationFinished();
}

void BinaryEditCore::lineDownExtend()
{
    if (qint64(m_caret) + 16 < qint64(size()))
        setSelection(m_anchor, m_caret + 16);
    m_view->operationFinished();
}

void BinaryEditCore::pageUp()
{
    setCaret(m_caret - 16 * quint32(m_rows));
    m_view->operationFinished();
}

// The caret keeps its row on the screen: top moves by as many rows as the
// caret did.
void BinaryEditCore::pageDown()
{
    const qint64 oldTop = m_top;
    const qint64 oldRow = m_caret & rowMask;
    const qint64 last = size() ? qint64(size()) - 1 : 0;
    setCaret(quint32(std::min<qint64>(qint64(m_caret) + 16 * qint64(m_rows), last)));
    const qint64 wanted = std::max<qint64>(0, oldTop - oldRow + qint64(m_caret & rowMask));
    const quint32 newTop = quint32(wanted) & rowMask;
    if (newTop != m_top) {
        m_top = newTop;
        m_view->setScrollValue(int(m_top / 16));
        m_view->requestRepaint();
    }
    m_view->operationFinished();
}

void BinaryEditCore::sectorUp()
{
    if (m_caret >= 256)
        setCaret(m_caret - 256);
}

void BinaryEditCore::sectorDown()
{
    setCaret(m_caret + 256);
}

void BinaryEditCore::documentStart()
{
    setCaret(0);
    m_highNibble = true;
    m_view->operationFinished();
}

void BinaryEditCore::documentStartExtend()
{
    setSelection(m_anchor, 0);
    m_highNibble = true;
    m_view->operationFinished();
}

void BinaryEditCore::documentEnd()
{
    setCaret(size() - 1);
    m_highNibble = false;
    m_view->operationFinished();
}

void BinaryEditCore::documentEndExtend()
{
    setSelection(m_anchor, size() - 1);
    m_highNibble = false;
    m_view->operationFinished();
}

// --- Bookmarks

void BinaryEditCore::bookmarkToggle()
{
    const qsizetype at = m_bookmarks.indexOf(m_caret);
    if (at >= 0)
        m_bookmarks.remove(at);
    else
        m_bookmarks.append(m_caret);
    m_view->requestRepaint();
}

void BinaryEditCore::bookmarkNext()
{
    if (m_bookmarks.isEmpty())
        return;
    quint32 best = *std::min_element(m_bookmarks.cbegin(), m_bookmarks.cend());
    bool above = false;
    for (quint32 mark : m_bookmarks) {
        if (mark > m_caret && (!above || mark < best)) {
            best = mark;
            above = true;
        }
    }
    jumpWithoutGrowth(best);
}

void BinaryEditCore::bookmarkPrev()
{
    if (m_bookmarks.isEmpty())
        return;
    quint32 best = *std::max_element(m_bookmarks.cbegin(), m_bookmarks.cend());
    bool below = false;
    for (quint32 mark : m_bookmarks) {
        if (mark < m_caret && (!below || mark > best)) {
            best = mark;
            below = true;
        }
    }
    jumpWithoutGrowth(best);
}

void BinaryEditCore::bookmarkFirst()
{
    if (!m_bookmarks.isEmpty())
        jumpWithoutGrowth(*std::min_element(m_bookmarks.cbegin(), m_bookmarks.cend()));
}

void BinaryEditCore::bookmarkLast()
{
    if (!m_bookmarks.isEmpty())
        jumpWithoutGrowth(*std::max_element(m_bookmarks.cbegin(), m_bookmarks.cend()));
}

void BinaryEditCore::bookmarkClearAll()
{
    m_bookmarks.clear();
    m_view->requestRepaint();
}

// --- Jumps and searches

void BinaryEditCore::jumpWithoutGrowth(quint32 address)
{
    if (!m_data)
        return;
    if (!m_data->isFixedSize()) {
        m_data->setFixedSize(true);
        setCaret(address);
        m_data->setFixedSize(false);
    } else {
        setCaret(address);
    }
}

void BinaryEditCore::findAddress(quint32 address)
{
    jumpWithoutGrowth(address);
}

bool BinaryEditCore::parseAddress(const QString &text, quint32 &value)
{
    const QString t = text.trimmed();
    int base = 10;
    qsizetype at = 0;
    if (t.size() > 2 && t.at(0) == u'0' && (t.at(1) == u'x' || t.at(1) == u'X')) {
        base = 16;
        at = 2;
    } else if (t.size() > 1 && t.at(0) == u'0') {
        base = 8;
        at = 1;
    }
    if (at >= t.size())
        return false;
    quint64 number = 0;
    for (; at < t.size(); ++at) {
        const QChar c = t.at(at);
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - '0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - 'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - 'A' + 10;
        if (digit < 0 || digit >= base)
            return false;
        number = number * quint64(base) + quint64(digit);
        if (number > 0xFFFFFFFFull)
            return false;
    }
    value = quint32(number);
    return true;
}

bool BinaryEditCore::gotoAddressText(const QString &text)
{
    quint32 address = 0;
    if (!parseAddress(text, address) || size() == 0)
        return false;
    findAddress(std::min(address, size() - 1));
    return true;
}

QString BinaryEditCore::gotoStartText() const
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(m_caret, 8, 16, QLatin1Char('0')).toUpper();
}

// Forward from the byte after the caret, wrapping to address 0, one pass
// at most; a match at the caret itself is not found.
void BinaryEditCore::findNextValue(quint32 value)
{
    if (!m_data)
        return;
    quint32 p = m_caret + 1;
    const bool wasFixed = m_data->isFixedSize();
    m_data->setFixedSize(true);
    setCaret(m_caret);
    const quint32 count = size();
    while (p != m_caret) {
        if (p < count) {
            uchar byte = 0;
            byteAt(p, byte);
            if (byte == value) {
                setCaret(p);
                break;
            }
            ++p;
        } else {
            p = 0;
        }
    }
    m_data->setFixedSize(wasFixed);
    const uint low = value & 0xFFu;
    m_lastFind = low ? QString(QChar(low)) : QString(QLatin1String(""));
}

void BinaryEditCore::findNextValue(const QString &text)
{
    if (!text.isNull())
        m_lastFind = text;
    setCaret(m_caret);
    const quint32 count = size();
    const uchar first = m_lastFind.isEmpty() ? 0 : uchar(m_lastFind.at(0).toLatin1());
    quint64 occurrences = 0;
    for (quint32 a = 0; a < count; ++a) {
        uchar byte = 0;
        byteAt(a, byte);
        occurrences += byte == first;
    }
    if (occurrences == 0)
        return;
    if (m_lastFind.size() <= 1) {
        for (qint64 a = qint64(m_caret) + 1; a < qint64(count); ++a) {
            uchar byte = 0;
            byteAt(quint32(a), byte);
            if (byte == first) {
                setCaret(quint32(a));
                return;
            }
        }
        return;
    }
    quint64 examined = 0;
    for (qint64 step = 1; step <= qint64(count) && examined < occurrences; ++step) {
        const quint32 p = quint32((qint64(m_caret) + step) % qint64(count));
        uchar byte = 0;
        byteAt(p, byte);
        if (byte != first)
            continue;
        ++examined;
        bool match = true;
        for (qsizetype i = 1; i < m_lastFind.size() && match; ++i) {
            uchar next = 0;
            if (qint64(p) + i < qint64(count))
                byteAt(quint32(p + i), next);
            match = m_lastFind.at(i).unicode() == next;
        }
        if (match) {
            setCaret(p);
            return;
        }
    }
}

// --- Texts

QString BinaryEditCore::statusText() const
{
    const int digits = addressHexDigits() == 4 ? 4 : 8;
    return QStringLiteral("At ") + QStringLiteral("%1").arg(m_caret, digits, 16, QLatin1Char('0')).toUpper();
}

bool BinaryEditCore::isCommandEnabled(int command)
{
    static constexpr int enabled[] = {2, 3, 7, 8, 17, 31, 42, 43, 49, 52, 55, 57, 67, 69, 79, 81, 83, 86};
    return std::find(std::begin(enabled), std::end(enabled), command) != std::end(enabled);
}

QString BinaryEditCore::byteHexText(quint32 address) const
{
    uchar byte = 0;
    if (!byteAt(address, byte))
        return QStringLiteral("..");
    return QStringLiteral("%1").arg(uint(byte), 2, 16, QLatin1Char('0')).toUpper();
}

QString BinaryEditCore::byteCharText(quint32 address) const
{
    uchar byte = 0;
    if (!byteAt(address, byte))
        return QStringLiteral(".");
    const QChar c = QChar::fromLatin1(char(byte));
    return c.isPrint() ? QString(c) : QStringLiteral(".");
}

QString BinaryEditCore::hexRowText(quint32 rowAddress) const
{
    QStringList bytes;
    for (qint64 a = rowAddress; a < qint64(rowAddress) + 16 && a < qint64(size()); ++a)
        bytes.append(byteHexText(quint32(a)));
    return bytes.join(QLatin1Char(' '));
}

QString BinaryEditCore::addressText(quint32 rowAddress, int digits) const
{
    if (rowAddress > size())
        return QString(8, QLatin1Char(' '));
    return QStringLiteral("%1").arg(rowAddress, digits, 16, QLatin1Char('0')).toUpper();
}
