// Replays the linker-script generator's corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/mkldfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzMkld);
}
