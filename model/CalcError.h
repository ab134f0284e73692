#pragma once

// The only failures the calculations raise. Each carries its message without the full
// stop; the exception report of the event dispatch appends it.

#include <stdexcept>
#include <string>

namespace toroid {

class CalcError : public std::runtime_error {
public:
    explicit CalcError(const std::string &message) : std::runtime_error(message), m_message(message) { }
    // The whole message: what() would stop at a NUL character of a quoted field text.
    const std::string &message() const { return m_message; }

private:
    std::string m_message;
};

// A text that does not read as a number.
class ConvertError : public CalcError {
public:
    using CalcError::CalcError;
};

// A floating-point fault: division by zero, invalid operation, overflow.
class MathError : public CalcError {
public:
    using CalcError::CalcError;
};

inline constexpr const char *kDivByZeroMessage = "Floating point division by zero";
inline constexpr const char *kInvalidOpMessage = "Invalid floating point operation";
inline constexpr const char *kOverflowMessage = "Floating point overflow";

[[noreturn]] inline void raiseDivByZero() { throw MathError(kDivByZeroMessage); }
[[noreturn]] inline void raiseInvalidOp() { throw MathError(kInvalidOpMessage); }
[[noreturn]] inline void raiseOverflow() { throw MathError(kOverflowMessage); }

} // namespace toroid
