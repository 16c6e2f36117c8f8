#include "gateway/DashboardFeed.h"

#include "events/EventFields.h"
#include "events/EventKind.h"
#include "views/MeterFeed.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace vx30::gateway {

namespace {

using Json = nlohmann::json;

constexpr const char* Prefix = "vx30/";
constexpr const char* GatewayPrefix = "vx30/gateway/";
constexpr double EngineHoursPerUnit = 0.05;

std::string Text(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

template <typename Number> Number WholeNumber(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<Number>() : Number{};
}

double RealNumber(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<double>() : 0.0;
}

bool Flag(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// An item's text as a gauge's number: "1500", "-12.5"; anything else (a
// blank, "N/A") is no number.
double GaugeNumber(const std::string& text) {
    if (text.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' ? value : std::numeric_limits<double>::quiet_NaN();
}

std::vector<web::TroubleCode> CodesOf(const Json& rows) {
    std::vector<web::TroubleCode> codes;
    if (!rows.is_array()) {
        return codes;
    }
    for (const Json& row : rows) {
        if (!row.is_object()) {
            continue;
        }
        web::TroubleCode code;
        code.Number = WholeNumber<int>(row, "no");
        code.Spn = WholeNumber<uint32_t>(row, "spn");
        code.Fmi = WholeNumber<uint32_t>(row, "fmi");
        code.Occurrences = WholeNumber<uint32_t>(row, "occurrences");
        code.EngineHours = RealNumber(row, "engine_hours");
        const auto lamps = row.find("lamps");
        if (lamps != row.end() && lamps->is_object()) {
            code.Protect = Flag(*lamps, "protect");
            code.Amber = Flag(*lamps, "amber");
            code.Red = Flag(*lamps, "red");
            code.Malfunction = Flag(*lamps, "mil");
        }
        codes.push_back(code);
    }
    return codes;
}

// The event's fields as the gateway's own page writes them ("spn 110, fmi
// 0, lamps red, ..."), from what the events topic carries.
std::string DetailsOf(const Json& object, EventKind kind) {
    Event event;
    event.Kind = kind;
    event.Code.Spn = WholeNumber<uint32_t>(object, "spn");
    event.Code.Fmi = WholeNumber<uint8_t>(object, "fmi");
    event.Code.LampStatus = WholeNumber<uint8_t>(object, "lamp_status");
    event.Code.Occurrences = WholeNumber<uint8_t>(object, "occurrences");
    event.Code.PreviousOccurrences = WholeNumber<uint8_t>(object, "previous_occurrences");
    event.Code.EngineHoursRaw =
        static_cast<uint32_t>(std::lround(RealNumber(object, "engine_hours") / EngineHoursPerUnit));
    event.Firmware = Text(object, "firmware");
    event.Text = kind == EventKind::LinkDown ? Text(object, "reason") : Text(object, "note");
    event.Blocks = WholeNumber<int32_t>(object, "blocks");
    event.Outcome =
        Text(object, "outcome") == "failed" ? ActionOutcome::Failed : ActionOutcome::Succeeded;
    if (kind == EventKind::ParameterWrite) {
        // The parameters' list stays on the broker; the page says how it ended.
        return "outcome " + Text(object, "outcome");
    }
    return EventDetailsText(event);
}

} // namespace

void DashboardFeed::Message(const std::string& topic, const std::string& payload, int64_t nowMs) {
    const std::string prefix = Prefix;
    const std::string gatewayPrefix = GatewayPrefix;
    if (topic.rfind(gatewayPrefix, 0) == 0) {
        const std::string rest = topic.substr(gatewayPrefix.size());
        const size_t slash = rest.find('/');
        if (slash == std::string::npos || slash == 0 || rest.substr(slash) != "/status") {
            ++ignored_;
            return;
        }
        model_.SetGateway({rest.substr(0, slash), payload == "online"});
        return;
    }
    if (topic.rfind(prefix, 0) != 0) {
        ++ignored_;
        return;
    }
    const std::string rest = topic.substr(prefix.size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos || slash == 0 ||
        rest.find('/', slash + 1) != std::string::npos) {
        ++ignored_;
        return;
    }
    Controller(rest.substr(0, slash), rest.substr(slash + 1), payload, nowMs);
}

void DashboardFeed::Controller(const std::string& name, const std::string& part,
                               const std::string& payload, int64_t nowMs) {
    if (part == "status") {
        web::ControllerState& c = controllers_[name];
        c.Name = name;
        c.LinkUp = payload == "online";
        c.LinkReason.clear();
        model_.SetController(c);
        return;
    }
    const Json document = Json::parse(payload, nullptr, false);
    if (!document.is_object()) {
        ++ignored_;
        return;
    }
    if (part == "events") {
        const auto kind = EventKindFromName(Text(document, "kind"));
        if (!kind) {
            ++ignored_;
            return;
        }
        web::FleetEvent event;
        event.Id = WholeNumber<int64_t>(document, "id");
        event.TimeMs = WholeNumber<int64_t>(document, "utc_ms");
        event.Kind = std::string(EventKindName(*kind));
        event.Barcode = Text(document, "barcode");
        if (IsTroubleCodeKind(*kind)) {
            event.Spn = WholeNumber<uint32_t>(document, "spn");
            event.Fmi = WholeNumber<uint32_t>(document, "fmi");
        }
        event.Details = DetailsOf(document, *kind);
        if (*kind == EventKind::LinkDown) {
            // Why it went down, for its card until it is back.
            web::ControllerState& c = controllers_[name];
            c.Name = name;
            c.LinkReason = Text(document, "reason");
            model_.SetController(c);
        }
        model_.AddEvent(name, std::move(event));
        return;
    }
    web::ControllerState& c = controllers_[name];
    c.Name = name;
    if (part == "identity") {
        c.Firmware = Text(document, "firmware");
        c.Barcode = Text(document, "barcode");
        c.Address = Text(document, "address");
        c.Gateway = Text(document, "gateway");
    } else if (part == "values") {
        const auto items = document.find("items");
        if (items == document.end() || !items->is_array()) {
            ++ignored_;
            return;
        }
        c.Items.clear();
        for (const Json& item : *items) {
            if (item.is_object()) {
                c.Items.push_back({WholeNumber<int>(item, "row"),
                                   WholeNumber<uint32_t>(item, "spn"), Text(item, "value"),
                                   Text(item, "unit")});
            }
        }
        // The gauges show the very items of their rows.
        std::array<double, web::MeterCount> meters{};
        for (int i = 0; i < web::MeterCount; ++i) {
            meters[static_cast<size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
            for (const web::ItemRow& row : c.Items) {
                if (row.Row == MeterGaugeHintRows[i]) {
                    meters[static_cast<size_t>(i)] = GaugeNumber(row.Value);
                }
            }
        }
        c.Meters = meters;
        c.LastCycleMs = nowMs;
        c.Codes = CodesOf(document.value("adtc", Json()));
        c.Alert = WholeNumber<int>(document, "alert");
        const auto identity = document.find("identity");
        if (identity != document.end() && identity->is_object()) {
            c.Firmware = Text(*identity, "firmware");
            c.Barcode = Text(*identity, "barcode");
            c.Address = Text(*identity, "address");
        }
    } else if (part == "adtc") {
        c.Codes = CodesOf(document.value("codes", Json()));
        c.Alert = WholeNumber<int>(document, "alert");
    } else {
        ++ignored_;
        return;
    }
    model_.SetController(c);
}

} // namespace vx30::gateway
