// Buss: the entry object.
//
// Index:
//   construction      subscribes the first-frame step, loads the start-up art; the start-up
//                     art pictures the host may draw ahead (PicturesAhead)
//   first frame       creates the ad service, the rate prompt and the controller, takes the keys
//   keys              Back asks before quitting; Menu and Search are swallowed
#include "Buss.h"

#include <cmath>
#include <optional>

#include "MainData/MyBussPutta.h"
#include "MobileData/AdService.h"
#include "MobileData/RateGame.h"
#include "platform/bitmap.h"
#include "platform/svg.h"

AdService* Buss::adService = nullptr;
RateGame* Buss::rateGame = nullptr;
bool Buss::DummyMultiplayer = false;

// =============================================================================================
// [SECTION] construction

// A start-up picture: the art at its natural size.
static platform::ArtPlacement StartupPlacement(const platform::Rect& b) {
    return {static_cast<int>(std::ceil(b.width)), static_cast<int>(std::ceil(b.height)),
            platform::Matrix2D::Translation(-b.x, -b.y)};
}

std::vector<platform::PictureAhead> Buss::PicturesAhead() {
    std::vector<platform::PictureAhead> list;
    for (const char* name : {"Preloader", "Text1"})
        list.push_back({name, [](const platform::Rect& b) -> std::optional<platform::ArtPlacement> {
                            return StartupPlacement(b);
                        }});
    for (platform::PictureAhead& p : MyBussPutta::PicturesAhead()) list.push_back(std::move(p));
    return list;
}

// Rasterises a start-up picture for the overlay, centred on its own middle.
// A start with the texture sheets kept from an earlier one finds these pictures kept with them.
static std::unique_ptr<platform::Image> StartupPicture(platform::Platform& pf, const char* name,
                                                       std::unique_ptr<platform::TextureSource>* source) {
    const platform::ArtPlacement at = StartupPlacement(pf.assets.Bounds(name));
    std::unique_ptr<platform::Bitmap> picture = pf.sheets ? pf.sheets->Picture(name, at) : nullptr;
    if (!picture) picture = pf.assets.TakePicture(name, at);
    if (pf.sheets) pf.sheets->KeepPicture(name, at, *picture);
    const platform::Bitmap& bm = *picture;
    *source = std::make_unique<platform::TextureSource>(bm, false);
    auto img = std::make_unique<platform::Image>(
        platform::Texture{source->get(), 0, 0, static_cast<float>(bm.width()), static_cast<float>(bm.height())});
    img->AlignPivotCentre();
    return img;
}

Buss::Buss(platform::Platform& platform) : pf_(platform) {
    accessibilitySilent = true;
    preloader_img_ = StartupPicture(pf_, "Preloader", &preloader_src_);
    text1_img_ = StartupPicture(pf_, "Text1", &text1_src_);
    Preloader = preloader_img_.get();
    Text1 = text1_img_.get();
    pf_.stage.overlay().AddChild(Preloader);
    pf_.stage.overlay().AddChild(Text1);
    first_frame_token_ = pf_.stage.enterFrame.Add([this] { FirstFrame(); });
    preloader_token_ = pf_.stage.enterFrame.Add([this] { AnimatePreloader(); });
}

Buss::~Buss() {
    pf_.stage.enterFrame.Remove(first_frame_token_);
    pf_.stage.enterFrame.Remove(preloader_token_);
    // The controller goes first: it may still reach the services while it is destroyed.
    controller_.reset();
    adService = nullptr;
    rateGame = nullptr;
    DummyMultiplayer = false;
}

void Buss::AnimatePreloader() {
    if (!Preloader || !Preloader->parent()) return;
    Preloader->rotation = static_cast<float>(std::fmod(pf_.clock.Now() / 1000.0 * 2 * M_PI, 2 * M_PI));
}

// =============================================================================================
// [SECTION] first frame

void Buss::FirstFrame() {
    pf_.stage.enterFrame.Remove(first_frame_token_);

    ad_service_ = std::make_unique<AdService>(pf_.ads);
    adService = ad_service_.get();
    adService->init();

    rate_game_ = std::make_unique<RateGame>(pf_);
    rateGame = rate_game_.get();
    rateGame->Init();

    FNVersion = true;
    AndroidTab = false;
    WithAds = false;
    controller_ = std::make_unique<MyBussPutta>(pf_, pf_.stage, this, WithAds, false, AndroidTab, FNVersion);
    MainBuss = controller_.get();

    Preloader->x = pf_.stage.fullScreenWidth / 2.0f;
    Preloader->y = pf_.stage.fullScreenHeight / 2.0f;
    Text1->x = Preloader->x;
    Text1->y = Preloader->y + Preloader->texture.height / 2 + Text1->texture.height;
    MainMc = this;

    pf_.stage.keyDown.Add([this](platform::KeyEvent& e) { handleKeys(e); });

    MainBuss->ready = [this] {
        MainMc->Text1->RemoveFromParent();
        MainMc->Preloader->RemoveFromParent();
    };
}

// =============================================================================================
// [SECTION] keys

void Buss::handleKeys(platform::KeyEvent& e) {
    switch (e.code) {
        case platform::KeyCode::Back:
            e.PreventDefault();
            // Every Back opens a dialog of its own, also while one is open.
            pf_.dialogs.Alert("Exit!", "Are you sure you want to quit this game?",
                              {{"Yes", [this] { ExitButton(); }}, {"No", [this] { NoButton(); }}});
            e.StopImmediatePropagation();
            break;
        case platform::KeyCode::Menu:
        case platform::KeyCode::Search:
            e.PreventDefault();
            break;
        default:
            break;
    }
}

void Buss::ExitButton() { pf_.stage.Exit(); }
