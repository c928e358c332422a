// Replays the script-compiler corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/scriptcompilefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzScriptCompile);
}
