// Replays the help page corpus through the "#htmlif" filter.
#include "fuzz/corpusreplay.h"
#include "fuzz/helpconditionalsfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzHelpConditionals);
}
