/*
 * Reads a render command's arguments as option name and value pairs, parses option values, and
 * ends a command either by printing its usage or error or by writing its PNG. A command calls Next
 * until it returns false, then passes Error() and HelpAsked() to EndAfterOptions. Only when that
 * gives nothing does the command do its work and finish with WriteCommandPng.
 */
#include "render/RenderArguments.h"

#include "platform/FileReplace.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <charconv>
#include <cmath>

namespace vx30 {

RenderArgumentReader::RenderArgumentReader(const std::vector<std::string>& arguments)
    : arguments_(arguments) {}

bool RenderArgumentReader::Next(std::string& name, std::string& value) {
    if (!error_.empty() || index_ >= arguments_.size()) {
        return false;
    }
    // The reader knows no option names: any "--name" is taken here, and the calling command must
    // refuse names it does not know.
    const std::string& argument = arguments_[index_++];
    // Help stops the walk with no error set, so later arguments stay unread.
    if (argument == "-h" || argument == "--help") {
        helpAsked_ = true;
        return false;
    }
    // "--kind=x" gives name "--kind" and value "x", and "--kind=" gives an empty value; a bare
    // "--" has size 2 and counts as an unexpected argument.
    if (argument.rfind("--", 0) == 0 && argument.size() > 2) {
        const size_t equals = argument.find('=');
        if (equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            return true;
        }
    } else if (argument != "-o") {
        error_ = "unexpected argument '" + argument + "'";
        return false;
    }
    // Reached by "--name" without '=' and by "-o": the next argument becomes the value, even if it
    // starts with a dash.
    if (index_ >= arguments_.size()) {
        error_ = "option " + argument + " needs a value";
        return false;
    }
    name = argument;
    value = arguments_[index_++];
    return true;
}

std::optional<long> ParseWholeNumber(const std::string& text, long min, long max) {
    long number = 0;
    const char* end = text.data() + text.size();
    // from_chars reads base ten with no plus sign or spaces. An overflow sets error, and "12x"
    // leaves stop short of end, so both give nothing.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number < min || number > max) {
        return std::nullopt;
    }
    return number;
}

std::optional<float> ParseFiniteFloat(const std::string& text) {
    float number = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars reads "inf" and "nan" as numbers, so isfinite is what refuses them.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::pair<long, long>> ParseNumberPair(const std::string& text, char separator,
                                                     long min, long max) {
    // The first part may itself start with a minus, so split at the first
    // separator after the first character.
    const size_t at = text.find(separator, 1);
    // Empty text also ends here. Example: "-3x4" with separator 'x' splits at 2 into -3 and 4.
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const auto first = ParseWholeNumber(text.substr(0, at), min, max);
    const auto second = ParseWholeNumber(text.substr(at + 1), min, max);
    if (!first || !second) {
        return std::nullopt;
    }
    return std::make_pair(*first, *second);
}

std::optional<QRgb> ParseColour(const std::string& text) {
    long parts[3] = {};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The third part runs to the end of the text, so "1,2,3,4" fails on "3,4"; "255,128,0"
        // gives the opaque qRgb(255,128,0).
        const size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) {
            return std::nullopt;
        }
        const auto part = ParseWholeNumber(text.substr(start, comma - start), 0, 255);
        if (!part) {
            return std::nullopt;
        }
        parts[i] = *part;
        start = comma + 1;
    }
    return qRgb(parts[0], parts[1], parts[2]);
}

std::string WritePng(const QImage& image, const std::string& path) {
    // Encoded in memory first, so that the file is written by the same
    // atomic, regular-files-only replace as every other file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // An encoding failure returns before the target path is touched.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return "cannot encode the picture for " + path;
    }
    const FileReplaceResult written =
        ReplaceFile(path, bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!written.Ok) {
        return "cannot write " + path + ": " + written.Error;
    }
    return {};
}

std::optional<int> EndAfterOptions(const char* command, const std::string& error, bool helpAsked,
                                   const char* usage, std::ostream& out, std::ostream& err) {
    // An error wins over a help request.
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

// The message carries the command word, as in "vx30-render meter: cannot write ...".
int WriteCommandPng(const char* command, const QImage& image, const std::string& path,
                    std::ostream& err) {
    const std::string writeError = WritePng(image, path);
    if (!writeError.empty()) {
        err << "vx30-render " << command << ": " << writeError << "\n";
        return RenderExitFailure;
    }
    return RenderExitOk;
}

} // namespace vx30
