// Replays the target definition corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/targetdefinitionsfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzTargetDefinitions);
}
