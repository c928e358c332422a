// Replays the IDE link corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/idelinksfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzIdeLinks);
}
