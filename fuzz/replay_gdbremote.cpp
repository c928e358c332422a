// Replays the GDB remote corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/gdbremotefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzGdbRemote);
}
