// Replays the bookmark corpus through the fuzz entry.
#include "fuzz/bookmarkfuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzBookmark);
}
