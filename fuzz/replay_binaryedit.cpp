// Replays the binary editor corpus through the fuzz entry.
#include "fuzz/binaryeditfuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzBinaryEdit);
}
