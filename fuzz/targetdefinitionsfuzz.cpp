/*
 * Reads targets from the input by one of two routes, then checks that storing and exporting them
 * both lead back to the same stored text. That text is the yardstick, so targets are never
 * compared directly.
 */
#include "fuzz/targetdefinitionsfuzz.h"
#include "fuzz/scratchfile.h"

#include "support/hexception.h"
#include "target/targetdefinitionlist.h"
#include "tests/target/definitiontargets.h"

#include <cstdlib>

int fuzzTargetDefinitions(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static DefinitionKinds kinds;
    // The kinds note every target they make; the inputs' targets are gone.
    kinds.probe.made.clear();
    kinds.simulator.made.clear();
    const TargetDefinitionList list(&kinds.factories);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    std::vector<TargetDefinition> targets;
    try {
        // A first byte of 4 takes the stored route, 7 the import route through the scratch file.
        if (data[0] % 2 == 0) {
            targets = list.load(QString::fromUtf8(bytes), QString(), {}).targets;
        } else {
            const QString path = scratchFileWith(bytes);
            if (path.isEmpty())
                return 0;
            targets = list.importFile(path);
        }
    } catch (const HException &) {
        return 0;
    }
    // What was read is written and read back unchanged: the stored form and
    // the exported form.
    const QString stored = TargetDefinitionList::storedText(definitionViews(targets));
    // This lies outside the try, so an HException from reading back text written here leaves the
    // function instead of passing as bad input.
    const std::vector<TargetDefinition> again = list.readEntries(TargetDefinitionList::parseStoredText(stored));
    if (TargetDefinitionList::storedText(definitionViews(again)) != stored)
        std::abort();
    // Replaces the imported file's contents, which are no longer needed as the targets are in
    // memory.
    const QString path = scratchFileWith(TargetDefinitionList::exportText(definitionViews(targets)));
    if (!path.isEmpty() && TargetDefinitionList::storedText(definitionViews(list.importFile(path))) != stored)
        std::abort();
    return 0;
}
