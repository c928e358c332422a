// Replays the Forth corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/forthfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzForth);
}
