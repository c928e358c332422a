// Replays the GUI definition corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/guidefinitionfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzGuiDefinition);
}
