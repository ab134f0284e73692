#pragma once

namespace toroid {

// The two boxes the form can show: its own message (no icon) and the exception report
// (stop icon).
enum class MessageKind { Message, Report };

} // namespace toroid
