// Replays the cmakesection corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/cmakesectionfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzCMakeSection);
}
