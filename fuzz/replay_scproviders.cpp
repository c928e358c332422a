// Replays the provider-list corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/scprovidersfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzScProviders);
}
