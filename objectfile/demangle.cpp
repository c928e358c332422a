/*
 * Only names that carry a v3 prefix reach libiberty; all others are returned as they came.
 */
#include "objectfile/demangle.h"

// libiberty declares basename() itself unless told the C library does.
#define HAVE_DECL_BASENAME 1
#include <libiberty/demangle.h>

#include <cstdlib>
#include <cstring>

QString demangle(const char *name, int options)
{
    if (!name)
        return QString();
    if (std::strncmp(name, "_Z", 2) == 0 || std::strncmp(name, "__Z", 3) == 0) {
        // The mask keeps the caller's low eight bits; the returned text is malloc'ed, hence the
        // free() below.
        char *text = cplus_demangle(name, (options & 0xff) | DMGL_GNU_V3 | DMGL_TYPES);
        if (text) {
            const QString result = QString::fromUtf8(text);
            std::free(text);
            return result;
        }
    }
    return QString::fromUtf8(name);
}
