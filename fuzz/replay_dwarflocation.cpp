// Replays the location-expression corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/dwarflocationfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzDwarfLocation);
}
