// Checks the help pages shipped beside the program. They are opened by the
// desktop's browser from the local disk, often on a service laptop without a
// network, so each page must stand alone: no external resources, links only
// to its own sections or to the other shipped pages, and markup that does not
// swallow the rest of the page when a tag is left open.

#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vx30::content {
namespace {

const std::string HelpFolder = std::string(VX30_SOURCE_DIR) + "/resources/help/";

const char* const HelpPages[] = {
    "remote-display-manual-en.html",
    "remote-display-manual-zh-TW.html",
    "controller-manual-en.html",
    "controller-manual-zh-TW.html",
    "about-maker.html",
};

// Each English manual and its Chinese translation cover the same sections.
const std::pair<const char*, const char*> TranslatedPairs[] = {
    {"remote-display-manual-en.html", "remote-display-manual-zh-TW.html"},
    {"controller-manual-en.html", "controller-manual-zh-TW.html"},
};

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Tag {
    std::string Name; // lower case, without the '/'
    bool Closing = false;
    bool SelfClosing = false;
    std::map<std::string, std::string> Attributes; // names lower case
    std::size_t Offset = 0;
};

// Reads the tags of a page well enough for the checks here: comments and the
// doctype are skipped, text between tags is ignored, attribute values may be
// quoted with either quote or bare.
bool ReadTags(const std::string& html, std::vector<Tag>& tags, std::string& error) {
    tags.clear();
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        if (html.compare(at, 4, "<!--") == 0) {
            const auto end = html.find("-->", at + 4);
            if (end == std::string::npos) {
                error = "unterminated comment at byte " + std::to_string(at);
                return false;
            }
            at = end + 3;
            continue;
        }
        const auto end = html.find('>', at);
        if (end == std::string::npos) {
            error = "unterminated tag at byte " + std::to_string(at);
            return false;
        }
        if (html[at + 1] == '!') {
            at = end + 1;
            continue;
        }
        Tag tag;
        tag.Offset = at;
        std::size_t p = at + 1;
        if (html[p] == '/') {
            tag.Closing = true;
            ++p;
        }
        const auto nameEnd = html.find_first_of(" \t\r\n/>", p);
        tag.Name = Lowered(html.substr(p, nameEnd - p));
        if (tag.Name.empty()) {
            error = "tag without a name at byte " + std::to_string(at);
            return false;
        }
        p = nameEnd;
        while (p < end) {
            p = html.find_first_not_of(" \t\r\n", p);
            if (p >= end) {
                break;
            }
            if (html[p] == '/') {
                tag.SelfClosing = true;
                ++p;
                continue;
            }
            const auto attributeEnd = html.find_first_of("= \t\r\n>", p);
            const std::string name = Lowered(html.substr(p, attributeEnd - p));
            p = attributeEnd;
            std::string value;
            if (html[p] == '=') {
                ++p;
                if (html[p] == '"' || html[p] == '\'') {
                    const auto close = html.find(html[p], p + 1);
                    if (close == std::string::npos || close > end) {
                        error = "unterminated attribute value at byte " + std::to_string(p);
                        return false;
                    }
                    value = html.substr(p + 1, close - p - 1);
                    p = close + 1;
                } else {
                    const auto valueEnd = html.find_first_of(" \t\r\n>", p);
                    value = html.substr(p, valueEnd - p);
                    p = valueEnd;
                }
            }
            tag.Attributes[name] = value;
        }
        tags.push_back(tag);
        at = end + 1;
    }
    return true;
}

const std::set<std::string> VoidElements = {"area", "base",  "br",   "col",  "embed",  "hr",
                                            "img",  "input", "link", "meta", "source", "wbr"};

struct Page {
    std::string Bytes;
    std::vector<Tag> Tags;
    std::set<std::string> Ids;
    std::string ParseError;
};

class ShippedHelpPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : HelpPages) {
            Page page;
            if (!ReadWholeFile(HelpFolder + name, page.Bytes)) {
                continue;
            }
            if (ReadTags(page.Bytes, page.Tags, page.ParseError)) {
                for (const auto& tag : page.Tags) {
                    const auto id = tag.Attributes.find("id");
                    if (!tag.Closing && id != tag.Attributes.end()) {
                        page.Ids.insert(id->second);
                    }
                }
            }
            Pages[name] = page;
        }
    }

    static inline std::map<std::string, Page> Pages;
};

TEST_F(ShippedHelpPages, EachPageIsAUtf8DocumentThatSaysSo) {
    for (const char* name : HelpPages) {
        SCOPED_TRACE(name);
        const auto found = Pages.find(name);
        ASSERT_NE(found, Pages.end()) << "missing " << HelpFolder << name;
        const Page& page = found->second;
        EXPECT_FALSE(StartsWithByteOrderMark(page.Bytes));
        std::vector<char32_t> points;
        std::size_t badOffset = 0;
        EXPECT_TRUE(DecodeUtf8(page.Bytes, points, badOffset)) << "invalid UTF-8 at " << badOffset;
        EXPECT_EQ(Lowered(page.Bytes.substr(0, 15)), "<!doctype html>");
        ASSERT_TRUE(page.ParseError.empty()) << page.ParseError;

        bool declaresUtf8 = false;
        bool hasLanguage = false;
        bool hasTitle = false;
        for (const auto& tag : page.Tags) {
            const auto charset = tag.Attributes.find("charset");
            declaresUtf8 |= tag.Name == "meta" && charset != tag.Attributes.end() &&
                            Lowered(charset->second) == "utf-8";
            hasLanguage |= tag.Name == "html" && !tag.Closing && tag.Attributes.count("lang") == 1;
            hasTitle |= tag.Name == "title";
        }
        EXPECT_TRUE(declaresUtf8);
        EXPECT_TRUE(hasLanguage);
        EXPECT_TRUE(hasTitle);
    }
}

TEST_F(ShippedHelpPages, EveryElementIsClosedInOrderAndEveryIdIsUnique) {
    for (const auto& [name, page] : Pages) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(page.ParseError.empty()) << page.ParseError;
        std::vector<const Tag*> open;
        std::set<std::string> seenIds;
        for (const auto& tag : page.Tags) {
            if (tag.Closing) {
                ASSERT_FALSE(open.empty())
                    << "</" << tag.Name << "> at byte " << tag.Offset << " closes nothing";
                ASSERT_EQ(open.back()->Name, tag.Name)
                    << "</" << tag.Name << "> at byte " << tag.Offset << " while <"
                    << open.back()->Name << "> from byte " << open.back()->Offset << " is open";
                open.pop_back();
                continue;
            }
            const auto id = tag.Attributes.find("id");
            if (id != tag.Attributes.end()) {
                EXPECT_TRUE(seenIds.insert(id->second).second) << "id " << id->second << " twice";
            }
            if (!tag.SelfClosing && VoidElements.count(tag.Name) == 0) {
                open.push_back(&tag);
            }
        }
        EXPECT_TRUE(open.empty()) << "<" << open.back()->Name << "> from byte "
                                  << open.back()->Offset << " is never closed";
    }
}

TEST_F(ShippedHelpPages, PagesLoadNothingFromOutsideAndLinkOnlyToShippedTargets) {
    const std::set<std::string> shipped(std::begin(HelpPages), std::end(HelpPages));
    for (const auto& [name, page] : Pages) {
        SCOPED_TRACE(name);
        const std::string lowered = Lowered(page.Bytes);
        for (const char* outside : {"://", "url(", "@import"}) {
            EXPECT_EQ(lowered.find(outside), std::string::npos)
                << "page refers outside: " << outside;
        }
        for (const auto& tag : page.Tags) {
            EXPECT_EQ(tag.Attributes.count("src"), 0u)
                << "<" << tag.Name << " src> at " << tag.Offset;
            EXPECT_NE(tag.Name, "link") << "at byte " << tag.Offset;
            EXPECT_NE(tag.Name, "script") << "at byte " << tag.Offset;
            const auto href = tag.Attributes.find("href");
            if (href == tag.Attributes.end()) {
                continue;
            }
            const std::string& target = href->second;
            const auto hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const std::string fragment = hash == std::string::npos ? "" : target.substr(hash + 1);
            const std::string targetPage = file.empty() ? name : file;
            if (shipped.count(targetPage) == 0) {
                ADD_FAILURE() << "link to " << target << " at byte " << tag.Offset
                              << " names no shipped page";
                continue;
            }
            if (!fragment.empty()) {
                const auto other = Pages.find(targetPage);
                ASSERT_NE(other, Pages.end());
                EXPECT_EQ(other->second.Ids.count(fragment), 1u)
                    << "link to " << target << " at byte " << tag.Offset << " finds no section";
            }
        }
    }
}

TEST_F(ShippedHelpPages, EachTranslationHasTheSectionsOfItsEnglishPage) {
    for (const auto& [english, chinese] : TranslatedPairs) {
        const auto first = Pages.find(english);
        const auto second = Pages.find(chinese);
        ASSERT_NE(first, Pages.end()) << english;
        ASSERT_NE(second, Pages.end()) << chinese;
        EXPECT_EQ(first->second.Ids, second->second.Ids) << english << " and " << chinese;
    }
}

} // namespace
} // namespace vx30::content
