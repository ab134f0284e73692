#include "sheet/WinderChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <charconv>
#include <numbers>

namespace toroid::sheet {

namespace {

// The R40 preferred numbers of one decade, times 100.
constexpr std::array<int, 40> kR40 = {100, 106, 112, 118, 125, 132, 140, 150, 160, 170, 180, 190, 200, 212,
    224, 236, 250, 265, 280, 300, 315, 335, 355, 375, 400, 425, 450, 475, 500, 530, 560, 600, 630, 670, 710,
    750, 800, 850, 900, 950};

constexpr int kSmallest = 50;  // um
constexpr int kLargest = 5000; // um

// The three decades 0,01, 0,1 and 1 mm cut to 0,050 ... 5,000 mm; in micrometres they are
// whole numbers, so the choice of a wire needs no rounding.
constexpr auto kNominals = [] {
    std::array<int, 3 * kR40.size()> all {};
    std::size_t count = 0;
    for (const int scale : {10, 100, 1000}) {
        for (const int value : kR40) {
            const int micrometres = value * scale / 100;
            if (micrometres >= kSmallest && micrometres <= kLargest)
                all[count++] = micrometres;
        }
    }
    return std::pair {all, count};
}();

struct Digits {
    std::string whole;
    std::string fraction;
};

// Splits a field text into its digits before and after the comma.
std::optional<Digits> digitsOf(std::string_view text)
{
    Digits digits;
    bool comma = false;
    for (const char c : text) {
        if (c == ',' && !comma) {
            comma = true;
        } else if (c >= '0' && c <= '9') {
            (comma ? digits.fraction : digits.whole) += c;
        } else {
            return std::nullopt;
        }
    }
    if (digits.whole.empty() && digits.fraction.empty())
        return std::nullopt;
    return digits;
}

} // namespace

std::optional<double> numberOfText(std::string_view text)
{
    const auto digits = digitsOf(text);
    if (!digits)
        return std::nullopt;
    // Read apart from the C locale, which a desktop may set to a decimal comma.
    const std::string plain = (digits->whole.empty() ? "0" : digits->whole) + "." + digits->fraction + "0";
    double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return value;
}

std::string decimalText(double value, int decimals)
{
    std::array<char, 400> buffer {};
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals)
            .ptr;
    std::string text(buffer.data(), end);
    for (char &c : text) {
        if (c == '.')
            c = ',';
    }
    return text;
}

std::span<const int> nominalDiameters() { return {kNominals.first.data(), kNominals.second}; }

std::optional<int> nominalDiameterAtOrAbove(std::string_view text)
{
    const auto digits = digitsOf(text);
    if (!digits)
        return std::nullopt;
    // Whole micrometres from the text, rounded up; exact for any number of digits.
    std::string whole = digits->whole;
    while (whole.size() > 1 && whole.front() == '0')
        whole.erase(0, 1);
    if (whole.size() > 2)
        return std::nullopt; // 100 mm and more
    const std::string fraction = digits->fraction + "000";
    long micrometres = std::stol(whole.empty() ? "0" : whole) * 1000 + std::stol(fraction.substr(0, 3));
    if (fraction.find_first_not_of('0', 3) != std::string::npos)
        ++micrometres;
    if (micrometres == 0)
        return std::nullopt;
    for (const int nominal : nominalDiameters()) {
        if (nominal >= micrometres)
            return nominal;
    }
    return std::nullopt;
}

WindowFill windowFill(std::span<const Winding> windings, double windowDiameter, double Km)
{
    WindowFill fill;
    for (const Winding &winding : windings)
        fill.copper += winding.turns * winding.section;
    fill.area = std::numbers::pi * windowDiameter * windowDiameter / 4.0;
    fill.share = fill.area > 0 ? fill.copper / fill.area : 0;
    fill.exceedsKm = fill.area <= 0 || fill.share > Km;
    return fill;
}

std::optional<double> windingBuild(double window, double diameter, double turns)
{
    if (turns <= 0 || diameter <= 0)
        return 0.0;
    // The circle through the centres of the wires lying on the window's edge, whole mm.
    const double circumference = std::nearbyint((window - diameter) * std::numbers::pi);
    const double turnsPerLayer = std::nearbyint(circumference / diameter);
    if (turnsPerLayer < 1)
        return std::nullopt;
    // A winding with turns takes at least the one layer it starts.
    const double layers = std::max(1.0, std::nearbyint(turns / (turnsPerLayer * 0.95)));
    return diameter * (layers * 0.7);
}

ShuttleHole shuttleHole(std::span<const Winding> windings, double windowDiameter)
{
    ShuttleHole hole;
    double left = windowDiameter;
    for (const Winding &winding : windings) {
        const std::optional<double> build =
            left > 0 ? windingBuild(left, winding.diameter, winding.turns) : std::optional<double>();
        if (!build) {
            hole.nothingLeft = true;
            left = 0;
            break;
        }
        hole.builds.push_back(*build);
        left -= 2 * *build;
    }
    if (left <= 0) {
        hole.nothingLeft = true;
        left = 0;
    }
    hole.diameter = left;
    hole.narrow = hole.nothingLeft || left < kNarrowHole;
    return hole;
}

double currentDensity(double current, int diameterMicrometres)
{
    const double diameter = diameterMicrometres / 1000.0;
    return current / (std::numbers::pi * diameter * diameter / 4.0);
}

} // namespace toroid::sheet
