#pragma once

#include "framework/choosers/matchiterator.h"

// The build configurations of the open solution as type-to-narrow rows. A
// name fits when every typed word (blank-separated, any order) occurs in it,
// ignoring case; each occurrence of a word is highlighted.
class ConfigurationIterator : public MatchIterator
{
public:
    QList<Match> matches(const QString &filter) override;
};
