// Replays the dependency-file corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/dependencyfilesfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzDependencyFiles);
}
