// Replays the object-file corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/objectfilefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzObjectFile);
}
