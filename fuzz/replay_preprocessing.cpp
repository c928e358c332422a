// Replays every file of the given corpus directories through one of the
// preprocessing fuzz entries ("macros" or "xmlpp"), so that the regular
// tests keep the findings of fuzzing fixed.
#include "fuzz/corpusreplay.h"
#include "fuzz/preprocessingfuzz.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s macros|xmlpp corpus-directory...\n", argv[0]);
        return 2;
    }
    FuzzEntry entry = nullptr;
    if (std::strcmp(argv[1], "macros") == 0)
        entry = fuzzMacroExpansion;
    else if (std::strcmp(argv[1], "xmlpp") == 0)
        entry = fuzzXmlPreprocessor;
    if (!entry) {
        std::fprintf(stderr, "unknown entry %s\n", argv[1]);
        return 2;
    }
    // The entry's name takes the place of the program's among the arguments.
    return replayCorpus(argc - 1, argv + 1, entry);
}
