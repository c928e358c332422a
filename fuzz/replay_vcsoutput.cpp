// Replays the vcsoutput corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/vcsoutputfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzVcsOutput);
}
