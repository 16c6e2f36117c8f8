#pragma once

#include <QByteArray>
#include <QImage>

#include <iosfwd>
#include <optional>
#include <string>

namespace vx30 {

// Exit codes of vx30-render.
constexpr int RenderExitOk = 0;
constexpr int RenderExitFailure = 1; // the work itself failed (file not written)
constexpr int RenderExitUsage = 2;   // the command line is wrong
constexpr int RenderExitLink = 3;    // the port or the controller failed

// What a command does once its options are read: with an error, reports it
// and the usage on err (RenderExitUsage); with help asked, prints the usage
// on out (RenderExitOk). Nothing when the command goes on to its work.
std::optional<int> EndAfterOptions(const char* command, const std::string& error, bool helpAsked,
                                   const char* usage, std::ostream& out, std::ostream& err);

// "vx30-render COMMAND: reason" on err; RenderExitFailure.
int ReportFailure(const char* command, const std::string& reason, std::ostream& err);

// Writes a PNG with ReplaceFile (platform/FileReplace.h): atomically, only
// over a regular file or a new one, through a symbolic link to its file. The
// error text on failure, empty on success.
std::string WritePng(const QImage& image, const std::string& path);

// Writes bytes with ReplaceFile, as WritePng does. The error text on
// failure, empty on success.
std::string WriteBytes(const QByteArray& bytes, const std::string& path);

// WritePng for a command: RenderExitOk, or RenderExitFailure with the reason
// on err.
int WriteCommandPng(const char* command, const QImage& image, const std::string& path,
                    std::ostream& err);

} // namespace vx30
