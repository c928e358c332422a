// Replays the objdump line corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/objdumplinesfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzObjdumpLines);
}
