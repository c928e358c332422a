// Replays the project-template corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/templateentriesfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzTemplateEntries);
}
