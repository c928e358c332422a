// Replays the history list corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/historylistfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzHistoryList);
}
