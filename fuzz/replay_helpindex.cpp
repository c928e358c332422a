// Replays the help index corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/helpindexfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzHelpIndex);
}
