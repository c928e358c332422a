/*
 * Writes the input to one scratch file and offers that file to each format of the factory in turn.
 * A reader that throws ends only its own turn, so the formats after it still run.
 */
#include "fuzz/loadfilefuzz.h"

#include "fuzz/loadfileimage.h"
#include "support/hexception.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"

#include <QFile>
#include <QTemporaryDir>

int fuzzLoadFile(const std::uint8_t *data, std::size_t size)
{
    // The readers read files: one file per process, rewritten per input.
    static QTemporaryDir directory;
    static const QString path = directory.filePath(QStringLiteral("input"));
    static LoadFileFactory factory;
    {
        // The inner block closes the file at its end, which flushes the bytes before a reader
        // opens the path.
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
            // Sections at 0 and at 0x80000000 would need an image of over 2 GiB, hence the test
            // before filling.
            if (fitsFuzzImage(file->sections()))
                file->makeContiguous(0xFF);
            factory.close(std::move(file));
        } catch (const HException &) {
        }
    }
    return 0;
}
