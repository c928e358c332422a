// Replays the HTTP response corpus through the fuzz entry.
#include "fuzz/corpusreplay.h"
#include "fuzz/httpresponsefuzz.h"

int main(int argc, char **argv)
{
    return replayCorpus(argc, argv, fuzzHttpResponse);
}
