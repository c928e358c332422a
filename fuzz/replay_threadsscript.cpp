// Replays the threads-script corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/threadsscriptfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzThreadsScript);
}
