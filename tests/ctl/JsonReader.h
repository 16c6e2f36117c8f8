#pragma once

// Just enough JSON for the tests to read what vx30ctl prints, strictly: a
// malformed document (bad escape, raw control character, trailing text)
// is refused, so the tests also check that the output is valid JSON.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx30::test {

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    const Json& operator[](const std::string& name) const {
        static const Json missing;
        const auto found = fields.find(name);
        return found == fields.end() ? missing : found->second;
    }
    const Json& operator[](size_t index) const {
        static const Json missing;
        return index < items.size() ? items[index] : missing;
    }
};

class JsonReader {
public:
    // False when text is not exactly one JSON value (blanks around allowed).
    static bool Parse(const std::string& text, Json& value) {
        JsonReader reader(text);
        reader.Blanks();
        if (!reader.Value(value)) {
            return false;
        }
        reader.Blanks();
        return reader.at_ == text.size();
    }

private:
    explicit JsonReader(const std::string& text) : s_(text) {}

    void Blanks() {
        while (at_ < s_.size() &&
               (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\t' || s_[at_] == '\r')) {
            ++at_;
        }
    }

    bool Literal(const char* word) {
        const std::string w(word);
        if (s_.compare(at_, w.size(), w) != 0) {
            return false;
        }
        at_ += w.size();
        return true;
    }

    bool Value(Json& v) {
        if (at_ >= s_.size()) {
            return false;
        }
        const char c = s_[at_];
        if (c == '{') {
            return Object(v);
        }
        if (c == '[') {
            return Array(v);
        }
        if (c == '"') {
            v.kind = Json::Kind::String;
            return String(v.text);
        }
        if (Literal("true")) {
            v.kind = Json::Kind::Bool;
            v.boolean = true;
            return true;
        }
        if (Literal("false")) {
            v.kind = Json::Kind::Bool;
            return true;
        }
        if (Literal("null")) {
            return true;
        }
        return Number(v);
    }

    bool Number(Json& v) {
        const size_t start = at_;
        if (at_ < s_.size() && s_[at_] == '-') {
            ++at_;
        }
        const size_t digits = at_;
        while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) {
            ++at_;
        }
        if (at_ == digits || (s_[digits] == '0' && at_ - digits > 1)) {
            return false;
        }
        if (at_ < s_.size() && s_[at_] == '.') {
            const size_t fraction = ++at_;
            while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) {
                ++at_;
            }
            if (at_ == fraction) {
                return false;
            }
        }
        v.kind = Json::Kind::Number;
        v.number = std::strtod(s_.substr(start, at_ - start).c_str(), nullptr);
        return true;
    }

    static void PutUtf8(std::string& out, uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    bool String(std::string& out) {
        ++at_; // opening quote
        while (at_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[at_++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at_ >= s_.size()) {
                return false;
            }
            const char e = s_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                if (at_ + 4 > s_.size()) {
                    return false;
                }
                uint32_t code = 0;
                for (int i = 0; i < 4; ++i) {
                    const char h = s_[at_++];
                    code <<= 4;
                    if (h >= '0' && h <= '9') {
                        code |= static_cast<uint32_t>(h - '0');
                    } else if (h >= 'a' && h <= 'f') {
                        code |= static_cast<uint32_t>(h - 'a' + 10);
                    } else if (h >= 'A' && h <= 'F') {
                        code |= static_cast<uint32_t>(h - 'A' + 10);
                    } else {
                        return false;
                    }
                }
                PutUtf8(out, code);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    bool Array(Json& v) {
        v.kind = Json::Kind::Array;
        ++at_;
        Blanks();
        if (at_ < s_.size() && s_[at_] == ']') {
            ++at_;
            return true;
        }
        while (true) {
            Json item;
            Blanks();
            if (!Value(item)) {
                return false;
            }
            v.items.push_back(std::move(item));
            Blanks();
            if (at_ >= s_.size()) {
                return false;
            }
            if (s_[at_] == ']') {
                ++at_;
                return true;
            }
            if (s_[at_++] != ',') {
                return false;
            }
        }
    }

    bool Object(Json& v) {
        v.kind = Json::Kind::Object;
        ++at_;
        Blanks();
        if (at_ < s_.size() && s_[at_] == '}') {
            ++at_;
            return true;
        }
        while (true) {
            Blanks();
            std::string name;
            if (at_ >= s_.size() || s_[at_] != '"' || !String(name)) {
                return false;
            }
            Blanks();
            if (at_ >= s_.size() || s_[at_++] != ':') {
                return false;
            }
            Blanks();
            Json item;
            if (!Value(item)) {
                return false;
            }
            v.fields[name] = std::move(item);
            Blanks();
            if (at_ >= s_.size()) {
                return false;
            }
            if (s_[at_] == '}') {
                ++at_;
                return true;
            }
            if (s_[at_++] != ',') {
                return false;
            }
        }
    }

    const std::string& s_;
    size_t at_ = 0;
};

} // namespace vx30::test
