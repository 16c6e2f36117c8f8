// The web page's hand-written readers of what a browser sends: request
// targets (percent-decoding, query values, routing), Accept-Language, and
// the text cleaning of what a controller sends (UTF-8 repair, label
// escaping). Nothing may crash, every JSON answer must parse, and the
// cleaned texts must be what they promise.
#include "web/FleetModel.h"
#include "web/MetricsText.h"
#include "web/PageTexts.h"
#include "web/Utf8Text.h"
#include "web/WebSite.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace vx30::web;

FleetModel& Model() {
    static FleetModel model([] {
        FleetTables tables;
        tables.CurveItems.push_back({1, 41, "RPM"});
        return tables;
    }());
    static bool fed = [] {
        ControllerState c;
        c.Name = "gen";
        c.LinkUp = true;
        model.SetController(c);
        model.AddEvent("gen", {1, 1, "link-up", "", std::nullopt, std::nullopt, ""});
        return true;
    }();
    (void)fed;
    return model;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string first = input.substr(0, split);
    const std::string second = split == std::string::npos ? std::string() : input.substr(split + 1);

    const int language = LanguageFromAcceptLanguage(second);
    if (language < 0 || language >= PageLanguageCount) {
        std::abort();
    }
    PercentDecode(first, true);
    QueryValue(first, "since");

    const std::string valid = ValidUtf8(input);
    if (ValidUtf8(valid) != valid) {
        std::abort(); // repaired text must already be valid
    }
    const std::string escaped = EscapeLabelValue(input);
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\n') {
            std::abort();
        }
        if (escaped[i] == '\\') {
            ++i; // an escape pair
        } else if (escaped[i] == '"') {
            std::abort();
        }
    }

    static WebSite site(Model(), {}, nullptr, "fuzz");
    const WebResponse response = site.Answer({"GET", first, second}, 1'800'000'000'000);
    if (response.Status == 200 && response.ContentType.rfind("application/json", 0) == 0 &&
        !nlohmann::json::accept(response.Body)) {
        std::abort();
    }
    return 0;
}
