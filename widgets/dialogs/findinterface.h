#pragma once

// A view that searches its own text: what the plain find dialog needs of
// it. How the view shows an occurrence it found is its own business.

#include <QRegularExpression>

class FindInterface
{
public:
    virtual ~FindInterface() = default;
    // The next occurrence in the direction; true when one was found.
    virtual bool find(const QRegularExpression &expression, bool backwards, bool wholeWord) = 0;
};
