// Replays the unpack-planner corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/packageplanfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPackagePlan);
}
