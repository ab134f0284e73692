#pragma once

// The numbers the calculations carry from one handler to the next. Everything else lives
// in the texts of the fields. Every store keeps the variable's type: a single rounds, an
// integer wraps.

#include <cstdint>
#include <string>

namespace toroid {

struct CalcState {
    std::string NumText;             // scratch text of a number being formatted
    std::int32_t GabPower = 0;       // overall power of the core, W
    std::int32_t ReqArea = 0;        // least Sc x So the load requires, cm^4
    std::int32_t ScSo = 0;           // Sc x So, cm^4
    std::int32_t CulcPower = 0;      // load power divided by the efficiency, W
    std::int32_t m1 = 0;             // primary wire mass, g
    std::int32_t dl1 = 0;            // primary wire length, m
    std::int32_t TurnsPerLayer1 = 0; // primary turns in one layer
    std::int32_t w1Turns = 0;        // primary turns as read from edw1
    std::int32_t Layers1 = 0;        // layers of the primary winding
    std::int32_t TurnLen = 0;        // one turn round the bare core section, mm
    std::int32_t CommaPos = 0;       // scratch: 1-based position of the separator, 0 for none
    std::int32_t F = 0;              // mains frequency, Hz
    float Sc = 0;                    // core cross-section, cm^2
    float So = 0;                    // window area, cm^2
    float w1 = 0;                    // computed primary turns
    float Factor = 0;                // scratch product of design coefficients
    float U1 = 0;                    // primary voltage, V
    float I1 = 0;                    // primary current, A
    float pJ1 = 0;                   // current density, primary, A/mm^2
    float pJ2 = 0;                   // current density, secondaries, A/mm^2
    float Km = 0;                    // window fill factor
    float S1 = 0;                    // primary wire cross-section, mm^2
    float dd1 = 0;                   // primary wire diameter, mm
    float B = 0;                     // induction, T
    float KPD = 0;                   // efficiency
    float Kc = 0;                    // steel fill factor
    float Build1 = 0;                // radial build of the primary winding, mm
    float Rho = 0;                   // resistivity of the winding metal, Ohm mm^2/m
    float Density = 0;               // density of the winding metal, g/cm^3
};

} // namespace toroid
