/*
 * Looks up OpenAL extension functions at run time and keeps them in one shared table, where a null
 * pointer means not available.
 */
#include "platform/audio/OpenAlApi.h"

namespace eng::audio {

OpenAlApi& Al() {
    // Built on the first call and shared from then on.
    static OpenAlApi api;
    return api;
}

void OpenAlApi::LoadLoopback() {
    // A null device asks about the library itself, as no device is open yet.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return;
    alcLoopbackOpenDeviceSOFT =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    alcIsRenderFormatSupportedSOFT = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    alcRenderSamplesSOFT =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
}

void OpenAlApi::LoadEfx(ALCdevice* device) {
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
        // Clears pointers left from an earlier device, so HasEfx answers for this one.
        alGenFilters = nullptr;
        alDeleteFilters = nullptr;
        alFilteri = nullptr;
        alFilterf = nullptr;
        return;
    }
    alGenFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
    alDeleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
    alFilteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
    alFilterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
}

}  // namespace eng::audio
