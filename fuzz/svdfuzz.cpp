#include "fuzz/svdfuzz.h"

#include "settings/macros/macrotable.h"
#include "support/xmldocument.h"
#include "svd/cortexmsvdfile.h"

#include <QByteArray>

namespace {

// Large element counts only make the runs slow; the logic that bounds them
// is the same at a lower limit.
constexpr qsizetype fuzzElementLimit = 200000;

void load(MacroTable &macros, XMLDocument &source, int flags, const char *fieldPrefix)
{
    CortexMSVDFile document(macros);
    document.setElementLimit(fuzzElementLimit);
    document.allocateInterruptNames(496);
    if (document.loadDocument(source, flags, fieldPrefix))
        document.resolveAddresses(document.rootElement(), 0);
    (void)document.allElements();
}

} // namespace

int fuzzSVD(const std::uint8_t *data, std::size_t size)
{
    static MacroTable macros;
    XMLDocument source(true);
    source.parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    load(macros, source, 0, nullptr);
    load(macros, source, 15, "RES");
    return 0;
}
