/*
 * Keeps property definitions in a map by name and counts changes to it, so that lookups made under
 * an older revision can be noticed; null definitions are ignored without raising the count.
 */
#include "project/propertytable.h"

#include "project/propertyclass.h"

void PropertyTable::add(PropertyClass *definition)
{
    if (!definition)
        return;
    m_table.insert(definition->name(), definition);
    ++m_revision;
}

void PropertyTable::remove(const PropertyClass *definition)
{
    if (!definition)
        return;
    m_table.remove(definition->name());
    ++m_revision;
}

void PropertyTable::collectPage(const QString &page, QSet<PropertyClass *> &definitions) const
{
    for (PropertyClass *definition : m_table) {
        if (definition->page() == page)
            definitions.insert(definition);
    }
}
