// libFuzzer entry: built only with -DTESSARY_FUZZ=ON and clang.
#include "fuzz/guidefinitionfuzz.h"

// Laying out widgets loads fonts; the font library keeps a few blocks of its
// configuration for good without a pointer to them. They are the library's,
// made once, and no input makes more of them.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzGuiDefinition(data, size);
}
