// Replays every file of the given corpus directories through one of the
// preprocessing fuzz entries ("macros" or "xmlpp"), so that the regular
// tests keep the findings of fuzzing fixed.
#include "fuzz/preprocessingfuzz.h"

#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s macros|xmlpp corpus-directory...\n", argv[0]);
        return 2;
    }
    int (*entry)(const std::uint8_t *, std::size_t) = nullptr;
    if (std::strcmp(argv[1], "macros") == 0)
        entry = fuzzMacroExpansion;
    else if (std::strcmp(argv[1], "xmlpp") == 0)
        entry = fuzzXmlPreprocessor;
    if (!entry) {
        std::fprintf(stderr, "unknown entry %s\n", argv[1]);
        return 2;
    }
    int files = 0;
    for (int i = 2; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            entry(reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
            ++files;
        }
    }
    std::printf("replayed %d files\n", files);
    return files > 0 ? 0 : 1;
}
