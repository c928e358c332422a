// Replays the Autos line corpus through the fuzz entry.
#include "fuzz/autoslinefuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzAutosLine);
}
