#include "sheet/DesignEstimates.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "design/TForm1.h"

namespace toroid::sheet {

namespace {

double numberOr(const Edit &field, double fallback) { return numberOfText(field.text()).value_or(fallback); }

// Turns as the fields show them: whole numbers, which a text holds exactly.
int turnsOf(const Edit &field) { return static_cast<int>(std::lround(numberOr(field, 0))); }

void chooseWire(WindingEstimate &winding, double density, const CheckSettings &settings)
{
    if (winding.current > 0 && density > 0)
        winding.required = std::sqrt(4.0 / std::numbers::pi * winding.current / density);
    winding.wire = wireForCurrent(winding.current, density);
    if (!winding.wire)
        return;
    winding.overall = winding.wire->overallMm(settings.enamelGrade);
    winding.density = winding.current / winding.wire->section();
}

} // namespace

DesignEstimates estimateDesign(const TForm1 &form, const CheckSettings &settings)
{
    const CalcState &state = form.state();
    DesignEstimates estimates;
    estimates.settings = settings;
    estimates.D = numberOr(form.edD1, 0);
    estimates.d = numberOr(form.edD2, 0);
    estimates.h = numberOr(form.edH, 0);
    estimates.coreGiven = estimates.D > 0 && estimates.d > 0 && estimates.h > 0 && estimates.d < estimates.D;
    estimates.aluminium = form.rbAluminium.checked();
    const double rho = state.Rho; // Ω mm^2 / m, the design's metal

    // The primary carries the current the form computes, CulcPower / U1 x 1,05, as it keeps it.
    WindingEstimate &primary = estimates.windings[0];
    primary.name = "Первичная";
    primary.turns = turnsOf(form.edw1);
    primary.current = state.I1;
    primary.voltage = numberOr(form.edU1, 0);
    primary.length = numberOr(form.Eddl1, 0);
    primary.inUse = primary.turns > 0 || primary.current > 0;
    chooseWire(primary, state.pJ1, settings);
    for (std::size_t row = 0; row < 7; ++row) {
        WindingEstimate &secondary = estimates.windings[row + 1];
        secondary.name = "Вторичная " + std::to_string(row + 1);
        secondary.turns = turnsOf(form.edw2[row]);
        secondary.current = numberOr(form.edI2[row], 0);
        secondary.voltage = numberOr(form.edU2[row], 0);
        secondary.length = numberOr(form.eddl2[row], 0);
        secondary.inUse = secondary.current > 0 || secondary.voltage > 0;
        chooseWire(secondary, state.pJ2, settings);
    }

    std::vector<Winding> bare;
    std::vector<WindingToWind> toWind;
    for (WindingEstimate &winding : estimates.windings) {
        const double section = winding.wire ? winding.wire->section() : 0;
        if (winding.wire && winding.length > 0)
            winding.resistance20 = winding.length * rho / section;
        // The bare copper that is wound: the chosen wire's section, not the computed one.
        const int turns = winding.wire && winding.inUse ? winding.turns : 0;
        bare.push_back(
            {double(turns), section, winding.wire ? winding.wire->nominalMm() : 0, winding.current});
        toWind.push_back({turns, winding.overall});
    }
    estimates.bare = windowFill(bare, estimates.d, state.Km);
    estimates.core = windCore(estimates.D, estimates.d, estimates.h, toWind, settings.tape, settings.shuttle);
    estimates.wound = woundFill(toWind, estimates.core, estimates.d);

    // Losses, temperature and the voltages under load.
    if (estimates.coreGiven) {
        estimates.steelMass = coreSteelMass(estimates.D, estimates.d, estimates.h, state.Kc);
        estimates.specificLoss = specificCoreLoss(steelGrade(settings.steel), state.B, state.F);
        estimates.coreLoss = estimates.steelMass * estimates.specificLoss;
        estimates.surface =
            woundSurface(estimates.core.outside, std::max(0.0, estimates.core.hole), estimates.core.height);
    }
    std::vector<WindingLoad> loads;
    for (const WindingEstimate &winding : estimates.windings)
        loads.push_back({winding.current, winding.resistance20});
    const double alpha = estimates.aluminium ? kAluminiumAlpha : kCopperAlpha;
    estimates.thermal = thermalRise(loads, alpha, estimates.coreLoss, estimates.surface, settings.ambient);
    estimates.temperatureLimit = insulationClass(settings.insulation).limit;
    const double warming = 1 + alpha * (estimates.thermal.temperature - 20);
    for (WindingEstimate &winding : estimates.windings) {
        winding.resistanceHot = winding.resistance20 * warming;
        winding.copperLoss = winding.current * winding.current * winding.resistanceHot;
    }
    for (std::size_t row = 1; row < kWindings; ++row) {
        WindingEstimate &secondary = estimates.windings[row];
        if (!secondary.inUse)
            continue;
        secondary.load = secondaryUnderLoad(primary.voltage, primary.turns, primary.current,
            primary.resistanceHot, secondary.turns, secondary.current, secondary.resistanceHot,
            secondary.voltage, kVoltageTolerance);
        estimates.outputPower += secondary.voltage * secondary.current;
    }
    estimates.inputPower = estimates.outputPower + estimates.thermal.copperLoss + estimates.coreLoss;
    estimates.efficiency = estimates.inputPower > 0 ? estimates.outputPower / estimates.inputPower : 0;
    estimates.typedEfficiency = state.KPD;
    estimates.fuse = primaryFuseRating(primary.current);
    estimates.inrushAdvised = state.CulcPower >= kInrushAdvisedFrom;
    return estimates;
}

} // namespace toroid::sheet
