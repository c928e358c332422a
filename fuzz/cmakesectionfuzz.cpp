/*
 * Reads the input as a CMakeLists file, adds a source to the section found, writes it and compares
 * what a second object reads back. Input that gives no section must leave a refusal and nothing to
 * write.
 */
#include "fuzz/cmakesectionfuzz.h"

#include "projectexplorer/core/cmakelistssection.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

int fuzzCMakeSection(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // One-letter markers turn up easily in arbitrary bytes, so the end may come before the start
    // and either may repeat.
    static const char *const markers[][2] = {
        {"# BEGIN", "# END"},
        {"# BEGIN", "# never in any input \x01\x02"},
        {"# never in any input \x01\x02", "# END"},
        {"S", "E"},
    };
    const auto &pair = markers[data[0] % 4];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    CMakeListsSection section(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
    const CMakeListsSection::Status status = section.read(bytes);
    if (status != CMakeListsSection::Read) {
        check(!section.isWritable() && section.text().isEmpty() && !section.refusal(QStringLiteral("f")).isEmpty());
        return 0;
    }
    // The round trip thus covers an edited list, not only what was read.
    section.sources.append(QStringLiteral("added.c"));
    const QByteArray written = section.text();
    // Refused: the generated lines would hold the end marker.
    if (written.isEmpty())
        return 0;
    CMakeListsSection again(section.startMarker(), section.endMarker());
    check(again.read(written) == CMakeListsSection::Read);
    check(again.sources == section.sources && again.definitions == section.definitions
          && again.includeDirectories == section.includeDirectories && again.options == section.options);
    check(again.keptText() == section.keptText() && again.textBefore() == section.textBefore()
          && again.textAfter() == section.textAfter());
    // Writing must settle after one pass; text that changed with each save would fail here.
    check(again.text() == written);
    return 0;
}
