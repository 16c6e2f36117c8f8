#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vx30 {

enum class IniReadStatus {
    Ok,
    Missing, // no such file: every key reads as its default
    Failed,  // something is there but cannot be read: not a regular file (a folder, a
             // FIFO, a device), no permission, an I/O error, or larger than TextFileSizeCap
};

struct IniWriteResult {
    bool Ok = false;
    std::string Error; // what went wrong, for a person; empty when Ok
};

// A settings or language file (UTF-8 text) read and written by the
// profile-file rules of IniText.h. Every read consults the file as it is now;
// nothing is cached between calls.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // The whole file into content (empty unless Ok). Only a regular file of
    // at most TextFileSizeCap (FileRead.h) is read.
    IniReadStatus ReadContent(std::string& content) const;
    // The same, with why it failed ("Permission denied", "not a regular
    // file (a FIFO)", "larger than 4 MiB") in reason.
    IniReadStatus ReadContent(std::string& content, std::string& reason) const;

    // The whole file, or empty text when it is missing or unreadable: for
    // readers whose every key has a default.
    std::string ReadContentOrEmpty() const;

    // The value of key in section, or defaultValue when the file, the
    // section or the key is missing (or the file cannot be read).
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // Sets key of section to value and replaces the file whole with
    // ReplaceFile (FileReplace.h): atomically, only a regular file, through
    // a symbolic link to its file. Refused when the file exists but cannot
    // be read (its other contents would be lost) and when IniCanWrite
    // refuses the texts.
    IniWriteResult WriteString(std::string_view section, std::string_view key,
                               std::string_view value) const;

private:
    std::string path_;
};

} // namespace vx30
