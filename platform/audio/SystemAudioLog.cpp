#include "platform/audio/SystemAudioLog.h"

#include <dlfcn.h>

#include <cstdlib>

namespace eng::audio {

namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SystemAudioLog::Quiet() {
    // OpenAL Soft reads its log level once, when it first initialises.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft opens libasound itself; the handler is the library's one global, so setting it
    // through our own handle on the same library quiets that too. Kept loaded for the process.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!alsa) return;  // no ALSA: nothing to quiet
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&DropAlsaError);
}

}  // namespace eng::audio
