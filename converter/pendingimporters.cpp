/*
 * Both functions throw unconditionally, so neither returns a ProjectElement.
 */
#include "converter/pendingimporters.h"

#include "support/hexception.h"

ProjectElement *importUvisionWorkspacePending(ProjectSystem *, const QString &)
{
    // The path is not looked at: even an empty one ends here.
    throw HException("uvision2kwp: importer not available in this build");
}

ProjectElement *importEclipseWorkspacePending(ProjectSystem *, const QString &)
{
    throw HException("eclipse2kwp: importer not available in this build");
}
