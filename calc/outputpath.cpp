#include "calc/outputpath.h"

#include <filesystem>
#include <system_error>

namespace kv {

TOutputTarget ResolveOutputTarget(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // status() follows links the way opening the file would (also through
    // /proc/self/fd links to pipes, which have no path of their own).
    const fs::file_status status = fs::status(path, error);
    if (!error && fs::exists(status) && !fs::is_regular_file(status)) return {path, true};
    if (!error && fs::exists(status) && fs::is_symlink(fs::symlink_status(path, error))) {
        const fs::path target = fs::canonical(path, error);
        if (!error) return {target.string(), false};
    }
    return {path, false};
}

}  // namespace kv
