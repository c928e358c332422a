// Replays the load-file corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/loadfilefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzLoadFile);
}
