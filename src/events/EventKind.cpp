#include "events/EventKind.h"

namespace vx30 {

namespace {

struct KindName {
    EventKind Kind;
    std::string_view Name;
};

constexpr KindName KindNames[EventKindCount] = {
    {EventKind::CodeAppeared, "code-appeared"},
    {EventKind::CodeCleared, "code-cleared"},
    {EventKind::CodeCountChanged, "code-count-changed"},
    {EventKind::LinkUp, "link-up"},
    {EventKind::LinkDown, "link-down"},
    {EventKind::ParameterWrite, "parameter-write"},
    {EventKind::PictureUpload, "picture-upload"},
    {EventKind::PictureDownload, "picture-download"},
    {EventKind::PictureDefault, "picture-default"},
    {EventKind::ProgramStart, "program-start"},
    {EventKind::ProgramStop, "program-stop"},
    {EventKind::GatewayStart, "gateway-start"},
    {EventKind::GatewayStop, "gateway-stop"},
};

constexpr bool NamesFollowTheNumbers() {
    for (int i = 0; i < EventKindCount; ++i) {
        if (static_cast<int>(KindNames[i].Kind) != i + 1) {
            return false;
        }
    }
    return true;
}
static_assert(NamesFollowTheNumbers(), "one name per kind, in number order");

constexpr std::array<EventKind, EventKindCount> Kinds = [] {
    std::array<EventKind, EventKindCount> all{};
    for (int i = 0; i < EventKindCount; ++i) {
        all[static_cast<size_t>(i)] = KindNames[i].Kind;
    }
    return all;
}();

} // namespace

const std::array<EventKind, EventKindCount>& AllEventKinds() {
    return Kinds;
}

std::string_view EventKindName(EventKind kind) {
    const auto number = static_cast<int64_t>(kind);
    if (number < 1 || number > EventKindCount) {
        return "unknown";
    }
    return KindNames[number - 1].Name;
}

std::optional<EventKind> EventKindFromName(std::string_view name) {
    for (const KindName& entry : KindNames) {
        if (entry.Name == name) {
            return entry.Kind;
        }
    }
    return std::nullopt;
}

std::optional<EventKind> EventKindFromNumber(int64_t number) {
    if (number < 1 || number > EventKindCount) {
        return std::nullopt;
    }
    return KindNames[number - 1].Kind;
}

} // namespace vx30
