#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <deque>

class ProjectElement;
class PropertyClass;

// One change of an element's own property value: what changed, when, the
// value before, and the two modified marks before, so that the change can be
// taken back exactly.
struct PropertyChangeRecord
{
    PropertyChangeRecord(ProjectElement *element, const PropertyClass *property, const QString &configuration,
                         const QDateTime &time, const QString &previousValue, bool elementWasModified,
                         bool configurationWasModified)
        : element(element), property(property), configuration(configuration), time(time),
          previousValue(previousValue), elementWasModified(elementWasModified),
          configurationWasModified(configurationWasModified)
    {
    }

    ProjectElement *element;
    const PropertyClass *property;
    QString configuration;
    QDateTime time;
    QString previousValue;
    bool elementWasModified;
    bool configurationWasModified;
};

// The changes made while change tracking is on, newest first. The log
// knows which elements it refers to, so that a deleted element's records can
// be dropped before anything follows a dangling pointer.
class PropertyChangeLog
{
public:
    using const_iterator = std::deque<PropertyChangeRecord>::const_iterator;

    void prepend(const PropertyChangeRecord &record);
    // The newest record; the log must not be empty.
    const PropertyChangeRecord &newest() const { return m_records.front(); }
    void removeNewest();
    void clear();
    // Drops every record of the element (cheap when it has none).
    void forgetElement(const ProjectElement *element);

    bool isEmpty() const { return m_records.empty(); }
    int size() const { return int(m_records.size()); }
    const PropertyChangeRecord &at(int index) const { return m_records[std::size_t(index)]; }
    const_iterator begin() const { return m_records.begin(); }
    const_iterator end() const { return m_records.end(); }

private:
    void release(const ProjectElement *element);

    std::deque<PropertyChangeRecord> m_records;
    QHash<const ProjectElement *, int> m_recordsPerElement;
};
