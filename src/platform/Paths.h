#pragma once

#include <string>

namespace vx30 {

// Whether anything (file, folder, link) stands at path (UTF-8).
bool PathExists(const std::string& path);

// Whether a regular file itself stands at path: not a link (to a file or
// not), a folder, a FIFO or a device. The only kind of thing this program
// renames or removes.
bool IsRegularFileItself(const std::string& path);

// Gives the file at from the name to, which the caller has found free.
// POSIX would replace a file that came to be there since; Windows refuses.
// False with errno saying why.
bool MovePath(const std::string& from, const std::string& to);

// Removes the file at path; false with errno saying why.
bool RemoveFile(const std::string& path);

} // namespace vx30
