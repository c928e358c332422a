// Replays the expression corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/dwarfexpressionfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzDwarfExpression);
}
