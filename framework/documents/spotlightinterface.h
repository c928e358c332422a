#pragma once

#include <QString>

class HistoryManager;

// An object the studio-wide search asks for matches: it adds a Bookmark for
// each of its matches of `text` to the result list.
class SpotlightInterface
{
public:
    virtual ~SpotlightInterface() = default;

    virtual void spotlightFind(const QString &text, HistoryManager *results) = 0;
};
