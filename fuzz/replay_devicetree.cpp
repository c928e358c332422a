// Replays the devicetree corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/devicetreefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzDeviceTree);
}
