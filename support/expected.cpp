#include "support/expected.h"

#include <QtGlobal>

void reportUncheckedError(const HException &error)
{
#ifdef NDEBUG
    qWarning("unchecked error: %s", error.what());
#else
    qFatal("unchecked error: %s", error.what());
#endif
}
