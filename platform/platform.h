// Everything the game needs from the system, handed to the entry and the controller at start-up.
// The host (sdl_app) fills it with real services; tests fill it from test_platform.
#pragma once

#include "platform/ads.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/renderer.h"
#include "platform/services.h"
#include "platform/sheet_cache.h"
#include "platform/stage.h"
#include "platform/store.h"
#include "platform/svg.h"
#include "platform/workers.h"

namespace platform {

struct Platform {
    Clock& clock;
    Random& random;
    Stage& stage;
    GpuRenderer& renderer;
    StoreBackend& stores;
    Dialogs& dialogs;
    Connectivity& connectivity;
    AdSdk& ads;
    UrlOpener& urls;
    AssetLibrary& assets;
    Workers& workers;     // where start-up makes its pictures: threads, or inline where there are none
    std::string fontDir;  // directory of the embedded fonts
    SheetCache* sheets = nullptr;  // texture sheets kept from an earlier start, or none: always painted
};

}  // namespace platform
