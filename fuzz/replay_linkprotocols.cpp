// Replays the link-protocol corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/linkprotocolsfuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzLinkProtocols);
}
