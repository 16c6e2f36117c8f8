#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vx30 {

// What an event records. The numbers are stored in the event store's files:
// a kind keeps its number for good, and new kinds go at the end.
enum class EventKind : int32_t {
    CodeAppeared = 1,     // a trouble code the controller did not hold before
    CodeCleared = 2,      // a trouble code the controller no longer holds
    CodeCountChanged = 3, // a held trouble code's occurrence count moved
    LinkUp = 4,           // polling began: the controller's firmware and bar code are known
    LinkDown = 5,         // the link stopped after it had been up
    ParameterWrite = 6,   // a write of the display parameters ended
    PictureUpload = 7,    // a cover picture upload (PC to controller) ended
    PictureDownload = 8,  // a cover picture download (controller to PC) ended
    PictureDefault = 9,   // the controller was told to show its built-in picture
    ProgramStart = 10,
    ProgramStop = 11,
    GatewayStart = 12,
    GatewayStop = 13,
};

constexpr int EventKindCount = 13;

// Every kind, in number order: the choices of a filter.
const std::array<EventKind, EventKindCount>& AllEventKinds();

// The kind's stable name, for CSV, JSON, command lines and MQTT topics:
// "code-appeared", "code-cleared", "code-count-changed", "link-up",
// "link-down", "parameter-write", "picture-upload", "picture-download",
// "picture-default", "program-start", "program-stop", "gateway-start",
// "gateway-stop". These never change; a front end translates them for
// people itself. "unknown" for a number no kind has.
std::string_view EventKindName(EventKind kind);

// The kind of a stable name; none for any other text.
std::optional<EventKind> EventKindFromName(std::string_view name);

// The kind of a stored number; none for a number no kind has (a file
// written by a newer program may hold kinds this one does not know).
std::optional<EventKind> EventKindFromNumber(int64_t number);

// The three trouble-code kinds, which carry SPN and FMI.
constexpr bool IsTroubleCodeKind(EventKind kind) {
    return kind == EventKind::CodeAppeared || kind == EventKind::CodeCleared ||
           kind == EventKind::CodeCountChanged;
}

// The three cover picture kinds.
constexpr bool IsPictureKind(EventKind kind) {
    return kind == EventKind::PictureUpload || kind == EventKind::PictureDownload ||
           kind == EventKind::PictureDefault;
}

} // namespace vx30
