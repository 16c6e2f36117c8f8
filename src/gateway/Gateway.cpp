#include "gateway/Gateway.h"

#include "gateway/GatewayEventPayload.h"
#include "gateway/GatewayPayloads.h"
#include "gateway/HomeAssistantDiscovery.h"
#include "history/DayFileName.h"
#include "mqtt/MqttLibrary.h"
#include "tool/DateTimeText.h"
#include "tool/ExitCodes.h"
#include "tool/MonitorJson.h"
#include "tool/StopSignal.h"
#include "tool/TickLoop.h"
#include "views/PrintableText.h"

#include <thread>

namespace vx30::gateway {

using namespace tool;

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int32_t SaveBlockSeconds = 600;
constexpr int64_t RecordTicksApart = RecordPeriodMs / TickPeriodMs; // 50
// After the stop: how long the last messages may take to be acknowledged.
constexpr int64_t FarewellMs = 2000;
// The outbox is read this often when nothing says it holds more (an
// acknowledgement, a connect); new events wait at most this long.
constexpr int64_t EventTicksApart = 10;
// How often the store's backlog in memory (a full disk) is looked at.
constexpr int64_t StoreWatchTicksApart = 100;
// Home Assistant's births that come closer together than this share one
// discovery.
constexpr int64_t DiscoveryApartMs = 2000;
// The store's name for the gateway's place in the history.
constexpr const char* EventConsumer = "gateway";

int32_t SaveOffset(const GatewaySaving& saving, size_t index, size_t count) {
    const int32_t spread =
        saving.Spread ? static_cast<int32_t>(index * SaveBlockSeconds / (count > 0 ? count : 1))
                      : 0;
    return (saving.FirstOffset + spread) % SaveBlockSeconds;
}

} // namespace

Gateway::Gateway(GatewayOptions options, GatewaySaving saving, const CommandContext& context,
                 const std::string& tracePath)
    : options_(std::move(options)), saving_(saving), context_(context), start_(SteadyClock::now()),
      trace_(tracePath), statusTopic_(GatewayStatusTopic(options_.GatewayId)),
      feed_(store_, EventConsumer), events_(feed_), client_(options_.Mqtt, *this) {
    if (saving_.OnWriterThread) {
        writer_ = std::make_unique<DayFileWriter>();
    }
    const size_t count = options_.Ports.size();
    for (size_t i = 0; i < count; ++i) {
        GatewaySessionSetup setup;
        setup.Name = options_.Ports[i].Name;
        setup.PortPath = options_.Ports[i].Path;
        setup.SlaveAddress = options_.SlaveAddress;
        setup.RecordFolder = ControllerFolder(options_.RecordFolder, setup.Name);
        setup.TimeSource = &clock_;
        if (writer_) {
            files_.push_back(std::make_unique<DayFileWriter::Files>(*writer_, i));
            setup.Files = files_.back().get();
        }
        setup.SaveOffsetSeconds = SaveOffset(saving_, i, count);
        setup.Events = &store_;
        setup.LanguageIndex = options_.Language.LanguageIndex;
        setup.FillTexts = [this](ItemTextGrid& grid) {
            FillItemGridTexts(options_.Language, grid);
        };
        setup.Note = [this](const std::string& line) { Note(line); };
        sessions_.push_back(std::make_unique<GatewaySession>(std::move(setup)));
    }
    published_.resize(count);
    lastTick_.resize(count);
    polled_.resize(count);
}

Gateway::~Gateway() = default;

void Gateway::Note(const std::string& line) const {
    std::fprintf(context_.Err, "%s %s\n", DateTimeText(clock_.Now(), ' ').c_str(),
                 PrintableText(line).c_str());
    std::fflush(context_.Err);
}

int64_t Gateway::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start_)
        .count();
}

int Gateway::Run() {
    Note("gateway " + options_.GatewayId + ": " + std::to_string(sessions_.size()) + " controller" +
         (sessions_.size() == 1 ? "" : "s") + ", broker " + mqtt::BrokerText(options_.Mqtt.Broker) +
         (options_.Mqtt.Broker.Tls ? " (TLS)" : "") + ", " + mqtt::MqttLibraryVersionText());
    const std::string problem = client_.SettingsProblem();
    if (!problem.empty()) {
        Complain(context_, problem);
        return ExitFailure;
    }
    OpenEventStore();
    RecordGatewayEvent(EventKind::GatewayStart,
                       options_.GatewayId + ": " + std::to_string(sessions_.size()) +
                           " controller" + (sessions_.size() == 1 ? "" : "s"));
    for (auto& session : sessions_) {
        session->Start();
    }
    const auto step = std::chrono::milliseconds(TickPeriodMs);
    auto next = SteadyClock::now();
    for (int64_t tick = 0; !StopRequested(); ++tick) {
        const auto begun = SteadyClock::now();
        const int64_t cpuBegun = trace_.On() ? GatewayTrace::ThreadCpuMicroseconds() : 0;
        Tick(tick);
        if (trace_.On()) {
            trace_.TickWork(
                std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - begun)
                    .count(),
                GatewayTrace::ThreadCpuMicroseconds() - cpuBegun);
        }
        next += step;
        const auto now = SteadyClock::now();
        // An overrun is not made up for with a burst (as RunPeriods).
        if (next < now) {
            next = now;
        }
        std::this_thread::sleep_until(next);
    }
    Shutdown();
    bool allSaved = true;
    for (auto& session : sessions_) {
        if (session->SaveFailed()) {
            allSaved = false;
        }
    }
    return allSaved ? ExitSuccess : ExitFailure;
}

void Gateway::Tick(int64_t tick) {
    client_.Tick(NowMs());
    // Which ports have input (or hung up), for all of them in one call; a
    // closed port's -1 is passed over by poll().
    for (size_t i = 0; i < sessions_.size(); ++i) {
        polled_[i] = {sessions_[i]->Descriptor(), POLLIN, 0};
    }
    if (::poll(polled_.data(), polled_.size(), 0) < 0) {
        for (pollfd& port : polled_) {
            port.revents = POLLIN; // unknown: each port is asked itself
        }
    }
    for (size_t i = 0; i < sessions_.size(); ++i) {
        const auto begun = SteadyClock::now();
        if (trace_.On() && tick > 0) {
            const auto late = begun - lastTick_[i] - std::chrono::milliseconds(TickPeriodMs);
            trace_.TickLateness(
                std::chrono::duration_cast<std::chrono::microseconds>(late).count());
        }
        lastTick_[i] = begun;
        const SessionNews news = sessions_[i]->LinkTick(polled_[i].revents);
        const int64_t readAt = trace_.On() ? GatewayTrace::WallMicroseconds() : 0;
        HandleNews(i, news, readAt);
    }
    // Each session's record tick at its own 10 ms of the 500: a day change
    // at midnight, which saves every session, is spread the same way.
    for (size_t i = 0; i < sessions_.size(); ++i) {
        if (static_cast<int64_t>(i) % RecordTicksApart == tick % RecordTicksApart) {
            sessions_[i]->RecordTick();
        }
    }
    TakeWrittenSaves();
    if (eventsDue_ || tick % EventTicksApart == 0) {
        PumpEvents();
    }
    if (tick % StoreWatchTicksApart == 0) {
        WatchEventStore();
    }
    SendWantedDiscovery();
}

void Gateway::HandleNews(size_t index, const SessionNews& news, int64_t readAtMicroseconds) {
    GatewaySession& session = *sessions_[index];
    Published& published = published_[index];
    const ProgramState& state = session.State();
    if (news.IdentityRead) {
        const std::string& barCode = state.Identity.BarcodeNo;
        // The session has just recorded its link-up.
        eventsDue_ = true;
        published.Identity = JsonText(IdentityJson(state));
        PublishRetained(session.Topics().Identity, published.Identity);
        published.Online = true;
        PublishStatus(index);
        if (options_.Discovery) {
            if (!published.DiscoveredBarCode.empty() && published.DiscoveredBarCode != barCode) {
                for (const DiscoveryMessage& removal :
                     DiscoveryRemovals(published.DiscoveredBarCode)) {
                    PublishRetained(removal.Topic, removal.Payload);
                }
            }
            published.DiscoveredBarCode = barCode;
            published.Firmware = state.Identity.FirmwareVersion;
            PublishDiscovery(index);
        }
    }
    if (news.LinkDown) {
        eventsDue_ = true;
        published.Online = false;
        PublishStatus(index);
    }
    if (news.CycleRead) {
        CycleRead(index, readAtMicroseconds);
    }
}

void Gateway::CycleRead(size_t index, int64_t readAtMicroseconds) {
    GatewaySession& session = *sessions_[index];
    Published& published = published_[index];
    JsonDocument values = MonitorValuesJson(session.State(), clock_.Now());
    // Compared as documents: most cycles bring the same codes, and their
    // text is written only when they changed.
    JsonDocument adtc = AdtcJson(values);
    if (published.Adtc.empty() || adtc != published.AdtcRows) {
        published.Adtc = JsonText(adtc);
        published.AdtcRows = std::move(adtc);
        PublishRetained(session.Topics().Adtc, published.Adtc);
    }
    // Only the latest counts: a cycle the connection cannot take at once
    // is dropped, never queued.
    if (!client_.IsConnected() || client_.OutputPending()) {
        return;
    }
    if (client_.Publish(session.Topics().Values, JsonText(std::move(values)), 0, false)) {
        trace_.Values(readAtMicroseconds, session.Name(), ++published.ValuesSent);
    }
}

void Gateway::PublishRetained(const std::string& topic, const std::string& payload) {
    // Retained state is sent again whole on every connect; nothing waits
    // for a connection meanwhile.
    client_.Publish(topic, payload, 1, true);
}

void Gateway::PublishStatus(size_t index) {
    PublishRetained(sessions_[index]->Topics().Status,
                    published_[index].Online ? OnlinePayload : OfflinePayload);
}

void Gateway::PublishDiscovery(size_t index) {
    const Published& published = published_[index];
    if (!options_.Discovery || published.DiscoveredBarCode.empty()) {
        return;
    }
    DiscoveredController controller;
    controller.Name = sessions_[index]->Name();
    controller.BarCode = published.DiscoveredBarCode;
    controller.Firmware = published.Firmware;
    controller.Topics = sessions_[index]->Topics();
    controller.GatewayStatusTopic = statusTopic_;
    for (const DiscoveryMessage& message : DiscoveryMessages(controller)) {
        PublishRetained(message.Topic, message.Payload);
    }
}

void Gateway::SendWantedDiscovery() {
    const int64_t now = NowMs();
    if (!discoveryWanted_ || !client_.IsConnected() ||
        (lastDiscoveryMs_ && now - *lastDiscoveryMs_ < DiscoveryApartMs)) {
        return;
    }
    discoveryWanted_ = false;
    lastDiscoveryMs_ = now;
    for (size_t i = 0; i < sessions_.size(); ++i) {
        PublishDiscovery(i);
    }
}

void Gateway::OpenEventStore() {
    const StoreOpenResult opened = store_.Open(options_.EventsFile);
    if (opened.Outcome == StoreOpenOutcome::SetAside) {
        Note("the event history " + options_.EventsFile + " was damaged (" + opened.Error +
             "): set aside as " + opened.SetAsidePath + ", a new one begun");
    } else if (opened.Outcome == StoreOpenOutcome::Waiting) {
        Note("the event history " + options_.EventsFile + " cannot be opened now (" + opened.Error +
             "); events wait in memory until it can be");
    } else if (!opened.Recording()) {
        Note("events are not recorded, and none are published: " + opened.Error);
        return;
    }
    std::string error;
    if (!feed_.Begin(error)) {
        Note("the event history " + options_.EventsFile + " cannot be read: " + error +
             "; trying again before publishing");
    }
}

void Gateway::RecordGatewayEvent(EventKind kind, const std::string& note) {
    if (store_.Recording()) {
        store_.Append(ProgramEvent(kind, CurrentEventTime(), note));
        eventsDue_ = true;
    }
}

void Gateway::PumpEvents() {
    if (!client_.IsConnected() || !store_.Recording()) {
        return;
    }
    eventsDue_ = false;
    events_.Pump([this](const FeedEvent& event) -> std::optional<int> {
        // The name the session recorded it with; an event of the gateway
        // itself (or of a history from before names) goes to the
        // gateway's topic.
        const std::string& name = event.Name;
        const std::string topic =
            name.empty() ? GatewayEventsTopic(options_.GatewayId) : TopicsOf(name).Events;
        // Every session holds the same item names, in the chosen language.
        const std::string payload =
            GatewayEventPayload(event.Payload, name, sessions_.front()->State().ItemTexts,
                                options_.Language.LanguageIndex);
        return client_.Publish(topic, payload, 1, false);
    });
    if (feed_.Problem() != feedProblem_) {
        feedProblem_ = feed_.Problem();
        Note(feedProblem_.empty() ? "the event history can be read again"
                                  : "the event history cannot be read: " + feedProblem_);
    }
}

void Gateway::WatchEventStore() {
    if (store_.Pending() != storePending_) {
        if (storePending_ == 0) {
            Note("the event history " + options_.EventsFile +
                 " cannot be written; events wait in memory");
        } else if (store_.Pending() == 0) {
            Note("the events that waited are in the history");
        }
        storePending_ = store_.Pending();
    }
    if (store_.Dropped() != storeDropped_) {
        Note(std::to_string(store_.Dropped() - storeDropped_) +
             " events given up: the history could not be written");
        storeDropped_ = store_.Dropped();
    }
}

void Gateway::TakeWrittenSaves() {
    if (!writer_) {
        return;
    }
    for (const DayFileWritten& written : writer_->TakeWritten()) {
        GatewaySession& session = *sessions_[written.Owner];
        session.SaveWritten(written.Ok, written.Path, written.Error);
        trace_.Save(session.Name(), written.Milliseconds);
    }
}

void Gateway::Connected() {
    Note(std::string("connected to the broker ") + mqtt::BrokerText(options_.Mqtt.Broker) +
         (connectedBefore_ ? " again" : ""));
    connectedBefore_ = true;
    PublishRetained(statusTopic_, OnlinePayload);
    for (size_t i = 0; i < sessions_.size(); ++i) {
        const Published& published = published_[i];
        const ControllerTopics& topics = sessions_[i]->Topics();
        PublishStatus(i);
        if (!published.Identity.empty()) {
            PublishRetained(topics.Identity, published.Identity);
        }
        if (!published.Adtc.empty()) {
            PublishRetained(topics.Adtc, published.Adtc);
        }
        PublishDiscovery(i);
    }
    lastDiscoveryMs_ = NowMs();
    discoveryWanted_ = false;
    PumpEvents();
}

void Gateway::Disconnected(const std::string& reason, int64_t retryInMs) {
    events_.ConnectionLost();
    Note("broker " + mqtt::BrokerText(options_.Mqtt.Broker) + ": " + reason + "; trying again in " +
         std::to_string((retryInMs + 999) / 1000) + " s");
}

void Gateway::Delivered(int messageId) {
    const size_t before = events_.InFlight();
    events_.Delivered(messageId);
    if (events_.InFlight() != before) {
        eventsDue_ = true; // room in the window
    }
}

void Gateway::MessageArrived(const std::string& topic, const std::string& payload) {
    // Home Assistant came (back) up: it needs the discovery again.
    // However many births arrive, the discovery goes out at most once a
    // DiscoveryApartMs: a flood of them must not flood the broker (nor wrap
    // the message ids round the events in flight). The last birth is never
    // left without one.
    if (topic == HomeAssistantStatusTopic && payload == OnlinePayload) {
        discoveryWanted_ = true;
        SendWantedDiscovery();
    }
}

void Gateway::Shutdown() {
    Note("stopping: saving the day files and telling the broker");
    for (size_t i = 0; i < sessions_.size(); ++i) {
        GatewaySession& session = *sessions_[i];
        // Its link-down goes into the history as the link stops.
        session.Stop();
        published_[i].Online = false;
        PublishStatus(i);
    }
    if (writer_) {
        writer_->Flush();
        TakeWrittenSaves();
        Note(std::to_string(writer_->Saves()) + " day-file saves written by the writer thread, " +
             std::to_string(writer_->WaitsForRoom()) + " of them waited for room");
    }
    RecordGatewayEvent(EventKind::GatewayStop, options_.GatewayId);
    PublishRetained(statusTopic_, OfflinePayload);
    PumpEvents();
    const int64_t until = NowMs() + FarewellMs;
    while (client_.IsConnected() && (client_.Unacknowledged() > 0 || events_.InFlight() > 0) &&
           NowMs() < until) {
        client_.Tick(NowMs());
        PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(TickPeriodMs));
    }
    client_.Close();
    // What the broker has not acknowledged stays in the outbox for the
    // next start.
    store_.Close();
}

} // namespace vx30::gateway
