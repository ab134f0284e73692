#pragma once

// The checks a winder makes before buying wire and the figures a serious design needs: which
// standard enamelled wire to buy for each winding and the current density it gives, how the
// windings build up layer by layer in the window and whether the shuttle still passes, the
// copper and core losses, the temperature rise, and the secondary voltages under load. They
// are estimates on top of the design, each from the source its comment names, and need no
// window toolkit.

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

// --- Standard enamelled round wire. ---

// One size of enamelled round winding wire, micrometres: the nominal (bare) diameter and the
// largest overall diameter over the enamel that grade 1 and grade 2 allow.
struct EnamelledWire {
    int nominal = 0;
    int grade1 = 0;
    int grade2 = 0;

    double nominalMm() const { return nominal / 1000.0; }
    // The largest overall diameter of grade 1 or 2, mm; grade 1 for any other number.
    double overallMm(int grade) const { return (grade == 2 ? grade2 : grade1) / 1000.0; }
    // Bare cross-section, mm^2.
    double section() const;
};

// The R40 sizes from 0,050 to 5,000 mm with their grade 1 and grade 2 maximum overall
// diameters, smallest first.
std::span<const EnamelledWire> enamelledWires();

// Nominal diameters of enamelled round wire in micrometres, smallest first: the R40 series
// of preferred numbers from 0,050 to 5,000 mm.
std::span<const int> nominalDiameters();

// The smallest nominal diameter at or above the diameter shown as `text` (mm), in
// micrometres; none above 5,000 mm or for a text that is no positive number.
//   "0,23" -> 236, "0,25" -> 250, "0,2501" -> 265, "0,01" -> 50, "5,1" -> none
std::optional<int> nominalDiameterAtOrAbove(std::string_view text);

// The thinnest standard wire whose bare section carries `current` (A) at no more than
// `density` (A/mm^2); none for no current, no density or a current beyond 5,000 mm.
//   (0.17659, 3) -> 0,280 mm (0,0589 mm^2 needed, 0,0616 given), (2, 3) -> 0,950 mm
std::optional<EnamelledWire> wireForCurrent(double current, double density);

// Current density in a round wire of `diameterMicrometres` carrying `current`, A/mm^2.
double currentDensity(double current, int diameterMicrometres);

// --- The window. ---

// One winding as the checks see it.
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

// The bare copper of all windings as a share of the window of diameter `windowDiameter` (mm).
WindowFill windowFill(std::span<const Winding> windings, double windowDiameter, double Km);

// The window a winding takes with its enamel and the interlayer tape: each turn a square of
// its overall diameter, each layer's tape a ring of `tape` (mm) on the window side.
struct WoundFill {
    double taken = 0; // mm^2
    double area = 0;  // window area, mm^2
    double share = 0; // taken / area
};

// --- Winding build. ---

// A winding to wind: its turns on wire of `overall` diameter (mm, over the enamel).
struct WindingToWind {
    int turns = 0;
    double overall = 0;
};

struct WindingBuild {
    int layers = 0;
    std::vector<int> turnsPerLayer; // what each layer holds, first layer first
    double build = 0;               // radial build, mm, tape included
    double holeBefore = 0;          // the hole the winding starts on, mm
    double holeAfter = 0;           // mm
    double tapeArea = 0;            // the tape's rings inside the window, mm^2
    bool fits = true;
    bool wound = false; // false when an earlier winding did not fit, or it has no turns
};

struct WoundCore {
    std::vector<WindingBuild> windings; // in the order given
    double hole = 0;                    // the hole left for the shuttle, mm
    double outside = 0;                 // outside diameter over the windings, mm
    double height = 0;                  // height over the windings, mm
    std::optional<std::size_t> firstMisfit;
};

// Winds the windings in order on a core of outside diameter `D`, window `d` and height `h`
// (mm), each layer by layer on the hole the earlier ones leave. A layer holds as many turns
// as fit round the circle through the centres of its wires, π (hole − overall) / overall,
// whole turns; a winding takes as many layers as its turns need; every layer adds its
// overall diameter and `tape` (mm, the tape over it) to the radial build, inside the window,
// over the outside and over both faces. Before each layer the hole must still pass a shuttle
// of `shuttle` mm and hold a turn: the first winding that finds it otherwise does not fit, and
// it and the windings after it are not wound.
WoundCore windCore(
    double D, double d, double h, std::span<const WindingToWind> windings, double tape, double shuttle);

// What the windings take of the window of diameter `windowDiameter` (mm): every turn given,
// with the tape of the layers that `core` has wound.
WoundFill woundFill(std::span<const WindingToWind> windings, const WoundCore &core, double windowDiameter);

// --- Losses and temperature. ---

// Resistance temperature coefficients at 20 °C, per kelvin (IEC 60028 for annealed copper,
// 0,393 %/K; IEC 60889 for hard-drawn aluminium, 0,403 %/K).
inline constexpr double kCopperAlpha = 0.00393;
inline constexpr double kAluminiumAlpha = 0.00403;

// Grain-oriented steel: the largest specific total loss at 50 Hz the grade allows at 1,5 T
// and 1,7 T, W/kg (EN 10107 / IEC 60404-8-7, conventional grades; the name carries the loss
// at 1,5 T in hundredths of W/kg and the thickness in hundredths of mm).
struct SteelGrade {
    const char *name;
    double thickness; // mm
    double loss15;    // W/kg at 1,5 T, 50 Hz
    double loss17;    // W/kg at 1,7 T, 50 Hz
};
std::span<const SteelGrade> steelGrades();
// The grade of that name, or the first of the table.
const SteelGrade &steelGrade(std::string_view name);

// Steel density of grain-oriented silicon steel, g/cm^3 (EN 10107).
inline constexpr double kSteelDensity = 7.65;

// Mass of the steel in a toroidal core of outside `D`, window `d`, height `h` (mm) with the
// steel fill factor `Kc`, kg.
double coreSteelMass(double D, double d, double h, double Kc);

// Specific core loss at induction `B` (T) and `frequency` (Hz), W/kg: the grade's two points
// give the exponent of B, p = p1,5 (B / 1,5)^β with β = ln(p1,7 / p1,5) / ln(1,7 / 1,5), and
// the frequency enters as (f / 50)^1,3, the usual exponent of grain-oriented steel near mains
// frequencies (hysteresis ∝ f, eddy currents ∝ f²; Steinmetz's law with both terms lumped).
double specificCoreLoss(const SteelGrade &grade, double B, double frequency);

// Surface of a wound toroid, cm^2: both faces, the outside and the inside of the hole.
double woundSurface(double outside, double hole, double height);

// Temperature rise of a transformer from its surface loss density, °C (McLyman, "Transformer
// and Inductor Design Handbook", ΔT = 450 ψ^0,826 with ψ in W/cm²; natural convection in
// free air).
double mcLymanRise(double watts, double surfaceCm2);

// A winding's current and its resistance at 20 °C, Ω.
struct WindingLoad {
    double current = 0;
    double resistance20 = 0;
};

struct Thermal {
    double rise = 0;        // K
    double temperature = 0; // of the windings, °C
    double copperLoss = 0;  // W, at that temperature
    bool settled = true;    // false when the losses run away with the temperature
};

// The temperature where the copper losses I²R of every winding at that temperature, with
// `coreLoss` (W), raise a surface of `surfaceCm2` by McLyman's rule above `ambient` (°C):
// resistance R20 (1 + α (T − 20)), iterated from the ambient until it settles.
Thermal thermalRise(
    std::span<const WindingLoad> windings, double alpha, double coreLoss, double surfaceCm2, double ambient);

// Insulation classes (IEC 60085) with the winding temperature by resistance that a safety
// transformer may reach in normal use (IEC 61558-1), °C.
struct InsulationClass {
    const char *name;
    double limit;
};
std::span<const InsulationClass> insulationClasses();
const InsulationClass &insulationClass(std::string_view name);

// --- Secondaries under load. ---

struct SecondaryUnderLoad {
    double noLoad = 0;                // V
    double fullLoad = 0;              // V
    double regulation = 0;            // (no load − full load) / full load
    std::optional<int> turnsForTyped; // when the full load misses the typed voltage
};

// A secondary of `turns` on a primary of `primaryTurns` at `primaryVoltage`: no load
// U1 N2 / N1; at full load the primary's current `primaryCurrent` drops I1 R1 in its
// resistance `primaryResistance`, and the secondary's own current drops I2 R2 in `resistance`:
// U2 = (U1 − I1 R1) N2 / N1 − I2 R2. With one secondary and I1 = I2 N2 / N1 that is the drop
// in R2 + R1 (N2 / N1)². When the full load is off the typed voltage by more than
// `tolerance`, the turns that would meet it: N2 U / U2, the nearest whole turn (both the
// voltage and the winding's own resistance grow with the turns).
SecondaryUnderLoad secondaryUnderLoad(double primaryVoltage, double primaryTurns, double primaryCurrent,
    double primaryResistance, double turns, double current, double resistance, double typed,
    double tolerance);

// --- The start. ---

// The slow-blow (T) primary fuse: the smallest rating of the IEC 60127 series at or above
// 1,5 times the rated primary current, so that the toroid's start and the load's
// tolerance do not blow it; A, 0 above the series' 25 A.
double primaryFuseRating(double primaryCurrent);

// A toroid's inrush reaches many times its rated current; from this rated power up an inrush
// limiter (NTC thermistor or a soft-start relay) is advised, W.
inline constexpr double kInrushAdvisedFrom = 300;

} // namespace toroid::sheet
