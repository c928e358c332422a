#include "fuzz/loadfilefuzz.h"

#include "support/hexception.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Bytes from the lowest section address to the highest section end.
std::uint64_t span(const LoadFileSections &sections)
{
    std::uint64_t low = UINT64_MAX;
    std::uint64_t high = 0;
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        low = std::min(low, section.address());
        high = std::max(high, section.address() + section.size());
    }
    return high > low ? high - low : 0;
}

} // namespace

int fuzzLoadFile(const std::uint8_t *data, std::size_t size)
{
    // The readers read files: one file per process, rewritten per input.
    static QTemporaryDir directory;
    static const QString path = directory.filePath(QStringLiteral("input"));
    static LoadFileFactory factory;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    for (const LoadFileFormat &format : factory.formats) {
        try {
            std::unique_ptr<LoadFileInterface> file = factory.open(path, format.name);
            if (!file)
                continue;
            file->sortSections();
            // A few bytes may name an image of up to 1 GiB, which is allowed
            // (and whose bound the tests check); filling one takes seconds,
            // so only small images are made here.
            if (span(file->sections()) <= (std::uint64_t(1) << 24))
                file->makeContiguous(0xFF);
            factory.close(std::move(file));
        } catch (const HException &) {
        }
    }
    return 0;
}
