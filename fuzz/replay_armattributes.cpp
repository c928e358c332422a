// Replays the build-attributes corpus through the fuzz entry.
#include "fuzz/armattributesfuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzARMAttributes);
}
