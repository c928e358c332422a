// Replays the page-document corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/pagedocumentsfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPageDocuments);
}
