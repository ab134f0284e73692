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
