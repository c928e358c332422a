// Replays the Project-window session corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/projectsessionfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzProjectSession);
}
