#pragma once

#include <QMap>
#include <QSet>
#include <QString>

class PropertyClass;

// The registered property definitions by key, by which element properties
// are typed. The table refers to definitions; their owners keep them.
class PropertyTable
{
public:
    // A later definition of the same key replaces the earlier one.
    void add(PropertyClass *definition);
    // Takes the definition's key out of the table.
    void remove(const PropertyClass *definition);
    PropertyClass *find(const QString &key) const { return m_table.value(key); }
    const QMap<QString, PropertyClass *> &map() const { return m_table; }
    // Changes whenever a definition enters or leaves the table: what was
    // looked up in it under another number may be stale.
    quint64 revision() const { return m_revision; }
    // Adds the registered definitions shown on the page.
    void collectPage(const QString &page, QSet<PropertyClass *> &definitions) const;

private:
    QMap<QString, PropertyClass *> m_table;
    quint64 m_revision = 0;
};
