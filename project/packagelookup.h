#pragma once

#include <QString>

// What a solution's package check asks of the package list: whether it
// knows a package by name and, for the entry that applies to this host,
// its title and whether it is installed. The package library implements it.
class PackageLookup
{
public:
    struct Answer
    {
        bool known = false;      // the list has a package of the name
        bool applicable = false; // one of its entries applies here
        bool installed = false;  // that entry is installed
        QString title;           // that entry's title
    };

    virtual ~PackageLookup() = default;
    virtual Answer findPackage(const QString &name) const = 0;
};
