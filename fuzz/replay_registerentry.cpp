// Replays the register entry corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/registerentryfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzRegisterEntry);
}
