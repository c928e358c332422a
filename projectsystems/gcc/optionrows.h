#pragma once

#include "project/propertyclass.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <memory>
#include <span>

// What the option tables of the GCC project system, and of the project
// systems built on it, have in common. Each table describes its rows with its
// own struct; these helpers need only the members both kinds of row have
// (id, key, type, page, group, title, help, choices, order, kinds). Lists in
// a row end at their first null (or zero) entry.
namespace OptionRows {

inline QString text(const char *value)
{
    return QString::fromUtf8(value);
}

// The rows of all tables by identifier. Every identifier has exactly one row;
// the tests of each project system check that through the definitions.
template <std::size_t Count, typename Row, std::size_t Tables>
std::array<const Row *, Count> indexById(const std::span<const Row> (&tables)[Tables])
{
    std::array<const Row *, Count> result{};
    for (std::span<const Row> table : tables)
        for (const Row &row : table)
            result[std::size_t(row.id)] = &row;
    return result;
}

template <typename Row>
QStringList choiceList(const Row &row)
{
    QStringList choices;
    for (const char *choice : row.choices) {
        if (!choice)
            break;
        choices.append(text(choice));
    }
    return choices;
}

template <typename Row>
QList<int> outputKinds(const Row &row)
{
    QList<int> kinds;
    for (qint8 kind : row.kinds) {
        if (kind == 0)
            break;
        kinds.append(kind);
    }
    return kinds;
}

// The definition of a row without an option map: a Boolean ("Yes" is true),
// an enumeration of the row's choices, or a text of the row's type.
template <typename Row>
std::unique_ptr<PropertyClass> plainDefinition(const Row &row, const QString &defaultValue)
{
    if (row.type == PropertyClass::Boolean)
        return std::make_unique<PropertyClass>(text(row.key), text(row.page), text(row.group), text(row.title),
                                               text(row.help), defaultValue == QLatin1String("Yes"), row.order);
    if (row.type == PropertyClass::Enumeration)
        return std::make_unique<PropertyClass>(text(row.key), row.type, choiceList(row), text(row.page),
                                               text(row.group), text(row.title), text(row.help), defaultValue,
                                               row.order, 0);
    return std::make_unique<PropertyClass>(text(row.key), row.type, text(row.page), text(row.group),
                                           text(row.title), text(row.help), defaultValue, row.order);
}

} // namespace OptionRows
