// A companion library that a test plug-in needs; the plug-in has no run
// path, so it is found only where the loader looks for it.

extern "C" __attribute__((visibility("default"))) int testCompanionValue()
{
    return 41;
}
