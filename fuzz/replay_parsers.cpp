// Replays the parsers corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/parsersfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzParsers);
}
