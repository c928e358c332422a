// Replays the colour-scheme corpus through the fuzz entry.
#include "fuzz/colorschemesfuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzColorSchemes);
}
