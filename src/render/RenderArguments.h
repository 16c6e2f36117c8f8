#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vx30 {

// Exit codes of vx30-render.
constexpr int RenderExitOk = 0;
constexpr int RenderExitFailure = 1; // the work itself failed (file not written)
constexpr int RenderExitUsage = 2;   // the command line is wrong

// Walks "--name value", "--name=value" and "-o value" arguments. Each
// command asks for the options it knows; anything else is an error.
class RenderArgumentReader {
public:
    explicit RenderArgumentReader(const std::vector<std::string>& arguments);
    // Next option: its name (with dashes) and value. False at the end or on
    // an error (see Error()).
    bool Next(std::string& name, std::string& value);
    bool HelpAsked() const { return helpAsked_; }
    const std::string& Error() const { return error_; }

private:
    const std::vector<std::string>& arguments_;
    size_t index_ = 0;
    bool helpAsked_ = false;
    std::string error_;
};

// Number parsers for option values; each gives nothing on text that is not
// entirely a number in the range.
std::optional<long> ParseWholeNumber(const std::string& text, long min, long max);
std::optional<float> ParseFiniteFloat(const std::string& text);
// "A<sep>B" with both parts whole numbers in the range.
std::optional<std::pair<long, long>> ParseNumberPair(const std::string& text, char separator,
                                                     long min, long max);
// "R,G,B", each 0..255.
std::optional<QRgb> ParseColour(const std::string& text);

// Writes a PNG with ReplaceFile (platform/FileReplace.h): atomically, only
// over a regular file or a new one, through a symbolic link to its file. The
// error text on failure, empty on success.
std::string WritePng(const QImage& image, const std::string& path);

// What a command does once its options are read: with an error, reports it
// and the usage on err (RenderExitUsage); with help asked, prints the usage
// on out (RenderExitOk). Nothing when the command goes on to its work.
std::optional<int> EndAfterOptions(const char* command, const std::string& error, bool helpAsked,
                                   const char* usage, std::ostream& out, std::ostream& err);

// WritePng for a command: RenderExitOk, or RenderExitFailure with the reason
// on err.
int WriteCommandPng(const char* command, const QImage& image, const std::string& path,
                    std::ostream& err);

} // namespace vx30
