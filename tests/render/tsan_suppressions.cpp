// The software OpenGL driver synchronises its own worker threads in ways the thread sanitizer cannot see, since
// the driver is not built with it. Only races whose stack passes through the driver are silenced; our own code and
// every race between our threads are still reported. Builds without the sanitizer never call this.
extern "C" const char* __tsan_default_suppressions();

extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n";
}
