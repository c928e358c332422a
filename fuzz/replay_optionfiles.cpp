// Replays the option-file corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/optionfilesfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzOptionFiles);
}
