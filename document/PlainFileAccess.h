#pragma once

// Design files on the disk with the standard library alone, for the builds that have no Qt:
// the driver run by node (whose files are the host's own) and the drivers for other
// processors. The same checks and words as the desktop program's file access, as far as the
// standard library reaches: only a regular file is read, though a file that turns into a pipe
// between the check and the read is not caught; a file is replaced by a new one written beside
// it, every write, the flush and the rename checked, or left as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/DesignText.h"

namespace toroid {

struct PlainFileReading {
    std::optional<std::string> bytes;
    // Why the file was not read, in the words a message shows after the file's name.
    std::string problem;
};

// The bytes of the regular file at `path`, at most `maxSize` of them; a folder, a pipe, a
// device or a socket is refused before it is opened.
PlainFileReading readRegularFileAt(const std::string &path, long long maxSize);

// Why `path` cannot take a new file, empty when it can: it is an existing regular file or a
// new name in a folder open for writing.
std::string outputProblemAt(const std::string &path);

// Replaces the file at `path` by `bytes` whole or leaves it as it was; returns the problem,
// empty on success.
std::string replaceFileAt(const std::string &path, std::string_view bytes);

// The last part of a path, as a message names the file: "designs/small.toroid" gives
// "small.toroid".
std::string fileNameOf(std::string_view path);

struct PlainDesignOpening {
    bool opened = false;
    // The whole message for a refused file, naming it.
    std::string failure;
    std::vector<FormReport> reports;
    std::optional<CheckTexts> checks;
};

// Open and Save As of the design file at `path`, as the desktop program's menu does them.
PlainDesignOpening openDesignFileAt(const std::string &path, TForm1 &form);
// The whole message for a failed save, empty on success.
std::string saveDesignFileAt(const std::string &path, const Design &design);

} // namespace toroid
