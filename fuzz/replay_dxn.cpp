// Replays the DXN corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/dxnfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzDXN);
}
