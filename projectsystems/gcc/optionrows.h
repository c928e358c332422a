#pragma once

#include "project/propertyclass.h"
#include "support/rowtext.h"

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

// The tables hold plain ASCII: no UTF-8 decoding needed.
inline QString text(const char *value)
{
    return QString::fromLatin1(value);
}

// Gives a definition its row's help text, kept static until asked for (the
// rows are plain ASCII).
template <typename Row>
void setRowHelp(PropertyClass &definition, const Row &row)
{
    if (row.help)
        definition.setStaticLongDescription(row.help);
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
    std::unique_ptr<PropertyClass> definition;
    if (row.type == PropertyClass::Boolean)
        definition = std::make_unique<PropertyClass>(text(row.key), sharedRowText(row.page), sharedRowText(row.group),
                                                     text(row.title), QString(), defaultValue == QLatin1String("Yes"),
                                                     row.order);
    else if (row.type == PropertyClass::Enumeration)
        definition = std::make_unique<PropertyClass>(text(row.key), row.type, choiceList(row), sharedRowText(row.page),
                                                     sharedRowText(row.group), text(row.title), QString(), defaultValue,
                                                     row.order, 0);
    else
        definition = std::make_unique<PropertyClass>(text(row.key), row.type, sharedRowText(row.page), sharedRowText(row.group),
                                                     text(row.title), QString(), defaultValue, row.order);
    setRowHelp(*definition, row);
    return definition;
}

} // namespace OptionRows
