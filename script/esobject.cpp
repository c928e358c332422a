#include "script/esobject.h"

#include "script/escode.h"

int ESPropertyArray::indexOf(const ESName *name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name && name)
            return int(i);
    return -1;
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

int ESPropertyArray::append(ESName *name, quint32 attributes, ESValue value)
{
    // Grow by a fixed step, not by doubling: objects with a few properties
    // stay small, and the growth is what compiled code's slot numbers see.
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(m_entries.size() + 50);
    m_entries.push_back(ESProperty{name, attributes, value});
    return int(m_entries.size()) - 1;
}

ESFunctionInfo::~ESFunctionInfo()
{
    delete code;
}
