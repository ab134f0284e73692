#include "model/Numeric.h"

#include <cmath>

namespace toroid {

void Extended::raiseNotFinite(long double result)
{
    // With finite operands an infinite result can only be an overflow; a NaN is an
    // invalid operation (an operand that was already infinite or NaN).
    if (std::isnan(result))
        raiseInvalidOp();
    raiseOverflow();
}

void Extended::raiseZeroDivisor(long double dividend)
{
    if (dividend == 0.0L || std::isnan(dividend))
        raiseInvalidOp();
    raiseDivByZero();
}

Extended sqrt(Extended x)
{
    // sqrt(-0) is -0 and no fault.
    if (x.value() < 0.0L || std::isnan(x.value()))
        raiseInvalidOp();
    return Extended(std::sqrt(x.value()));
}

float toSingle(Extended x)
{
    if (std::isnan(x.value()))
        raiseInvalidOp();
    // One rounding straight from extended; going through double would round twice.
    const float single = static_cast<float>(x.value());
    if (std::isinf(single))
        raiseOverflow();
    return single;
}

Real48::Real48(Extended x)
{
    const long double v = x.value();
    if (std::isnan(v))
        raiseInvalidOp();
    if (std::isinf(v))
        raiseOverflow();
    if (v == 0.0L)
        return;

    int exponent = 0;
    // |v| = fraction * 2^exponent, fraction in [0.5, 1).
    const long double fraction = std::frexp(std::fabs(v), &exponent);
    // The rounded magnitude lies in [2^(exponent-1), 2^exponent].
    if (exponent > 128)
        raiseOverflow();
    if (exponent < -128)
        return;

    const long double scaled = std::ldexp(fraction, 40); // [2^39, 2^40), exact
    long double kept = std::floor(scaled);
    if (scaled - kept >= 0.5L)
        kept += 1.0L; // may become 2^40: the carry moves into the next binade
    const long double magnitude = std::ldexp(kept, exponent - 40);

    if (magnitude >= 0x1p127L)
        raiseOverflow();
    if (magnitude < 0x1p-128L)
        return;
    m_value = v < 0.0L ? -magnitude : magnitude;
}

} // namespace toroid
