// The software OpenGL driver is not built with the sanitizers: it synchronises its own worker threads in ways the
// thread sanitizer cannot see, and keeps memory for the life of the process that the leak checker would report.
// Only reports whose stack passes through the driver or the libraries it loads are silenced; our own code and every
// race between our threads are still reported. Builds without the sanitizers never call these.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa.so\nleak:libSDL2\nleak:libdbus\nleak:libX11\n";
}
