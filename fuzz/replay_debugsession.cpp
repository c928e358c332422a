// Replays the debug-window session corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/debugsessionfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzDebugSession);
}
