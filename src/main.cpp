// main.cpp -- command line, backend choice, then the shell's main loop.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "shell/shell.h"

int main(int argc, char** argv)
{
    PlatformOptions options;
#ifdef RAVMEL_FORCE_HEADLESS
    options.headless = true;
#endif
    (void)argc;
    (void)argv;
    std::string error;
    if (!platformInit(options, error)) {
        std::fprintf(stderr, "ravmel: %s\n", error.c_str());
        return 1;
    }
    int code = runMainLoop();
    platformShutdown();
    return code;
}
