/*
 * Keeps an object's properties in a vector in creation order and, once there are more than
 * HashFrom of them, a hash from name to index beside it. Look-ups go through indexOf, which picks
 * between the linear scan and the hash; append keeps both structures in step and rebuilds the hash
 * through rehash when it fills up. Growth in bytes is added to a counter shared by the arrays of
 * one thread.
 */
#include "script/esobject.h"

#include "script/escode.h"

namespace {

thread_local quint64 propertyBytesOnThread = 0;

size_t slotOf(const ESName *name, size_t slotCount)
{
    // Records are at least 16-byte aligned: mix the pointer's higher bits.
    const quint64 mixed = quint64(reinterpret_cast<quintptr>(name)) * 0x9E3779B97F4A7C15ull;
    // The mask replaces a modulo and reaches every slot only because slotCount is a power of two.
    return size_t(mixed >> 32) & (slotCount - 1);
}

} // namespace

ESPropertyArray::~ESPropertyArray() = default;

quint64 ESPropertyArray::bytesAllocatedOnThread()
{
    return propertyBytesOnThread;
}

int ESPropertyArray::scan(const ESName *name, int from) const
{
    for (size_t i = size_t(from); i < m_entries.size(); ++i)
        if (m_entries[i].name == name)
            return int(i);
    return -1;
}

int ESPropertyArray::indexOf(const ESName *name) const
{
    // Cleared entries carry a null name, so a search for null would otherwise answer one of them.
    if (!name)
        return -1;
    // With a repeated name the hash knows just the first entry. Once that one is cleared, the scan
    // still finds the later one.
    if (!m_slots || m_mayRepeatNames)
        return scan(name, 0);
    const size_t mask = m_slotCount - 1;
    // The probe ends because append keeps at least half of the slots free.
    for (size_t slot = slotOf(name, m_slotCount);; slot = (slot + 1) & mask) {
        const qint32 index = m_slots[slot];
        if (index < 0)
            return -1;
        if (m_entries[size_t(index)].name == name)
            return index;
    }
}

// The pointer is good until the next append or reserve, which may move the entries to new storage.
ESProperty *ESPropertyArray::find(const ESName *name)
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : &m_entries[size_t(index)];
}

const ESProperty *ESPropertyArray::find(const ESName *name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : &m_entries[size_t(index)];
}

void ESPropertyArray::enter(const ESName *name, int index)
{
    const size_t mask = m_slotCount - 1;
    size_t slot = slotOf(name, m_slotCount);
    for (; m_slots[slot] >= 0; slot = (slot + 1) & mask) {
        if (m_entries[size_t(m_slots[slot])].name == name) {
            m_mayRepeatNames = true;  // the earlier entry stays the first
            return;
        }
    }
    m_slots[slot] = index;
    ++m_used;
}

void ESPropertyArray::rehash()
{
    size_t live = 0;
    for (const ESProperty &entry : m_entries)
        live += entry.name ? 1 : 0;
    // Nine live entries need 36 slots and get 64; the append that would bring the slots in use to
    // 33 rebuilds the table with 256.
    size_t slotCount = size_t(HashFrom) * 4;
    while (slotCount < live * 4)
        slotCount *= 2;
    m_slots = std::make_unique<qint32[]>(slotCount);
    m_slotCount = slotCount;
    m_used = 0;
    std::fill_n(m_slots.get(), slotCount, -1);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name)
            enter(m_entries[i].name, int(i));
}

void ESPropertyArray::grew(size_t entriesBefore, size_t slotsBefore)
{
    // A rehash after many deletions can yield fewer slots; the unsigned difference would then
    // wrap, so it counts as zero.
    propertyBytesOnThread += (m_entries.capacity() - entriesBefore) * sizeof(ESProperty)
                             + (m_slotCount > slotsBefore ? m_slotCount - slotsBefore : 0) * sizeof(qint32);
}

void ESPropertyArray::reserve(int count)
{
    const size_t before = m_entries.capacity();
    m_entries.reserve(size_t(std::max(count, 0)));
    grew(before, m_slotCount);
}

int ESPropertyArray::append(ESName *name, quint32 attributes, ESValue value)
{
    const size_t entriesBefore = m_entries.capacity();
    const size_t slotsBefore = m_slotCount;
    // Grow by 50 entries, so that objects with a few properties stay small,
    // and by half the size once that is more: a fixed step would copy a long
    // array once every 50 appends, quadratic time for a growing array.
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(m_entries.size() + std::max<size_t>(50, m_entries.size() / 2));
    m_entries.push_back(ESProperty{name, attributes, value});
    const int index = int(m_entries.size()) - 1;
    if (m_slots ? (m_used + 1) * 2 > m_slotCount : m_entries.size() > size_t(HashFrom))
        rehash();
    else if (m_slots && name)
        enter(name, index);
    if (m_entries.capacity() != entriesBefore || m_slotCount != slotsBefore)
        grew(entriesBefore, slotsBefore);
    return index;
}

ESFunctionInfo::~ESFunctionInfo()
{
    delete code;
}
