// Replays the outline corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/outlinefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzOutline);
}
