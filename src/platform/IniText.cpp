#include "platform/IniText.h"

#include <utility>

namespace vx30 {

namespace {

bool IsBlank(char c) {
    // 0x1A is the old end-of-file mark some editors still leave behind.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view TrimBlanks(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

enum class LineKind { Blank, Section, Key };

// One line of the file as the rules see it. Offsets are into the content.
struct IniLine {
    size_t Begin = 0;   // first byte of the line
    size_t TextEnd = 0; // end of the line's text: before its "\r\n" or "\n"
    size_t Next = 0;    // first byte of the following line
    bool HasLineEnd = false;
    LineKind Kind = LineKind::Blank;
    std::string_view Name;  // section or key name
    std::string_view Value; // trimmed value of a key line
    size_t ValueBegin = 0;  // just after the "=" of a key line; 0 when it has none
};

size_t ContentStart(std::string_view content) {
    return content.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

IniLine ReadLine(std::string_view content, size_t begin) {
    IniLine line;
    line.Begin = begin;
    const size_t newline = content.find('\n', begin);
    if (newline == std::string_view::npos) {
        line.TextEnd = content.size();
        line.Next = content.size();
    } else {
        line.HasLineEnd = true;
        line.Next = newline + 1;
        line.TextEnd = (newline > begin && content[newline - 1] == '\r') ? newline - 1 : newline;
    }

    const std::string_view text = TrimBlanks(content.substr(begin, line.TextEnd - begin));
    if (text.empty()) {
        return line;
    }
    if (text.front() == '[') {
        const size_t close = text.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            line.Kind = LineKind::Section;
            line.Name = text.substr(1, close - 1);
            return line;
        }
        // Without a closing bracket the line is no header; like the
        // platform's reader we take it as a key line nobody asks for.
    }
    line.Kind = LineKind::Key;
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        line.Name = text;
        return line;
    }
    line.Name = TrimBlanks(text.substr(0, equals));
    line.Value = TrimBlanks(text.substr(equals + 1));
    line.ValueBegin = static_cast<size_t>(text.data() - content.data()) + equals + 1;
    return line;
}

// Cuts text to at most limit characters without splitting a UTF-8 sequence.
// A byte that cannot start a sequence counts as one character of its own.
std::string_view CutToCharacters(std::string_view text, size_t limit) {
    size_t characters = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (characters == limit) {
            return text.substr(0, i);
        }
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        if (lead >= 0xF0 && lead <= 0xF7) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = lead <= 0xEF ? 3 : 1;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        size_t taken = 1;
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            ++taken;
        }
        i += taken;
        ++characters;
    }
    return text;
}

std::string StoredValue(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(CutToCharacters(value, IniValueCharacterLimit));
}

std::string_view LineEndOf(std::string_view content) {
    const size_t newline = content.find('\n');
    if (newline != std::string_view::npos && newline > 0 && content[newline - 1] == '\r') {
        return "\r\n";
    }
    return "\n";
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

std::optional<std::string> IniFind(std::string_view content, std::string_view section,
                                   std::string_view key) {
    bool inSection = false;
    for (size_t at = ContentStart(content); at < content.size();) {
        const IniLine line = ReadLine(content, at);
        at = line.Next;
        if (line.Kind == LineKind::Section) {
            if (inSection) {
                return std::nullopt; // only the first section of the name counts
            }
            inSection = SameName(line.Name, section);
        } else if (line.Kind == LineKind::Key && inSection && SameName(line.Name, key)) {
            return StoredValue(line.Value);
        }
    }
    return std::nullopt;
}

std::string IniLookup(std::string_view content, std::string_view section, std::string_view key,
                      std::string_view defaultValue) {
    std::optional<std::string> value = IniFind(content, section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

bool IniCanWrite(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) {
        return false;
    }
    if (key.empty() || key.find('=') != std::string_view::npos || key.front() == '[') {
        return false;
    }
    return TrimBlanks(key).size() == key.size();
}

std::optional<std::string> IniReplace(std::string_view content, std::string_view section,
                                      std::string_view key, std::string_view value) {
    if (!IniCanWrite(section, key, value)) {
        return std::nullopt;
    }
    const std::string_view lineEnd = LineEndOf(content);

    bool inSection = false;
    bool sectionFound = false;
    IniLine lastInSection; // the header, then the last key line of the section
    for (size_t at = ContentStart(content); at < content.size();) {
        const IniLine line = ReadLine(content, at);
        at = line.Next;
        if (line.Kind == LineKind::Section) {
            if (inSection) {
                break;
            }
            if (!sectionFound && SameName(line.Name, section)) {
                inSection = true;
                sectionFound = true;
                lastInSection = line;
            }
            continue;
        }
        if (!inSection || line.Kind != LineKind::Key) {
            continue;
        }
        lastInSection = line;
        if (!SameName(line.Name, key)) {
            continue;
        }
        std::string result(content);
        if (line.ValueBegin != 0) {
            result.replace(line.ValueBegin, line.TextEnd - line.ValueBegin, value);
        } else {
            std::string newLine(key);
            newLine += '=';
            newLine += value;
            result.replace(line.Begin, line.TextEnd - line.Begin, newLine);
        }
        return result;
    }

    std::string added;
    size_t insertAt = content.size();
    if (sectionFound) {
        insertAt = lastInSection.Next;
        if (!lastInSection.HasLineEnd) {
            added += lineEnd;
        }
    } else {
        if (!content.empty() && content.back() != '\n') {
            added += lineEnd;
        }
        added += '[';
        added += section;
        added += ']';
        added += lineEnd;
    }
    added += key;
    added += '=';
    added += value;
    added += lineEnd;

    std::string result(content);
    result.insert(insertAt, added);
    return result;
}

} // namespace vx30
