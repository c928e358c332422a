// Replays the news feed corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/feedfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzFeed);
}
