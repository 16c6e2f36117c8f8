/*
 * Ends a render command: reports option errors or usage, reports a failure of the work, and writes
 * bytes to a file. WritePng encodes the image in memory and hands the bytes to WriteBytes, which
 * also takes bytes already encoded. WriteCommandPng turns a write error into a failure exit
 * through ReportFailure.
 */
#include "render/RenderOutput.h"

#include "platform/FileReplace.h"

#include <QBuffer>
#include <QByteArray>

#include <ostream>

namespace vx30 {

std::optional<int> EndAfterOptions(const char* command, const std::string& error, bool helpAsked,
                                   const char* usage, std::ostream& out, std::ostream& err) {
    // An error wins over help; nothing comes back only when the command should go on to its work.
    if (!error.empty()) {
        err << "vx30-render " << command << ": " << error << "\n" << usage;
        return RenderExitUsage;
    }
    if (helpAsked) {
        out << usage;
        return RenderExitOk;
    }
    return std::nullopt;
}

// Prefixes the command word, as in "vx30-render meter: cannot write out.png: ...", and always
// returns RenderExitFailure.
int ReportFailure(const char* command, const std::string& reason, std::ostream& err) {
    err << "vx30-render " << command << ": " << reason << "\n";
    return RenderExitFailure;
}

std::string WritePng(const QImage& image, const std::string& path) {
    // Encoded in memory first, so that the file is written by the same
    // atomic, regular-files-only replace as every other file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return "cannot encode the picture for " + path;
    }
    return WriteBytes(bytes, path);
}

std::string WriteBytes(const QByteArray& bytes, const std::string& path) {
    const FileReplaceResult written =
        ReplaceFile(path, bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!written.Ok) {
        return "cannot write " + path + ": " + written.Error;
    }
    return {};
}

int WriteCommandPng(const char* command, const QImage& image, const std::string& path,
                    std::ostream& err) {
    const std::string writeError = WritePng(image, path);
    if (!writeError.empty()) {
        return ReportFailure(command, writeError, err);
    }
    return RenderExitOk;
}

} // namespace vx30
