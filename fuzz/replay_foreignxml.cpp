// Replays the foreign-XML corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/foreignxmlfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzForeignXml);
}
