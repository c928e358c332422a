#include "debugger/expressions/clocalescope.h"

namespace {

// Made once and kept for the life of the process. Should the C library fail
// to make it (it has no reason to), the thread keeps its locale.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

CLocaleScope::CLocaleScope()
    : m_previous(uselocale(cLocale()))
{
}

CLocaleScope::~CLocaleScope()
{
    uselocale(m_previous);
}
