#pragma once

#include "framework/choosers/matchiterator.h"

// Completion candidates of a typed path: the entries of the typed folder
// (a text ending in a separator), or those of the text's folder whose names
// start with the base name of its last part (up to its first "."), ignoring
// case. Hidden entries appear only when that last part begins with ".".
// Each candidate is the folder's canonical path, "/" and the name.
class FileMatcher : public MatchIterator
{
public:
    // Mode 1 lists folders only; any other mode folders and files.
    explicit FileMatcher(int mode) : m_mode(mode) {}
    int mode() const { return m_mode; }

    QList<Match> matches(const QString &text) override;

private:
    int m_mode;
};
