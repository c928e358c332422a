// Replays the GDB/MI corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/gdbmifuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzGdbmi);
}
