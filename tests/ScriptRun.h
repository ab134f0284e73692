#pragma once

// Runs scenario lines through the driver, as the end-to-end tests and table tests do.

#include <sstream>
#include <string>
#include <string_view>

#include "design/TForm1.h"
#include "tools/toroid-script/ScriptDriver.h"

namespace toroid::testing {

// A driver with its output captured; lines may be fed one by one or many at once.
class ScriptRun {
public:
    ScriptRun() : m_driver(m_out) { }

    // Runs the lines (separated by '\n') and returns what they printed.
    std::string operator()(std::string_view lines)
    {
        m_out.str({});
        while (!lines.empty()) {
            const std::size_t end = lines.find('\n');
            m_driver.runLine(lines.substr(0, end));
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        }
        return m_out.str();
    }

    TForm1 &form() { return *m_driver.form(); }

private:
    std::ostringstream m_out;
    ScriptDriver m_driver;
};

} // namespace toroid::testing
