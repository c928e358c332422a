// Replays the session-file corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/sessionfilefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzSessionFile);
}
