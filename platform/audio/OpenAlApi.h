// OpenAL extension entry points (loopback rendering, EFX filters), looked up at run time.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

namespace eng::audio {

struct OpenAlApi {
    LPALCLOOPBACKOPENDEVICESOFT alcLoopbackOpenDeviceSOFT = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT alcIsRenderFormatSupportedSOFT = nullptr;
    LPALCRENDERSAMPLESSOFT alcRenderSamplesSOFT = nullptr;
    LPALGENFILTERS alGenFilters = nullptr;
    LPALDELETEFILTERS alDeleteFilters = nullptr;
    LPALFILTERI alFilteri = nullptr;
    LPALFILTERF alFilterf = nullptr;

    bool HasLoopback() const { return alcLoopbackOpenDeviceSOFT && alcRenderSamplesSOFT; }
    bool HasEfx() const { return alGenFilters && alDeleteFilters && alFilteri && alFilterf; }

    // Loopback entry points (no device needed).
    void LoadLoopback();
    // EFX entry points, with device's context current; cleared when the device lacks EFX.
    void LoadEfx(ALCdevice* device);
};

// The process's entry points (the same for every device).
OpenAlApi& Al();

}  // namespace eng::audio
