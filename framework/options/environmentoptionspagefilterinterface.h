#pragma once

#include <QString>

// Implemented beside QWidget by an options page that narrows what it shows to
// the options dialog's search text. The dialog hands the text to the page on
// view whenever it changes and to a page when it is shown.
class EnvironmentOptionsPageFilterInterface
{
public:
    virtual ~EnvironmentOptionsPageFilterInterface() = default;

    // Shows only what matches the text; an empty text shows everything.
    virtual void applyFilter(const QString &text) = 0;
};
