// Replays the package documentation corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/packagedocsfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzPackageDocs);
}
