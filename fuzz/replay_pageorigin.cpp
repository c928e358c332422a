// Replays the page address corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/pageoriginfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPageOrigin);
}
