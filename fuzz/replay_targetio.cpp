// Replays the target I/O corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/targetiofuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzTargetIO);
}
