#include "editor/companions/colorschemes.h"

ColorSchemes &ColorSchemes::instance()
{
    static ColorSchemes schemes;
    return schemes;
}

void ColorSchemes::setCurrentScheme(const ColorScheme &scheme)
{
    m_current = scheme;
    ++m_generation;
}

const ColorSchemeEntry &ColorSchemes::entry(int style) const
{
    static const ColorSchemeEntry automatic;
    if (style < 0 || style >= ColorScheme::EntryCount)
        return automatic;
    return m_current.entries[std::size_t(style)];
}
