// Replays the ELF load-file corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/elfloadfilefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzElfLoadFile);
}
