// Replays the tool-output corpus through the fuzz entry.
#include "fuzz/diagnosticsfuzz.h"
#include "fuzz/corpusreplay.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzDiagnostics);
}
