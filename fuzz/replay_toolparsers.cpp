// Replays the host tool-output corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/toolparsersfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzToolParsers);
}
