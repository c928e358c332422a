// Replays the SARIF line corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/sarifresultsfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzSarifResults);
}
