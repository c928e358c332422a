// Replays the bookmark-session corpus through the fuzz entry.
#include "fuzz/bookmarksessionfuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzBookmarkSession);
}
