#include "document/PlainFileAccess.h"

#include <cerrno>
#include <cstdio>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "document/JsonReader.h"
#include "document/MessageText.h"

namespace toroid {

namespace {

// What a node that is not a regular file is, in the words a message uses.
std::string nodeKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "это папка, а не файл";
    if (S_ISFIFO(mode))
        return "это канал, а не обычный файл";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "это устройство, а не обычный файл";
    if (S_ISSOCK(mode))
        return "это сокет, а не обычный файл";
    return "это не обычный файл";
}

// The folder a path names its file in, as the person wrote it: "a/b" gives "a", "b" gives ".".
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    const std::size_t end = path.find_last_not_of('/', slash);
    return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

std::string shown(std::string_view text) { return utf8Of(shownInMessage(utf16Of(text))); }

// The reason errno gives, or `otherwise` when the call left none.
std::string failureReason(int error, const char *otherwise)
{
    return error != 0 ? reasonOf(error) : otherwise;
}

} // namespace

PlainFileReading readRegularFileAt(const std::string &path, long long maxSize)
{
    struct stat node { };
    if (path.empty() || ::stat(path.c_str(), &node) != 0)
        return {std::nullopt, reasonOf(path.empty() ? ENOENT : errno)};
    if (!S_ISREG(node.st_mode))
        return {std::nullopt, nodeKind(node.st_mode)};
    if (node.st_size > maxSize)
        return {std::nullopt, "файл слишком велик для расчета"};
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {std::nullopt, failureReason(errno, "файл не открывается")};
    // A file that grows while it is read is cut one byte past the limit, and refused.
    std::string bytes(static_cast<std::size_t>(maxSize) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return {std::nullopt, "файл не читается: " + failureReason(errno, "ошибка чтения")};
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > static_cast<std::size_t>(maxSize))
        return {std::nullopt, "файл слишком велик для расчета"};
    return {bytes, std::string()};
}

std::string outputProblemAt(const std::string &path)
{
    if (path.empty())
        return "не задано имя файла";
    struct stat node { };
    if (::stat(path.c_str(), &node) == 0)
        return S_ISREG(node.st_mode) ? std::string() : nodeKind(node.st_mode);
    if (errno != ENOENT)
        return reasonOf(errno);
    // A new name: its folder must exist and be open for writing.
    const std::string folder = folderOf(path);
    struct stat parent { };
    if (::stat(folder.c_str(), &parent) != 0)
        return "нет папки «" + shown(folder) + "»";
    if (!S_ISDIR(parent.st_mode))
        return "«" + shown(folder) + "» не папка";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "в папку «" + shown(folder) + "» нельзя записывать: " + reasonOf(errno);
    return std::string();
}

std::string replaceFileAt(const std::string &path, std::string_view bytes)
{
    if (std::string problem = outputProblemAt(path); !problem.empty())
        return problem;
    // The new text goes to a name of its own beside the file, and takes the file's name only
    // once it is whole on the disk.
    std::string temporary;
    struct stat node { };
    for (int attempt = 0;; ++attempt) {
        temporary = path + ".saving-" + std::to_string(attempt);
        if (::stat(temporary.c_str(), &node) != 0)
            break;
    }
    const bool existed = ::stat(path.c_str(), &node) == 0;
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
        return "файл не создается: " + failureReason(errno, "файл не открывается");
    auto fail = [&](const std::string &reason) {
        out.close();
        std::remove(temporary.c_str());
        return "файл не записан: " + reason;
    };
    errno = 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        return fail(failureReason(errno, "ошибка записи"));
    errno = 0;
    out.flush();
    if (!out)
        return fail(failureReason(errno, "ошибка записи"));
    errno = 0;
    out.close();
    if (out.fail())
        return fail(failureReason(errno, "ошибка записи"));
    if (existed)
        ::chmod(temporary.c_str(), node.st_mode & 07777);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        return "файл не записан: " + failureReason(error, "новый файл не удалось поставить на место старого");
    }
    return std::string();
}

std::string fileNameOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

PlainDesignOpening openDesignFileAt(const std::string &path, TForm1 &form)
{
    const PlainFileReading file = readRegularFileAt(path, kDesignFileMaxSize);
    if (!file.bytes)
        return {false, openFailureMessage(fileNameOf(path), file.problem), {}, {}};
    const DesignTextReading reading = readDesignText(*file.bytes, form);
    if (!reading.design)
        return {false, openFailureMessage(fileNameOf(path), reading.problem), {}, {}};
    return {true, std::string(), openDesign(form, *reading.design), reading.design->checks};
}

std::string saveDesignFileAt(const std::string &path, const Design &design)
{
    const std::string problem = replaceFileAt(path, designText(design));
    return problem.empty() ? problem : saveFailureMessage(fileNameOf(path), problem);
}

} // namespace toroid
