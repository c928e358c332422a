// libFuzzer entry: built only with -DTESSARY_FUZZ=ON and clang.
#include "fuzz/outlinefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzOutline(data, size);
}
