// Replays every file of the given corpus directories through the converter's
// fuzz entry, so that the regular tests keep the findings of fuzzing fixed.
#include "fuzz/converterfuzz.h"

#include <QDirIterator>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            fuzzConverterInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()));
            ++files;
        }
    }
    std::fprintf(stderr, "replayed %d files\n", files);
    return files > 0 ? 0 : 1;
}
