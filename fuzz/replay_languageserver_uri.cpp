// Replays the URI corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/languageserver_urifuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzLanguageServerUri);
}
