// Replays the call-graph corpus through the fuzz entry.
#include "fuzz/callgraphfuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzCallGraph);
}
