// A plug-in that needs testcompanion and notes the current directory while
// it loads (its constructor runs inside the load).

#include <climits>
#include <unistd.h>

extern "C" int testCompanionValue();

namespace {

char directoryAtLoad[PATH_MAX] = "";

__attribute__((constructor)) void noteDirectory()
{
    if (!getcwd(directoryAtLoad, sizeof directoryAtLoad))
        directoryAtLoad[0] = '\0';
}

} // namespace

extern "C" __attribute__((visibility("default"))) int testPluginValue()
{
    return testCompanionValue() + 1;
}

extern "C" __attribute__((visibility("default"))) const char *testPluginDirectoryAtLoad()
{
    return directoryAtLoad;
}
