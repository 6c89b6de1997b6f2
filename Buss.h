// Buss: the application's entry object. On its first frame it creates the ad service, the rate
// prompt and the game controller, and it takes over the device keys. The start-up art
// (Preloader, Text1) stays on the native overlay until the controller reports it is ready.
#pragma once

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/scene.h"

class AdService;
class RateGame;
class MyBussPutta;

class Buss {
public:
    // Reachable from every part of the game.
    static AdService* adService;
    static RateGame* rateGame;
    static bool DummyMultiplayer;  // the current (or last) game was started with the multiplayer button

    explicit Buss(platform::Platform& platform);
    ~Buss();

    // Every art picture of the start-up, the entry's own first, for the host to draw while the
    // window opens (the game draws any it does not find made).
    static std::vector<platform::PictureAhead> PicturesAhead();

    MyBussPutta* MainBuss = nullptr;
    Buss* MainMc = nullptr;
    platform::Image* Preloader = nullptr;  // start-up animation, centred on the screen
    platform::Image* Text1 = nullptr;      // "Loading..." beside it
    bool FNVersion = true;
    bool AndroidTab = false;
    bool WithAds = false;
    bool accessibilitySilent = false;  // screen readers ignore the app

    void handleKeys(platform::KeyEvent& e);
    void ExitButton();
    void NoButton() {}

private:
    void FirstFrame();
    void AnimatePreloader();

    platform::Platform& pf_;
    int first_frame_token_ = 0;
    int preloader_token_ = 0;
    std::unique_ptr<AdService> ad_service_;
    std::unique_ptr<RateGame> rate_game_;
    std::unique_ptr<MyBussPutta> controller_;
    std::unique_ptr<platform::TextureSource> preloader_src_, text1_src_;
    std::unique_ptr<platform::Image> preloader_img_, text1_img_;
};
