#include "target/loadfilefactory.h"

#include "target/binaryloadfile.h"
#include "target/hexloadfile.h"
#include "target/intelhexloadfile.h"
#include "target/srecordloadfile.h"
#include "target/tihexloadfile.h"

#include <cstring>

LoadFileFactory::LoadFileFactory()
    : formats{
          {"bin", "*.bin *.rom", "Binary"},
          {"ihex", "*.hex", "Intel Hex"},
          {"hex", "*.lst", "Hex"},
          {"tihex", "*.txt", "TI Hex"},
          {"srec", "*.s19 *.srec", "Motorola S-Record"},
      }
{
}

std::unique_ptr<LoadFileInterface> LoadFileFactory::open(const QString &path, const char *format)
{
    if (!format)
        return nullptr;
    const auto is = [format](const char *name) { return std::strcmp(format, name) == 0; };
    if (is("bin"))
        return std::make_unique<BinaryLoadFile>(path);
    if (is("ihex"))
        return std::make_unique<IntelHexLoadFile>(path);
    if (is("hex"))
        return std::make_unique<HexLoadFile>(path);
    if (is("tihex"))
        return std::make_unique<TIHexLoadFile>(path);
    if (is("srec"))
        return std::make_unique<SRecordLoadFile>(path);
    return nullptr;
}

void LoadFileFactory::close(std::unique_ptr<LoadFileInterface> file)
{
    file.reset();
}

const char *LoadFileFactory::formatForFile(const QString &path) const
{
    // Exact spellings only: an extension in mixed case is not recognised.
    static constexpr struct { const char *extension; const char *format; } byExtension[] = {
        {".bin", "bin"}, {".BIN", "bin"}, {".rom", "bin"}, {".ROM", "bin"},
        {".hex", "ihex"}, {".HEX", "ihex"}, {".lst", "hex"}, {".LST", "hex"},
        {".txt", "tihex"}, {".TXT", "tihex"}, {".srec", "srec"}, {".SREC", "srec"},
        {".s19", "srec"}, {".S19", "srec"},
    };
    for (const auto &row : byExtension) {
        if (path.endsWith(QLatin1String(row.extension), Qt::CaseSensitive))
            return row.format;
    }
    return nullptr;
}
