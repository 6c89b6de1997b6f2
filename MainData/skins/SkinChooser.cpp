// The skin chooser: a swimming preview snake and previous / next / SELECT.
//
// Index:
//   build              BuildSkinChooser
//   opening            OpenSkinChooser
//   clicks             StepPreviewSkin, SelectSkin
//   main loop          FadeSkinChooser, AnimateSkinPreview
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

namespace {

constexpr int kPreviewPoints = 22;

}  // namespace

// =============================================================================================
// [SECTION] build

void MyBussPutta::BuildSkinChooser() {
    // Next points right; previous is the same picture mirrored, reaching left of its origin.
    const auto arrow = [this](float x_scale) {
        MyBussButton* b = NewButton();
        platform::Image* ii = NewImage(next_t->texture);
        ii->scaleX = x_scale;
        skin_layer->AddChild(ii);
        b->ii = ii;
        b->layer = skin_layer;
        return b;
    };
    nextskinbtn = arrow(1);
    prevskinbtn = arrow(-1);
    nextskinbtn->clicked = [this](MyBussButton&) { StepPreviewSkin(+1); };
    prevskinbtn->clicked = [this](MyBussButton&) { StepPreviewSkin(-1); };
    CreateNewBtn(*nextskinbtn);
    CreateNewBtn(*prevskinbtn);

    skinokbtn = NewButton();
    skinokbtn->clicked = [this](MyBussButton&) { SelectSkin(); };
    CreateTextBtn(*skinokbtn, skin_layer, " SELECT ", 0x000000, 18, 0xFFFFFF, 0xFFFFFF, 50, 27, 1);

    for (MyBussButton* b : {nextskinbtn, prevskinbtn, skinokbtn}) b->disable();
}

// =============================================================================================
// [SECTION] opening

void MyBussPutta::OpenSkinChooser() {
    // Nor while the chooser still fades out after SELECT: the menu's return ends a little
    // before that fade, whose end empties the world and would take a new preview with it.
    if (settings_shown || playing || dead_mtm != -1 || choosing_skin) return;

    // An empty world in preview mode, no stats, and growth tables if no game built them yet.
    RestartBussGame();
    choosing_skin = true;
    stats_layer->visible = false;
    if (mscps == 0) SetMotionSpeed(300);

    // A straight body along +x, tail first, 10 units apart.
    const double c = grd / 2;
    std::vector<std::unique_ptr<MybussDari>> points;
    points.reserve(kPreviewPoints);
    for (int k = kPreviewPoints; k >= 1; --k) {
        std::unique_ptr<MybussDari> p = TakePoint();
        p->xx = c - 10 * k;
        p->yy = c;
        p->fx = p->fy = 0;
        p->eiu = 0;
        p->da = 0;
        p->dying = false;
        p->ebx = 10;
        p->eby = 0;
        points.push_back(std::move(p));
    }

    // The stored choice when it is a whole number 0 or more (the store is a file the player
    // can edit); anything else shows skin 0. Numbers past the last skin fold onto the first eight
    // as snake creation folds them (116 stays), here in floating point so that a number too large
    // for an int is never converted.
    int skin = 0;
    if (const std::optional<double> stored = ReadStoredNumber(LoadSharedObj("snakercv123"));
        stored && *stored >= 0 && *stored == std::floor(*stored)) {
        const double n = *stored;
        skin = n == 116 || n <= max_skin_cv ? static_cast<int>(n) : static_cast<int>(std::fmod(n, 8));
    }

    // The preview at the centre, the camera a little to its left.
    std::shared_ptr<MyBuss> s = CreateBuss(1, c, c, skin, 0, std::move(points));
    view_xx = c - 105;
    view_yy = c;

    // The preview is the player's snake for the drawing, at its starting size.
    snake = s;
    s->nick = "";
    s->eang = s->wang = s->ang;
    s->sp = 4.8;
    s->spang = std::min(1.0, s->sp / spangdv);
    s->sc = s->sc13 = s->scang = 1;
    s->normal_speed = s->ssp = nsp1 + nsp2 * s->sc;
    s->fsp = s->ssp + 0.1;
    s->lsz = 29;
    s->wsep = std::max(bsep * s->sc, 4.5 / gsc);
    s->sep = s->wsep;
    BussPlace(*s);
    s->alive_amt = 1;  // no fade-in
    s->rex = 1.66;     // the pupils look ahead

    // No steering controls while choosing; the menu fades out at its faster rate.
    playing = true;
    for (platform::Image* ii : {joystick_ii, joystick_bg_ii, boost_ii, flippa_ii})
        if (ii) ii->visible = false;
    DisplayIngame();
}

// =============================================================================================
// [SECTION] clicks

void MyBussPutta::StepPreviewSkin(int step) {
    if (!choosing_skin) return;
    if (!playing || !snake) return;  // SELECT already ended the preview
    int n = snake->rcv + step;
    if (n < 0) n = max_skin_cv;
    if (n > max_skin_cv) n = 0;
    CreateBussColor(*snake, n);
}

void MyBussPutta::SelectSkin() {
    if (!choosing_skin || ending_skin) return;
    ending_skin = true;
    if (playing) {
        SaveSharedObj("snakercv123", NumberText(snake ? snake->rcv : 0));
        playing = false;
        // The return to the menu starts at once instead of after its pause.
        dead_mtm = ctm - 5000;
    }
    // A menu that had fully gone comes back, invisible until the return fades it in.
    if (jcfr == 1) {
        login_layer->visible = true;
        login_layer->alpha = 0;
        nick_holder->visible = true;
        nick_holder->alpha = 0;
        if (nick_holder->parent() != &stg.overlay()) stg.overlay().AddChild(nick_holder.get());
        ShowMenuAfterGameOver();
    }
}

// =============================================================================================
// [SECTION] main loop

void MyBussPutta::FadeSkinChooser() {
    if (choosing_skin && !ending_skin && cska != 1) {
        if (cska == 0) {
            skin_layer->alpha = 0;
            skin_layer->visible = true;
            for (MyBussButton* b : {prevskinbtn, nextskinbtn, skinokbtn}) b->enable();
        }
        cska = std::min(1.0, cska + vfr / 100);
        skin_layer->alpha = static_cast<float>(cska);
    }
    if (ending_skin && cska != 0) {
        cska -= vfr / 100;
        if (cska <= 0) {
            cska = 0;
            skin_layer->visible = false;
            for (MyBussButton* b : {prevskinbtn, nextskinbtn, skinokbtn}) b->disable();
            ending_skin = false;
            choosing_skin = false;
            stats_layer->visible = true;
            RestartBussGame();  // the preview goes
        }
        skin_layer->alpha = static_cast<float>(cska);
    }
}

void MyBussPutta::AnimateSkinPreview() {
    // The body waves, the tail swinging 15 units each way and the head hardly moving; the wave
    // runs from head to tail.
    const double c = grd / 2;
    for (const auto& s : snakes) {
        const int n = static_cast<int>(s->pts.size());
        for (int j = 0; j < n; ++j)
            s->pts[j]->yy = c + std::cos(j / 4.0 + fr / 19) * 15 * (1 - static_cast<double>(j) / n);
    }
    // The camera drifts back each frame before the drawing re-centres it, so the background
    // slides past and the snake seems to swim.
    view_xx -= vfr;
}
