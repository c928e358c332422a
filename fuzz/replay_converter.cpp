// Replays the converter corpus through the fuzz entry.
#include "fuzz/converterfuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzConverterInput);
}
