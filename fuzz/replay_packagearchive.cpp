// Replays the package archive corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/packagearchivefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPackageArchive);
}
