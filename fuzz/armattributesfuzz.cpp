#include "fuzz/armattributesfuzz.h"

#include "projectsystems/arm/armattributes.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <memory>

int fuzzARMAttributes(const std::uint8_t *data, std::size_t size)
{
    // A copy of exactly `size` bytes, so that the sanitizer sees any read
    // past the section's end.
    std::unique_ptr<std::uint8_t[]> section(new std::uint8_t[size ? size : 1]);
    std::copy(data, data + size, section.get());
    for (bool bigEndian : {false, true}) {
        QStringList lines;
        armAttributesText(section.get(), size, bigEndian, lines);
        const ARMArchitecture architecture = armAttributesArchitecture(section.get(), size, bigEndian);
        // Every line stands for at least one byte of the section.
        if (std::size_t(lines.size()) > size || architecture < ARMArchitectureUnknown
            || architecture > ARMArchitectureLast)
            std::abort();
    }
    return 0;
}
