/*
 * Turns shapes into smooth-edged pixels. Each drawing function describes its picture as a point
 * test in fractional pixels, counted from the picture's top left corner with y growing downwards;
 * CoveragePercent samples that test inside one pixel, Mix blends two colours by the result, and
 * PaintPixels writes the block. Nothing is read back from the device context, so the caller must
 * pass the colour that lies around the picture as background. Text goes on last, because
 * PaintPixels overwrites the whole rectangle.
 */
#include "ui/drawn_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zentu {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kStarGold = RGB(246, 178, 16);

struct Point {
    double x;
    double y;
};

// dx and dy measure how far the point reaches into a corner's square and are 0 along the straight
// sides. In a 100 x 100 box with radius 10, (2, 50) gives 8 and 0 and is inside; (2, 2) gives 8
// and 8, and 128 > 100 puts it outside.
bool InsideRoundedRect(double px, double py, double width, double height, double radius) noexcept {
    if (px < 0 || py < 0 || px > width || py > height) return false;
    const double dx = std::max({radius - px, 0.0, px - (width - radius)});
    const double dy = std::max({radius - py, 0.0, py - (height - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

// Even-odd rule: each edge crossed to the right of the point flips the answer, so an odd count
// means inside. j trails i by one corner, which makes the first edge the closing one; N must be at
// least 1.
template <size_t N>
bool InsidePolygon(const std::array<Point, N>& corners, double px, double py) noexcept {
    bool inside = false;
    for (size_t i = 0, j = N - 1; i < N; j = i++) {
        const Point& a = corners[i];
        const Point& b = corners[j];
        // An edge counts only when its ends lie on different sides of py; that also skips
        // horizontal edges, so the division never sees a zero.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

double DistanceToSegment(double px, double py, Point a, Point b) noexcept {
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    const double length = vx * vx + vy * vy;
    // Position of the nearest point on the way from a to b. length is the squared length, as the
    // projection needs; coinciding ends give t = 0 and the distance to a.
    double t = length > 0 ? ((px - a.x) * vx + (py - a.y) * vy) / length : 0;
    // Beyond the segment the nearer end counts, which gives strokes round ends.
    t = std::clamp(t, 0.0, 1.0);
    const double dx = px - (a.x + t * vx);
    const double dy = py - (a.y + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

// The arrow of the emblem and of the download button, pointing up or down, in a box of size s at (x0, y0).
std::array<Point, 7> Arrow(double x0, double y0, double s, bool down) noexcept {
    const double cx = x0 + s / 2;
    // dx counts from the centre line and fy from tip (0) to tail (1), in parts of s; down mirrors
    // fy, so the tip lands at y0 + s.
    auto at = [&](double dx, double fy) { return Point{cx + dx * s, down ? y0 + (1 - fy) * s : y0 + fy * s}; };
    return {at(0, 0), at(0.36, 0.42), at(0.13, 0.42), at(0.13, 1), at(-0.13, 1), at(-0.13, 0.42), at(-0.36, 0.42)};
}

}  // namespace

void DrawProductEmblem(HDC dc, int left, int top, int size, COLORREF colour, COLORREF background) noexcept {
    const double s = size;
    const double centre = s / 2;
    const double outer = s / 2 - 0.5;
    const double inner = outer - s * 0.1;
    const auto arrow = Arrow(s * 0.28, s * 0.2, s * 0.44, false);
    auto inside = [&](double px, double py) {
        const double dx = px - centre;
        const double dy = py - centre;
        const double r = std::sqrt(dx * dx + dy * dy);
        return (r <= outer && r >= inner) || InsidePolygon(arrow, px, py);
    };
    PaintPixels(dc, RECT{left, top, left + size, top + size},
                [&](int x, int y) { return Mix(background, colour, CoveragePercent(x, y, inside)); });
}

void DrawRateStars(HDC dc, int left, int top, int size, int gap, int count, COLORREF background) noexcept {
    std::array<Point, 10> star{};
    const double centre = size / 2.0;
    const double outer = size / 2.0 - 0.5;
    const double inner = outer * 0.45;
    const double pi = std::acos(-1.0);
    for (size_t i = 0; i < star.size(); ++i) {
        // Starts straight up and steps 36 degrees; even indices are the tips, odd ones the notches
        // between them.
        const double angle = -pi / 2 + static_cast<double>(i) * pi / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        // A little lower than the box's centre: the star's weight sits in its lower half.
        star[i] = Point{centre + radius * std::cos(angle), centre + size * 0.04 + radius * std::sin(angle)};
    }
    // The stars share one polygon, found by the remainder: with size 16 and gap 4, x = 37 leaves
    // 17, which is in a gap. Five stars take 5 * 20 - 4 = 96 pixels, without a gap after the last.
    const int pitch = size + gap;
    PaintPixels(dc, RECT{left, top, left + count * pitch - gap, top + size}, [&](int x, int y) {
        const int xInStar = x % pitch;
        if (xInStar >= size) return background;
        return Mix(background, kStarGold,
                   CoveragePercent(xInStar, y, [&](double px, double py) { return InsidePolygon(star, px, py); }));
    });
}

void DrawLinkGlyph(HDC dc, const RECT& rect, LinkGlyph glyph, COLORREF fill, COLORREF background,
                   HFONT letterFont) noexcept {
    const double w = rect.right - rect.left;
    const double h = rect.bottom - rect.top;
    const double radius = std::min(w, h) * 0.22;
    // The envelope: its outline and the flap, as strokes of one width.
    const double stroke = std::max(1.5, w / 18);
    const double ew = w * 0.58;
    const double eh = h * 0.4;
    const double ex = (w - ew) / 2;
    const double ey = (h - eh) / 2;
    const Point corners[] = {{ex, ey}, {ex + ew, ey}, {ex + ew, ey + eh}, {ex, ey + eh}};
    const Point flapTip{w / 2, ey + eh * 0.58};
    auto onEnvelope = [&](double px, double py) {
        double nearest = DistanceToSegment(px, py, corners[0], flapTip);
        nearest = std::min(nearest, DistanceToSegment(px, py, flapTip, corners[1]));
        for (int i = 0; i < 4; ++i)
            nearest = std::min(nearest, DistanceToSegment(px, py, corners[i], corners[(i + 1) % 4]));
        return nearest <= stroke / 2;
    };
    PaintPixels(dc, rect, [&](int x, int y) {
        // The square is blended over the background first and the envelope over that, so the
        // strokes' edges fade into the fill.
        const COLORREF square =
            Mix(background, fill,
                CoveragePercent(x, y, [&](double px, double py) { return InsideRoundedRect(px, py, w, h, radius); }));
        if (glyph != LinkGlyph::Mail) return square;
        return Mix(square, kWhite, CoveragePercent(x, y, onEnvelope));
    });
    if (glyph == LinkGlyph::Mail) return;
    Text(dc, glyph == LinkGlyph::LetterF ? L"f" : L"t", rect, kWhite, letterFont,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawDownloadButton(HDC dc, const RECT& rect, int picture, const std::wstring& caption, COLORREF accent,
                        COLORREF background, HFONT font) noexcept {
    const COLORREF fill = picture == 1   ? Mix(accent, kWhite, 18)
                          : picture == 2 ? Mix(accent, RGB(0, 0, 0), 22)
                                         : accent;
    const double w = rect.right - rect.left;
    const double h = rect.bottom - rect.top;
    const double radius = h * 0.2;
    const double arrowSize = h * 0.42;
    const double arrowLeft = h * 0.36;
    // Raised a little above the middle, with the tray below: a bar 40 high puts the arrow from 10
    // to 26.8 and the tray line at 30.8.
    const double arrowTop = (h - arrowSize) / 2 - h * 0.04;
    const auto arrow = Arrow(arrowLeft, arrowTop, arrowSize, true);
    const Point trayLeft{arrowLeft - arrowSize * 0.05, arrowTop + arrowSize + h * 0.1};
    const Point trayRight{arrowLeft + arrowSize * 1.05, trayLeft.y};
    const double stroke = std::max(1.5, h / 22);
    auto onGlyph = [&](double px, double py) {
        return InsidePolygon(arrow, px, py) || DistanceToSegment(px, py, trayLeft, trayRight) <= stroke / 2;
    };
    const int pressedShift = picture == 2 ? 1 : 0;  // the glyph and caption sink a pixel while pressed
    PaintPixels(dc, rect, [&](int x, int y) {
        const COLORREF bar =
            Mix(background, fill,
                CoveragePercent(x, y, [&](double px, double py) { return InsideRoundedRect(px, py, w, h, radius); }));
        // Sampling one pixel up and left moves the glyph down and right; the bar itself stays.
        return Mix(bar, kWhite, CoveragePercent(x - pressedShift, y - pressedShift, onGlyph));
    });
    const int textLeft = rect.left + static_cast<int>(arrowLeft + arrowSize + h * 0.3);
    const int textRight = rect.right - static_cast<int>(arrowLeft);
    Text(dc, caption,
         RECT{textLeft + pressedShift, rect.top + pressedShift, textRight + pressedShift, rect.bottom + pressedShift},
         kWhite, font, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

}  // namespace zentu
