// Replays the package extraction corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/packageextractfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPackageExtract);
}
