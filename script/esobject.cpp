#include "script/esobject.h"

#include "script/escode.h"

namespace {

thread_local quint64 propertyBytesOnThread = 0;

size_t slotOf(const ESName *name, size_t slotCount)
{
    // Records are at least 16-byte aligned: mix the pointer's higher bits.
    const quint64 mixed = quint64(reinterpret_cast<quintptr>(name)) * 0x9E3779B97F4A7C15ull;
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
    if (!name)
        return -1;
    if (!m_slots)
        return scan(name, 0);
    for (size_t slot = slotOf(name, m_slotCount);; slot = (slot + 1) & (m_slotCount - 1)) {
        const Slot &candidate = m_slots[slot];
        if (!candidate.name)
            return -1;
        if (candidate.name != name)
            continue;
        if (m_entries[size_t(candidate.index)].name == name)
            return candidate.index;
        // The first entry was cleared; only a repeated name can live on.
        return m_mayRepeatNames ? scan(name, candidate.index + 1) : -1;
    }
}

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
    size_t slot = slotOf(name, m_slotCount);
    for (; m_slots[slot].name; slot = (slot + 1) & (m_slotCount - 1)) {
        Slot &existing = m_slots[slot];
        if (existing.name != name)
            continue;
        if (m_entries[size_t(existing.index)].name == name) {
            m_mayRepeatNames = true;  // the earlier entry stays the first
        } else {
            const int live = m_mayRepeatNames ? scan(name, existing.index + 1) : -1;
            existing.index = live >= 0 && live < index ? live : index;
        }
        return;
    }
    m_slots[slot] = Slot{name, index};
    ++m_keys;
}

void ESPropertyArray::rehash(size_t slotCount)
{
    m_slots = std::make_unique<Slot[]>(slotCount);
    m_slotCount = slotCount;
    m_keys = 0;
    for (size_t i = 0; i < slotCount; ++i)
        m_slots[i] = Slot{nullptr, -1};
    // Keys of cleared entries are dropped here.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name)
            enter(m_entries[i].name, int(i));
}

void ESPropertyArray::grew(size_t entriesBefore, size_t slotsBefore)
{
    propertyBytesOnThread += (m_entries.capacity() - entriesBefore) * sizeof(ESProperty)
                             + (m_slotCount - slotsBefore) * sizeof(Slot);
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
    if (m_slots) {
        if ((m_keys + 1) * 2 > m_slotCount)
            rehash(m_slotCount * 2);
        else if (name)
            enter(name, index);
    } else if (m_entries.size() > size_t(HashFrom)) {
        rehash(size_t(HashFrom) * 4);
    }
    if (m_entries.capacity() != entriesBefore || m_slotCount != slotsBefore)
        grew(entriesBefore, slotsBefore);
    return index;
}

ESFunctionInfo::~ESFunctionInfo()
{
    delete code;
}
