// Replays the symbol-answer corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/symbolanswersfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzSymbolAnswers);
}
