#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx30::web {

// What the web page shows of a fleet, as plain records. A feeder (the
// gateway's sessions, or a broker subscriber) fills them; the web library
// knows nothing of serial links, frames or day files.

constexpr int MeterCount = 16;
constexpr int ItemRowCount = 67;

// One meter of the program's meter page, in its order (gauge 1 first):
// the scale the page's SVG gauge draws.
struct MeterScale {
    std::string Kind; // dial270 dial225 dial120 dial90 fuel temperature hbar vbar digital
    int MinValue = 0;
    int MaxValue = 0;
    int Divisions = 0;
    int MajorEvery = 1;
    int Digits = 0; // the read-out is rounded to 10^Digits
    std::string Unit;
    uint32_t Background = 0xFFFFFF; // 0xRRGGBB
    float StartAngle = 0;           // of a dial's MinValue: 0 is 9 o'clock, clockwise
    float EndAngle = 0;
    int ItemRow = 0; // the item list row (1..67) whose name the gauge carries
};

// One of the recorded day's curve items.
struct CurveItem {
    int Number = 0;  // as /api/controllers/NAME/curve?item=N asks for it
    int ItemRow = 0; // whose name it carries
    std::string Unit;
};

// What does not change while a feeder runs.
struct FleetTables {
    std::array<MeterScale, MeterCount> Meters;
    std::vector<CurveItem> CurveItems;
};

// One row of the item list as the program's list shows it.
struct ItemRow {
    int Row = 0; // 1..67; the name is the language file's ItemListSPNName<Row>
    uint32_t Spn = 0;
    std::string Value; // empty while none has come
    std::string Unit;
};

struct TroubleCode {
    int Number = 0; // the row on the controller's page, 1 the newest
    uint32_t Spn = 0;
    uint32_t Fmi = 0;
    uint32_t Occurrences = 0;
    bool Protect = false;
    bool Amber = false;
    bool Red = false;
    bool Malfunction = false;
    double EngineHours = 0;
};

// The worst of a controller's conditions, in the fleet page's order.
enum class Condition { LinkDown = 0, RedLamp = 1, AmberLamp = 2, Running = 3 };

struct ControllerState {
    std::string Name;    // as configured on its gateway; the page's key
    std::string Gateway; // the gateway's id; empty when it has none
    bool LinkUp = false;
    std::string LinkReason; // why the link is down, for a person
    std::string Firmware;
    std::string Barcode;
    std::string Address;
    // When the last poll cycle ended, milliseconds since 1970 (UTC); none
    // before the first.
    std::optional<int64_t> LastCycleMs;
    // The meters in their order; none until values have come.
    std::optional<std::array<double, MeterCount>> Meters;
    std::vector<ItemRow> Items;
    std::vector<TroubleCode> Codes;
    int Alert = 0;
    uint64_t FramesSent = 0;
    uint64_t FramesAnswered = 0;
    uint64_t FramesFailed = 0;
};

struct GatewayState {
    std::string Id;
    bool Online = false;
};

// An event of a controller's history. Kind is the history's stable name
// (code-appeared, link-down, ...); the page puts it into words.
struct FleetEvent {
    int64_t Id = 0;     // the history's, increasing; 0 when the feeder has none
    int64_t TimeMs = 0; // since 1970 (UTC)
    std::string Kind;
    std::string Barcode;
    std::optional<uint32_t> Spn;
    std::optional<uint32_t> Fmi;
    std::string Details; // plain text
};

// One sample of a recorded day's curve.
struct CurvePoint {
    int32_t Second = 0; // of the day, 0..86399
    double Value = 0;
};

} // namespace vx30::web
