// Random bytes, and real field pictures mutated (the corpus holds small PNG, JPEG and WebP
// fields, turned and inverted ones among them, and the files that broke decoders before: Huffman
// tables past 256 codes, with a byte before the JPEG's start, a header of 100000 x 100000
// pixels), decoded and read. Reading either gives a field or an error with a message; a field
// has 2 to 9 columns and rows, grid lines that rise from border to border, one reading per
// interior side, walls that are exactly the sides decided as walls in run order, a target
// inside or none, and every doubt with a place and a reason.
#include "fuzz_support.h"
#include "robot_image_decode.h"

#include <algorithm>
#include <cmath>

using namespace robot::fieldimage;
using robot::fuzz::Check;

namespace {

bool Rising(const std::vector<double>& lines, int n) {
    return static_cast<int>(lines.size()) == n + 1 && std::is_sorted(lines.begin(), lines.end()) &&
           std::adjacent_find(lines.begin(), lines.end()) == lines.end();
}

bool InsideCell(const std::string& cell, int W, int H) {
    return cell.size() == 2 && cell[0] >= 'a' && cell[0] < 'a' + W && cell[1] >= '1' &&
           cell[1] < '1' + H;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TFieldReading r = ReadFieldImage(bytes);
    if (!r.Found) {
        Check(!r.Error.empty(), "no field and no message");
        return 0;
    }
    const int W = r.W, H = r.H;
    Check(W >= 2 && W <= 9 && H >= 2 && H <= 9, "size outside 2..9");
    Check(!r.Fields.empty() && r.Field >= 0 && r.Field < static_cast<int>(r.Fields.size()),
          "the field read is none of the fields found");
    for (const TPoint& c : r.Corners)
        Check(std::isfinite(c.X) && std::isfinite(c.Y), "a frame corner is no number");
    Check(Rising(r.ColumnLines, W) && Rising(r.RowLines, H), "grid lines out of order");
    Check(static_cast<int>(r.Sides.size()) == W * (H - 1) + H * (W - 1), "a side missing");
    std::vector<std::string> walls;
    for (const TSideReading& s : r.Sides) {
        Check(s.Wall.size() == 4 && InsideCell(s.Wall.substr(0, 2), W, H) &&
                  InsideCell(s.Wall.substr(2, 2), W, H),
              "a side names a cell outside the field");
        if (s.IsWall)
            walls.push_back(s.Wall);
    }
    Check(walls == r.Walls, "the walls are not the sides read as walls");
    Check(r.Target.empty() || InsideCell(r.Target, W, H), "target outside the field");
    for (const TDoubt& d : r.Doubts)
        Check(!d.Where.empty() && !d.Why.empty(), "a doubt without place or reason");
    return 0;
}
