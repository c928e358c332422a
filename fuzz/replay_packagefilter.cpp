// Replays the package list filter and marking corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/packagefilterfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPackageFilter);
}
