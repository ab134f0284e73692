#pragma once

#include <string>

namespace toroid::testing {

// The message of the error an action raises, or "(nothing raised)".
template <class Error, class Action> std::string raised(Action action)
{
    try {
        action();
    } catch (const Error &error) {
        return error.what();
    }
    return "(nothing raised)";
}

} // namespace toroid::testing
