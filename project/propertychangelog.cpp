/*
 * Keeps change records in a deque with the newest at the front, and beside it a count per element
 * that has to change in step with the deque.
 */
#include "project/propertychangelog.h"

#include <algorithm>

void PropertyChangeLog::prepend(const PropertyChangeRecord &record)
{
    m_records.push_front(record);
    ++m_recordsPerElement[record.element];
}

void PropertyChangeLog::removeNewest()
{
    if (m_records.empty())
        return;
    // The element is read from the record, so this must come before pop_front() destroys it.
    release(m_records.front().element);
    m_records.pop_front();
}

void PropertyChangeLog::clear()
{
    m_records.clear();
    m_recordsPerElement.clear();
}

void PropertyChangeLog::forgetElement(const ProjectElement *element)
{
    if (!m_recordsPerElement.contains(element))
        return;
    m_recordsPerElement.remove(element);
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [element](const PropertyChangeRecord &record) { return record.element == element; }),
                    m_records.end());
}

void PropertyChangeLog::release(const ProjectElement *element)
{
    auto it = m_recordsPerElement.find(element);
    if (it == m_recordsPerElement.end())
        return;
    // The entry goes with the last record, so forgetElement() can trust contains().
    if (--it.value() <= 0)
        m_recordsPerElement.erase(it);
}
