#include "fuzz/svdfuzz.h"

#include "settings/macros/macrotable.h"
#include "support/xmldocument.h"
#include "svd/cortexmsvdfile.h"

#include <QByteArray>

namespace {

// Large element counts only make the runs slow; the logic that bounds them
// is the same at a lower limit.
constexpr qsizetype fuzzElementLimit = 200000;

// A loaded document is completed with the core groups (which resolves the
// addresses), in the secure view alone or in both.
void load(MacroTable &macros, XMLDocument &source, int flags, const char *fieldPrefix, bool nonSecure)
{
    CortexMSVDFile document(macros);
    document.setElementLimit(fuzzElementLimit);
    document.allocateInterruptNames(496);
    if (document.loadDocument(source, flags, fieldPrefix))
        document.addCorePeripherals(nonSecure);
    (void)document.allElements();
}

} // namespace

int fuzzSVD(const std::uint8_t *data, std::size_t size)
{
    static MacroTable macros;
    XMLDocument source(true);
    source.parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (bool nonSecure : {false, true}) {
        load(macros, source, 0, nullptr, nonSecure);
        load(macros, source, 15, "RES", nonSecure);
    }
    return 0;
}
