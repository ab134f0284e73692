#pragma once

// The checks a winder makes before buying wire, estimated from the texts the window shows:
// whether the copper fits the window, which standard enamelled wire to buy for each
// winding and the current density it gives, and how much of the window is left for the
// shuttle once every winding is on. They are estimates on top of the design, not part of
// it, and need no window toolkit.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toroid::sheet {

// A number as the fields show it: digits with at most one decimal comma.
//   "0,23" -> 0.23, "12" -> 12, ",5" -> 0.5, "" -> none, "1,2,3" -> none, "1.5" -> none
std::optional<double> numberOfText(std::string_view text);

// The number with `decimals` places and a decimal comma: (0.4835, 2) -> "0,48".
std::string decimalText(double value, int decimals);

// Nominal diameters of enamelled round wire in micrometres, smallest first: the R40 series
// of preferred numbers from 0,050 to 5,000 mm.
std::span<const int> nominalDiameters();

// The smallest nominal diameter at or above the diameter shown as `text` (mm), in
// micrometres; none above 5,000 mm or for a text that is no positive number.
//   "0,23" -> 236, "0,25" -> 250, "0,2501" -> 265, "0,01" -> 50, "5,1" -> none
std::optional<int> nominalDiameterAtOrAbove(std::string_view text);

// One winding as the window shows it.
struct Winding {
    double turns = 0;
    double section = 0;  // wire cross-section, mm^2
    double diameter = 0; // wire diameter, mm
    double current = 0;  // A
};

struct WindowFill {
    double copper = 0; // the turns times the wire section of every winding, mm^2
    double area = 0;   // window area, mm^2
    double share = 0;  // copper / area
    bool exceedsKm = false;
};

// The copper of all windings as a share of the window of diameter `windowDiameter` (mm).
WindowFill windowFill(std::span<const Winding> windings, double windowDiameter, double Km);

// Radial build of one winding laid on a window of diameter `window` (mm): as many turns in
// a layer as fit round its circumference, each layer 95 % full, each adding 0,7 of the wire
// diameter; a winding with turns takes at least one layer. None when not one turn fits round
// the window.
std::optional<double> windingBuild(double window, double diameter, double turns);

struct ShuttleHole {
    // The window diameter left after every winding, mm; 0 when nothing is left.
    double diameter = 0;
    // Each winding's build, mm, in the order the windings are wound.
    std::vector<double> builds;
    bool nothingLeft = false;
    bool narrow = false;
};

// A shuttle loaded with wire needs about a centimetre to pass.
inline constexpr double kNarrowHole = 10.0; // mm

// The hole left in a window of diameter `windowDiameter` (mm) once the windings are wound
// in order, the first on the bare window and each next one on the hole the earlier leave.
// Windings without turns take no room.
ShuttleHole shuttleHole(std::span<const Winding> windings, double windowDiameter);

// Current density in a round wire of `diameterMicrometres` carrying `current`, A/mm^2.
double currentDensity(double current, int diameterMicrometres);

} // namespace toroid::sheet
