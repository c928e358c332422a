// Replays the module-scan answer corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/modulescanfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzModuleScan);
}
