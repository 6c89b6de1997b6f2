// The world's records, pool, palette and lookup tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>

#include "MainData/MyBussPutta.h"
#include "platform/test_platform.h"

namespace {

// Checks the parts the world is built on, mostly without running a frame: the pool of body points,
// the lookup tables for angles, easing and distances, the palette and the starting values. The
// pool and the index arithmetic are tested on their own, and the rest read a freshly built game in
// which no arena has been installed. Angles reach the tables through AngleIndex, which scales them
// for TableIndex, so most of the numeric edge cases are tried on TableIndex directly.
class WorldModel : public ::testing::Test {
protected:
    platform::TestPlatform tp;
    // Must stay below tp: members are built in order of declaration, and the game takes its
    // platform and stage from tp.
    MyBussPutta game{tp.platform(), tp.stage, nullptr, false, false, false, true};
};

TEST(PointPool, IsALastInFirstOutStackThatNeverShrinks) {
    MyBussMarDone pool;
    EXPECT_EQ(pool.get(), nullptr);
    auto a = std::make_unique<MybussDari>();
    auto b = std::make_unique<MybussDari>();
    // Raw pointers identify the points after their ownership has moved into the pool.
    MybussDari* pa = a.get();
    MybussDari* pb = b.get();
    pool.add(std::move(a));
    pool.add(std::move(b));
    EXPECT_EQ(pool.len, 2);
    auto got = pool.get();
    EXPECT_EQ(got.get(), pb);
    EXPECT_EQ(pool.os[1], nullptr) << "the slot is cleared";
    pool.add(std::move(got));
    // len counts the slots ever made, while end_pos counts those filled. Taking a point lowers
    // only end_pos, so the next add fills slot 1 again instead of growing the store.
    EXPECT_EQ(pool.len, 2) << "the freed slot is reused";
    EXPECT_EQ(pool.end_pos, 2);
    EXPECT_EQ(pool.get().get(), pb);
    EXPECT_EQ(pool.get().get(), pa);
    EXPECT_EQ(pool.get(), nullptr);
    EXPECT_EQ(pool.len, 2);
}

TEST_F(WorldModel, AnglesWrapIntoTheTables) {
    // -1.5 steps truncate to -1, and the low 16 bits of -1 are 65535.
    EXPECT_EQ(MyBussPutta::AngleIndex(-1.5 * MyBussPutta::plm), 65535);
    EXPECT_EQ(MyBussPutta::AngleIndex(-0.5 * MyBussPutta::plm), 0) << "truncated toward zero";
    EXPECT_EQ(MyBussPutta::AngleIndex(2 * M_PI), 0);
    EXPECT_EQ(MyBussPutta::AngleIndex(M_PI), 32768);
    EXPECT_EQ(MyBussPutta::AngleIndex(-M_PI / 2), 65536 - 16384);
    EXPECT_DOUBLE_EQ(game.Cos(0), 1);
    EXPECT_NEAR(game.Sin(M_PI / 2), 1, 1e-9);
    // Entry 16384 is a quarter turn, and these tables hold the cosine and sine times 4.
    EXPECT_NEAR(game.angx4[16384], 0, 1e-9);
    EXPECT_NEAR(game.angy4[16384], 4, 1e-9);
}

TEST(AngleIndex, WrapsLikeA32BitTruncationAtEveryMagnitude) {
    struct Case {
        double v;  // angle x pm2
        int index;
    };
    constexpr double two31 = 2147483648.0, two32 = 4294967296.0, two53 = 9007199254740992.0;
    const double two63 = std::ldexp(1.0, 63), two66 = std::ldexp(1.0, 66);
    // The index is the low 16 bits of the truncated value, so 2^32 + 65537.9 gives 1. The large
    // cases add multiples of the gap between neighbouring doubles, 2048 at 2^63 and 16384 at 2^66,
    // so the sums are exact. From 2^68 on each double is a multiple of 65536 and gives 0, as do
    // NaN and the infinities.
    for (const Case c : {Case{two31 - 0.5, 65535},
                         Case{two31, 0},
                         Case{two31 + 5.7, 5},
                         Case{-two31, 0},
                         Case{-two31 - 1, 65535},
                         Case{-two31 - 0.9, 0},
                         Case{two32 + 65537.9, 1},
                         Case{-(two32 + 3), 65533},
                         Case{two53 - 1, 65535},
                         Case{-(two53 - 1), 1},
                         Case{3 * 1099511627776.0 + 12345, 12345},
                         Case{two63, 0},
                         Case{two63 + 6144, 6144},
                         Case{-(two63 + 6144), 59392},
                         Case{two66 + 49152, 49152},
                         Case{1e300, 0},
                         Case{-1e300, 0},
                         Case{std::nan(""), 0},
                         Case{HUGE_VAL, 0},
                         Case{-HUGE_VAL, 0}}) {
        EXPECT_EQ(MyBussPutta::TableIndex(c.v), c.index) << std::setprecision(17) << c.v;
    }
    // Against the 32-bit wrap by its definition: truncate, then take the result modulo 2^32.
    auto wrapped = [](double v) {
        if (!std::isfinite(v)) return 0;
        double m = std::fmod(std::trunc(v), two32);
        // fmod keeps the sign of v. Shifting negatives up puts m in 0 to 2^32 - 1, where the cast
        // to uint32_t is defined.
        if (m < 0) m += two32;
        return static_cast<int>(static_cast<uint32_t>(m) & 65535);
    };
    // A fixed start makes each run test the same values.
    uint64_t bits = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 6364136223846793005u + 1442695040888963407u;
        const double magnitude = std::ldexp(1.0, static_cast<int>(bits >> 54) % 80);  // 2^0 .. 2^79
        // The top 53 bits give a fraction from -0.5 up to 0.5, so both signs occur at each scale.
        const double v = (static_cast<double>(bits >> 11) / two53 - 0.5) * magnitude;
        EXPECT_EQ(MyBussPutta::TableIndex(v), wrapped(v)) << std::setprecision(17) << v;
    }
    // Through an angle: a phase that has grown for hours still finds its table entry.
    const double far = 1e7 + 1.25;
    // The scaled angle is about 1.04e11, well beyond 32 bits.
    EXPECT_EQ(MyBussPutta::AngleIndex(far), wrapped(far * MyBussPutta::pm2));
    EXPECT_EQ(MyBussPutta::AngleIndex(std::nan("")), 0);
}

TEST_F(WorldModel, EasingWeightsFallFromOneToZeroAlongAHalfCosine) {
    for (const auto* w : {&game.lfas, &game.rfas, &game.hfas}) {
        EXPECT_DOUBLE_EQ(w->front(), 1);
        EXPECT_NEAR(w->back(), 0, 1e-15);
        for (size_t i = 1; i < w->size(); ++i) EXPECT_LT((*w)[i], (*w)[i - 1]);
    }
    EXPECT_EQ(game.lfas.size(), 128u);
    EXPECT_EQ(game.rfas.size(), 42u);
    EXPECT_EQ(game.hfas.size(), 92u);
    // Entry i of n is 0.5 * (1 - cos(pi * (n - 1 - i) / (n - 1))). For i = 63 of 128 that is about
    // 0.506.
    EXPECT_NEAR(game.lfas[63], 0.5 * (1 - std::cos(M_PI * 64 / 127)), 1e-12);
}

TEST_F(WorldModel, DrawingTablesHoldAnglesAndShortDistances) {
    game.BuildDrawingTables();
    // The first entry equals the distance to the middle of its cell, half a sixteenth along each
    // axis.
    EXPECT_DOUBLE_EQ(game.dist16t[0], std::sqrt(0.5) / 16);
    // The index is (y + 128) << 8 | (x + 128), so 128 stands for a zero component.
    EXPECT_DOUBLE_EQ(game.at2lt[(128 << 8) | 255], std::atan2(0, 127));
    EXPECT_DOUBLE_EQ(game.at2lt[(255 << 8) | 128], M_PI / 2);
    EXPECT_DOUBLE_EQ(game.at2lt[(128 << 8) | 0], M_PI);
    // A distance with both components under 15 is looked up at (int(dy x 16) << 8) | int(dx x 16).
    const double dx = 3.3, dy = 4.4;
    // 4.4 and 3.3 become 70 and 52. The middle of that cell is about 5.494 away, against a true
    // 5.5.
    const double looked_up = game.dist16t[(static_cast<int>(dy * 16) << 8) | static_cast<int>(dx * 16)];
    EXPECT_NEAR(looked_up, std::hypot(dx, dy), 0.05);
}

TEST_F(WorldModel, PaletteHasItsThirtyFiveColoursAndItsTwins) {
    ASSERT_EQ(game.rrs.size(), 35u);
    auto rgb = [&](int i) { return (game.rrs[i] << 16) | (game.ggs[i] << 8) | game.bbs[i]; };
    EXPECT_EQ(rgb(0), 0xFFFFFF);
    EXPECT_EQ(rgb(24), 0xFFFF33);
    EXPECT_EQ(rgb(34), 0x6475FF);
    // Some indices share a colour, so an index cannot be recovered from its rgb value.
    EXPECT_EQ(rgb(2), rgb(22));
    EXPECT_EQ(rgb(19), rgb(25));
    EXPECT_EQ(rgb(0), rgb(29));
}

TEST_F(WorldModel, DefaultsHoldBeforeTheFirstGame) {
    EXPECT_EQ(game.grd, 16384);
    // The arena of a game uses 450 instead, so code should read the field and not assume either
    // size.
    EXPECT_EQ(game.sector_size, 480);
    EXPECT_EQ(game.nsp1, 4.25);
    EXPECT_EQ(game.nsp3, 12);
    EXPECT_EQ(game.gsc, 1.01);
    // This is the index of the last live pellet, so -1 means there are none.
    EXPECT_EQ(game.foods_cm1, -1);
    EXPECT_EQ(game.dead_mtm, -1);
    EXPECT_EQ(game.max_skin_cv, 115);
}

}  // namespace
