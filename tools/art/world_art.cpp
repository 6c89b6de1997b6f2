// The arena's background tile: a quiet honeycomb of dark scales that repeats seamlessly every 599 x 519.
#include <cmath>
#include <numbers>

#include "pictures.h"

namespace art {

namespace {

Doc BackGroundImg() {
    const double kW = 599, kH = 519;
    const int kCols = 10, kRows = 10;  // rows alternate, so an even count keeps the tile periodic
    Doc d(kW, kH);
    const double r = kH / (kRows * 1.5);  // circumradius: 10 rows of 1.5 r fill the height exactly
    const double cell_w = std::sqrt(3.0) * r;
    const double sx = kW / (kCols * cell_w);  // a hair under 1: makes 10 columns fill the width exactly

    std::string clip = d.NewId("tile");
    d.Def("<clipPath id=\"" + clip + "\"><rect x=\"0\" y=\"0\" width=\"599\" height=\"519\"/></clipPath>");
    std::string shade = LGrad(d, Hex(0xFFFFFF), Hex(0x000000), 0.2, 0, 0.8, 1);
    d.Open("clip-path=\"url(#" + clip + ")\"");
    d.Add("<rect x=\"0\" y=\"0\" width=\"599\" height=\"519\" fill=\"#12161f\"/>");
    d.Open("transform=\"scale(" + Num(sx) + " 1)\"");
    for (int j = -1; j <= kRows; ++j) {
        for (int i = -1; i <= kCols; ++i) {
            double cx = (i + ((j & 1) ? 0.5 : 0.0)) * cell_w, cy = j * 1.5 * r;
            int wi = ((i % kCols) + kCols) % kCols, wj = ((j % kRows) + kRows) % kRows;
            Rng rng(uint64_t(wj * kCols + wi) + 7);
            double tone = rng.Range(-1, 1);
            Rgb base = Mix(Hex(0x252d40), tone < 0 ? Hex(0x1e2536) : Hex(0x2a3147), std::fabs(tone));
            Path cell = Ngon(cx, cy, 6, r - 3.2, std::numbers::pi / 6);
            d.Add("<path d=\"" + cell.str() + "\" fill=\"" + Css(base) + "\" stroke=\"" + Css(base) +
                  "\" stroke-width=\"3\" stroke-linejoin=\"round\"/>");
            Path inner = Ngon(cx, cy, 6, r - 7.5, std::numbers::pi / 6);
            d.Add("<path d=\"" + inner.str() + "\" fill=\"" + shade +
                  "\" opacity=\"0.07\" stroke=\"#9fb4ff\" "
                  "stroke-opacity=\"0.05\" stroke-width=\"2\" stroke-linejoin=\"round\"/>");
        }
    }
    d.Close();
    d.Close();
    return d;
}

}  // namespace

void AddWorldArt(std::vector<Picture>& out) {
    out.push_back({"BackGroundImg", BackGroundImg()});
}

}  // namespace art
