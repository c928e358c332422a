// Replays the line-difference corpus through the fuzz entry.
#include "fuzz/linedifffuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzLineDiff);
}
