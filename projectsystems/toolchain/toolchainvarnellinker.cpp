// The own ("Varnel") linker's arguments, and where a link of the tool chain
// writes its map and log files.

#include "projectsystems/toolchain/toolchainstepcall.h"

#include "support/memoryrange.h"

#include <QFileInfo>

namespace {

const QString varnelYes = QStringLiteral("Yes");

// Lower-case hexadecimal of at least eight digits, never cut.
QString varnelHex(quint64 value)
{
    // Eight is a minimum width: 0x20000 becomes "00020000", while 0x100000000 keeps all its nine
    // digits.
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

// The path without its last extension: "Debug/app.elf" gives "Debug/app".
QString varnelStem(const QString &path)
{
    // Only the last extension goes, so "Debug/app.v2.elf" gives "Debug/app.v2". A bare "app.elf"
    // gives "./app", since QFileInfo answers "." for the path of a name without a directory.
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName();
}

} // namespace

// Appends to the caller's list and leaves what is already there alone. The map and log names built
// here have to agree with those that mapFilePath and linkerLogFile report, so the extensions and
// the stem rule must be changed in both places together.
void ZorvikGCCProjectSystem::varnelLinkerArguments(ProjectElement *element, const QString &configuration,
                                                   const QString &objectFile, QStringList &arguments)
{
    const auto value = [&](ToolchainOption id) { return toolchainValue(element, id, configuration); };
    MemoryRangeList ranges;
    // The memory segments are asked for only when the option is "Yes"; when memorySegments answers
    // false, no region is passed and the link arguments go on without them.
    if (value(ToolchainOption::LinkerSupplyMemorySegments) == varnelYes
        && memorySegments(element, configuration, false, ranges)) {
        // The upper bound is inclusive, hence the 1 added to get the size. A range RAM from
        // 0x20000000 to 0x2000ffff becomes "--add-region:RAM=0x00010000@0x20000000", size first
        // and start address second.
        for (const MemoryRange &range : ranges)
            arguments.append(QStringLiteral("--add-region:") + QString::fromUtf8(range.name()) + QStringLiteral("=0x")
                             + varnelHex(range.high() - range.low() + 1) + QStringLiteral("@0x")
                             + varnelHex(range.low()));
    }
    arguments.append(QStringLiteral("--full-section-headers"));
    if (value(ToolchainOption::LinkDedupeCode) == varnelYes)
        arguments.append(QStringLiteral("--dedupe-code"));
    if (value(ToolchainOption::LinkDedupeData) == varnelYes)
        arguments.append(QStringLiteral("--dedupe-data"));
    if (value(ToolchainOption::LinkInline) == varnelYes)
        arguments.append(QStringLiteral("--inline"));
    // Merging is spelled out both ways, unlike the three switches above, which appear only when
    // they are on. The result therefore does not hang on the linker's own default.
    arguments.append(value(ToolchainOption::LinkMergeSections) == varnelYes ? QStringLiteral("--merge-sections")
                                                                            : QStringLiteral("--no-merge-sections"));
    arguments.append(value(ToolchainOption::LinkMergeStrings) == varnelYes ? QStringLiteral("--merge-strings")
                                                                           : QStringLiteral("--no-merge-strings"));
    // Kinds and properties are parallel lists joined by index: the property at a position must
    // belong to the kind at the same position, and there must be at least as many properties as
    // kinds.
    for (qsizetype index = 0; index < padSectionKinds().size(); ++index) {
        if (propertyValue(element, padSectionProperties()[std::size_t(index)].get(), configuration) == varnelYes)
            arguments.append(QStringLiteral("--pad-") + padSectionKinds().at(index));
    }
    // A set value is passed even when it is 0, and in full.
    const QString fill = value(ToolchainOption::LinkerAdditionalOutputFileGapFill);
    // An empty value leaves the option out. "255" gives "0xff", "010" is octal and gives "0x08",
    // and text that is not a number counts as 0 and gives "0x00".
    if (!fill.isEmpty())
        arguments.append(QStringLiteral("--program-segment-fill=") + toolchainFillText(toolchainFillValue(fill)));
    for (qsizetype index = 0; index < alignSectionKinds().size(); ++index) {
        const QString alignment =
            propertyValue(element, alignSectionProperties()[std::size_t(index)].get(), configuration);
        // Any value other than "None" is passed on exactly as it is stored.
        if (alignment != QLatin1String("None"))
            arguments.append(QStringLiteral("--min-align-") + alignSectionKinds().at(index) + QLatin1Char('=')
                             + alignment);
    }
    const QString map = value(ToolchainOption::LinkMapFile);
    if (map != QLatin1String("None")) {
        const bool html = value(ToolchainOption::LinkMapFileFormat) == QLatin1String("HTML");
        // For "Debug/app.elf" and the HTML format this gives "--map-html" and
        // "--map-file=Debug/app.htm"; every other format value gives the text form with ".map".
        arguments << (html ? QStringLiteral("--map-html") : QStringLiteral("--map-text"))
                  << QStringLiteral("--map-file=") + varnelStem(objectFile)
                         + (html ? QStringLiteral(".htm") : QStringLiteral(".map"));
        for (const char *detail : {"Compact", "Standard", "Detailed", "Full"}) {
            // At most one of the four names matches, and "Detailed" becomes "--map-detailed". A
            // value outside the list still gets the format and file options above, but no level.
            if (map == QLatin1String(detail))
                arguments.append(QStringLiteral("--map-") + QString::fromLatin1(detail).toLower());
        }
    }
    // The file name is an argument of its own here, not joined with an equals sign as for the map
    // file.
    if (value(ToolchainOption::LinkerLogFile) == varnelYes)
        arguments << QStringLiteral("--log-file") << varnelStem(objectFile) + QStringLiteral(".log");
}

bool ZorvikGCCProjectSystem::mapFilePath(ProjectElement *element, const QString &configuration,
                                         const QString &outputFile, QString &mapFile)
{
    if (toolchainValue(element, ToolchainOption::LinkerVariant, configuration) != varnelVariant)
        return GCCProjectSystem::mapFilePath(element, configuration, outputFile, mapFile);
    // The own linker writes one whatever link_map_file says; peers rely on
    // the answer.
    const QFileInfo output(outputFile);
    const bool html =
        toolchainValue(element, ToolchainOption::LinkMapFileFormat, configuration) == QLatin1String("HTML");
    // The same stem and extension as in varnelLinkerArguments, but with an absolute directory, so
    // that the answer does not depend on the directory the link runs in.
    mapFile = output.absolutePath() + QLatin1Char('/') + output.completeBaseName()
              + (html ? QStringLiteral(".htm") : QStringLiteral(".map"));
    return true;
}

bool ZorvikGCCProjectSystem::linkerLogFile(ProjectElement *element, const QString &configuration, QString &path)
{
    // Both conditions must hold, since other linkers are not given the log option. On false the
    // caller's path is left untouched.
    if (toolchainValue(element, ToolchainOption::LinkerVariant, configuration) != varnelVariant
        || toolchainValue(element, ToolchainOption::LinkerLogFile, configuration) != varnelYes)
        return false;
    // The name is derived from the executable's output file, which is asked for as an absolute
    // path; the log then lies beside it.
    const QFileInfo output(outputFilePath(OutputKind::LinkExecutable, element, configuration, true));
    path = output.path() + QLatin1Char('/') + output.completeBaseName() + QStringLiteral(".log");
    return true;
}
