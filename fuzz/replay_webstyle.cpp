// Replays the page style corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/webstylefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzWebStyle);
}
