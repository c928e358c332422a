#pragma once

#include <locale.h>

// Switches the calling thread to the C locale for its lifetime, so that the C
// library's number conversions (printf, strtod) use '.' as the decimal point
// whatever locale the program has set. Other threads are not affected.
class CLocaleScope
{
public:
    CLocaleScope();
    ~CLocaleScope();

    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t m_previous;
};
