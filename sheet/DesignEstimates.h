#pragma once

// The winder's checks and estimates of one design, worked from the design's exact values:
// the primary current as the form computes it, the turns, the typed secondary currents and
// voltages, the lengths, the metal and the coefficients, never a rounded text read back.

#include <array>
#include <optional>
#include <string>

#include "sheet/CheckSettings.h"
#include "sheet/WinderChecks.h"

namespace toroid {

class TForm1;

namespace sheet {

// A full load that misses the typed voltage by more than this share asks for other turns.
inline constexpr double kVoltageTolerance = 0.03;

struct WindingEstimate {
    bool inUse = false;
    std::string name; // "Первичная", "Вторичная 1", ...
    int turns = 0;
    double current = 0;  // A
    double voltage = 0;  // typed, V
    double required = 0; // diameter the current needs at the design's density, mm
    std::optional<EnamelledWire> wire;
    double overall = 0;       // over the enamel of the settings' grade, mm
    double density = 0;       // in the chosen wire, A/mm^2
    double length = 0;        // the design's wire length, m
    double resistance20 = 0;  // of the chosen wire over that length, Ω
    double resistanceHot = 0; // at the working temperature, Ω
    double copperLoss = 0;    // W, at the working temperature
    SecondaryUnderLoad load;  // secondaries only
};

inline constexpr std::size_t kWindings = 8; // the primary and seven secondaries

struct DesignEstimates {
    CheckSettings settings;
    double D = 0, d = 0, h = 0; // mm
    bool aluminium = false;
    std::array<WindingEstimate, kWindings> windings;
    WindowFill bare;
    WoundFill wound;
    WoundCore core;          // windings in the order of `windings`
    double steelMass = 0;    // kg
    double specificLoss = 0; // W/kg
    double coreLoss = 0;     // W
    double surface = 0;      // cm^2
    Thermal thermal;
    double temperatureLimit = 0; // °C
    double outputPower = 0;      // W, the typed loads
    double inputPower = 0;       // W
    double efficiency = 0;
    double typedEfficiency = 0;
    double fuse = 0; // A
    bool inrushAdvised = false;
    bool coreGiven = false; // the core's dimensions make a ring
};

DesignEstimates estimateDesign(const TForm1 &form, const CheckSettings &settings);

} // namespace sheet
} // namespace toroid
