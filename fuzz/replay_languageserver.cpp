// Replays the language-server corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/languageserverfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzLanguageServer);
}
