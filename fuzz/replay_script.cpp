// Replays the script corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/scriptfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzScript);
}
