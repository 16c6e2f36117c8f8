#include "gateway/GatewayWeb.h"

#include "gateway/WebControllerState.h"
#include "gateway/WebOptions.h"
#include "gateway/WebTables.h"

#include <chrono>

namespace vx30::gateway {

namespace {

constexpr const char* EventConsumer = "web";
// A link that is down changes little: its record once a second is enough.
constexpr int64_t DownTicksApart = 100;
// Events taken from the store at a time.
constexpr int32_t EventsPerPump = 500;

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::map<std::string, std::string>
FoldersByName(const std::vector<std::pair<std::string, std::string>>& controllers) {
    std::map<std::string, std::string> folders;
    for (const auto& [name, folder] : controllers) {
        folders[name] = folder;
    }
    return folders;
}

} // namespace

GatewayWeb::GatewayWeb(Setup setup)
    : setup_(std::move(setup)), model_(ProgramFleetTables()),
      history_(model_, setup_.EventsFile, FoldersByName(setup_.Controllers)) {
    // Until a link has said why it is down, the page shows only that it is.
    shown_.resize(setup_.Controllers.size());
    model_.SetGateway({setup_.GatewayId, true});
    server_ = std::make_unique<web::WebServer>(model_, setup_.Texts, &history_, setup_.Server);
}

GatewayWeb::~GatewayWeb() {
    Stop();
}

bool GatewayWeb::Start(std::string& error) {
    return server_->Start(error);
}

std::string GatewayWeb::AddressText() const {
    return WebAddressText(setup_.Server, server_->Port());
}

void GatewayWeb::Stop() {
    if (server_) {
        server_->Stop();
    }
}

void GatewayWeb::Show(size_t index, const GatewaySession& session) {
    const Shown& shown = shown_[index];
    WebLinkView view;
    view.Name = session.Name();
    view.Gateway = setup_.GatewayId;
    view.LinkUp = shown.LinkUp;
    view.LinkReason = shown.Reason;
    view.LastCycleMs = shown.LastCycleMs;
    view.Frames = session.Frames();
    model_.SetController(WebControllerState(session.State(), view));
}

void GatewayWeb::SessionTicked(size_t index, const GatewaySession& session, const SessionNews& news,
                               int64_t tick) {
    Shown& shown = shown_[index];
    bool changed = false;
    if (news.IdentityRead) {
        shown.LinkUp = true;
        shown.Reason.clear();
        changed = true;
    }
    if (news.LinkDown) {
        shown.LinkUp = false;
        shown.Reason = *news.LinkDown;
        changed = true;
    }
    if (news.CycleRead) {
        shown.LastCycleMs = WallMs();
        changed = true;
    }
    // The first tick shows every controller; a link that is down is shown
    // again now and then, spread over the ticks as the record ticks are.
    const bool due =
        tick == 0 || (!shown.LinkUp && (tick + static_cast<int64_t>(index)) % DownTicksApart == 0);
    if (changed || due) {
        Show(index, session);
    }
}

void GatewayWeb::SessionStopped(size_t index, const GatewaySession& session,
                                const std::string& reason) {
    shown_[index].LinkUp = false;
    shown_[index].Reason = reason;
    Show(index, session);
}

void GatewayWeb::BeginEvents(EventStore& store) {
    if (!store.Recording()) {
        return;
    }
    int64_t last = 0;
    eventsBegun_ = store.StartConsumerAtEnd(EventConsumer).Ok && store.LastEventId(last).Ok &&
                   store.AcknowledgeEvents(EventConsumer, last).Ok;
}

void GatewayWeb::PumpEvents(EventStore& store) {
    if (!store.Recording()) {
        return;
    }
    if (!eventsBegun_) {
        BeginEvents(store);
        if (!eventsBegun_) {
            return;
        }
    }
    std::vector<Event> events;
    if (!store.EventsForConsumer(EventConsumer, EventsPerPump, events).Ok || events.empty()) {
        return;
    }
    for (const Event& event : events) {
        // Each link's events carry its name; the gateway's own events
        // concern no controller's page.
        if (!event.Controller.empty()) {
            model_.AddEvent(event.Controller, FleetEventOf(event));
        }
    }
    store.AcknowledgeEvents(EventConsumer, events.back().Id);
}

} // namespace vx30::gateway
