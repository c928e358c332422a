// libFuzzer entry: built only with -DTESSARY_FUZZ=ON and clang.
#include "fuzz/expressionfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzExpression(data, size);
}
