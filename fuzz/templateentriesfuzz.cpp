/*
 * Writes the input to a scratch file, loads it as project templates, turns these into dialog
 * entries and builds the list for grouping columns -1 to 3, each with and without a search text. A
 * row index outside the entry list traps; nothing else about the lists is checked. Last, it calls
 * three accessors on each entry for their side effects alone.
 */
#include "fuzz/templateentriesfuzz.h"
#include "fuzz/scratchfile.h"

#include "projectexplorer/core/projecttemplateentry.h"
#include "projectexplorer/core/templateentryreader.h"
#include "projectexplorer/core/templatelistmodel.h"
#include "project/projecttemplate.h"
#include "settings/macros/macrotable.h"

int fuzzTemplateEntries(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = scratchFileWith(bytes);
    if (path.isEmpty())
        return 0;
    MacroTable macros;
    ProjectTemplates templates(macros, path);
    TemplateEntryHooks hooks;
    // Decided by the length of the name, so that both answers occur without any installed
    // packages: "abcd" counts as installed, "abc" does not.
    hooks.isPackageInstalled = [](const QString &name) { return name.size() % 2 == 0; };
    hooks.isExcluded = [](const QString &name, const QString &, const QString &) {
        return name == QLatin1String("excluded");
    };
    TemplateEntryList entries;
    loadTemplateEntries(templates, hooks, entries);
    entries.push_back(emptySolutionEntry(&templates));
    const qsizetype newline = bytes.lastIndexOf('\n');
    // For "...\nfoo" the search is "foo", and input ending in a newline searches for nothing.
    // Without a newline the first 8 bytes serve.
    const QString search = QString::fromUtf8(newline >= 0 ? bytes.mid(newline + 1) : bytes.left(8));
    for (int column = -1; column <= 3; ++column) {
        for (const bool adding : {false, true}) {
            TemplateListOptions options;
            options.groupingColumn = column;
            options.searchText = adding ? search : QString();
            options.addToSolution = adding;
            options.isTargetCompatible = [](quint32 target) { return target == 0 || target == 8; };
            options.frameworkMaker = QStringLiteral("Generic ");
            const TemplateListModel model = buildTemplateList(entries, options);
            for (const TemplateListGroup &group : model.groups) {
                for (const TemplateListRow &row : group.rows) {
                    // A row refers to its entry by position in `entries`, so 0 to size - 1 is
                    // valid.
                    if (row.entry < 0 || row.entry >= int(entries.size()))
                        __builtin_trap();
                }
            }
        }
    }
    for (const auto &entry : entries) {
        (void)entry->copyUserIncludes();
        (void)entry->createRelativeDirectories();
        (void)entry->noCopyFilter();
    }
    return 0;
}
