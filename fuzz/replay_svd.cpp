// Replays the SVD corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/svdfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzSVD);
}
