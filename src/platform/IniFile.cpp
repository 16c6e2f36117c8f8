#include "platform/IniFile.h"

#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/IniText.h"

#include <optional>

namespace vx30 {

namespace {

IniReadStatus StatusOf(const FileReadResult& read) {
    switch (read.Status) {
    case FileReadStatus::Ok:
        return IniReadStatus::Ok;
    case FileReadStatus::Missing:
        return IniReadStatus::Missing;
    case FileReadStatus::Failed:
        break;
    }
    return IniReadStatus::Failed;
}

} // namespace

IniReadStatus IniFile::ReadContent(std::string& content) const {
    std::string reason;
    return ReadContent(content, reason);
}

IniReadStatus IniFile::ReadContent(std::string& content, std::string& reason) const {
    const FileReadResult read = ReadWholeFile(path_, TextFileSizeCap, content);
    reason = read.Error;
    return StatusOf(read);
}

std::string IniFile::ReadContentOrEmpty() const {
    std::string content;
    ReadContent(content); // anything but Ok leaves it empty
    return content;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return IniLookup(ReadContentOrEmpty(), section, key, defaultValue);
}

IniWriteResult IniFile::WriteString(std::string_view section, std::string_view key,
                                    std::string_view value) const {
    IniWriteResult result;
    std::string content;
    std::string reason;
    const IniReadStatus status = ReadContent(content, reason);
    if (status == IniReadStatus::Failed) {
        result.Error = "cannot read " + path_ + ": " + reason;
        return result;
    }
    const std::optional<std::string> updated = IniReplace(content, section, key, value);
    if (!updated) {
        result.Error = "cannot write that section, key or value (line break, NUL or \"=\")";
        return result;
    }
    if (status == IniReadStatus::Ok && *updated == content) {
        result.Ok = true;
        return result;
    }
    const FileReplaceResult replaced = ReplaceFile(path_, updated->data(), updated->size());
    if (!replaced.Ok) {
        result.Error = "cannot write " + path_ + ": " + replaced.Error;
        return result;
    }
    result.Ok = true;
    return result;
}

} // namespace vx30
