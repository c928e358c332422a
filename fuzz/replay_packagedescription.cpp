// Replays the package description corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/packagedescriptionfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPackageDescription);
}
