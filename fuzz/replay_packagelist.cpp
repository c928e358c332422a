// Replays the package list corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/packagelistfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPackageList);
}
