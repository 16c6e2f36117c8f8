#include "gateway/Gateway.h"

#include "gateway/GatewayEventPayload.h"
#include "gateway/GatewayPayloads.h"
#include "gateway/HomeAssistantDiscovery.h"
#include "gateway/WebTables.h"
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
// How often the gateway's own figures are looked at for Home Assistant.
constexpr int64_t GatewayStateTicksApart = 100;
// How long a device whose controller left its port stays: a swap of two
// controllers brings each back on the other port within a few link
// retries (5 s apart), and a device removed and made again in Home
// Assistant loses its area, names and entity settings.
constexpr int64_t DeviceRemovalGraceMs = 30000;
// Home Assistant's birth is answered after a random wait up to this long,
// so that a fleet of gateways does not answer in the same millisecond.
constexpr int64_t RediscoveryWaitMinMs = 200;
constexpr int64_t RediscoveryWaitMaxMs = 3000;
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
    : options_(std::move(options)),
      eventTexts_(options_.Language.File.ReadContentOrEmpty(), options_.Language.LanguageIndex),
      saving_(saving), context_(context), start_(SteadyClock::now()), trace_(tracePath),
      statusTopic_(GatewayStatusTopic(options_.GatewayId)), feed_(store_, EventConsumer),
      events_(feed_), random_(std::random_device{}()), client_(options_.Mqtt, *this) {
    discovery_.Prefix = options_.DiscoveryPrefix;
    discovery_.GatewayId = options_.GatewayId;
    discovery_.Text = [this](std::string_view key, std::string_view english) {
        return ChosenText(options_.Language, key, english);
    };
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
    for (Published& published : published_) {
        published.States.emplace(options_.HomeAssistantIntervalMs);
    }
    lastTick_.resize(count);
    polled_.resize(count);
    if (options_.Web) {
        GatewayWeb::Setup web;
        web.Server = *options_.Web;
        web.Texts = ProgramPageTexts(options_.Language.File.ReadContentOrEmpty());
        web.GatewayId = options_.GatewayId;
        web.EventsFile = options_.EventsFile;
        for (const GatewayPort& port : options_.Ports) {
            web.Controllers.emplace_back(port.Name,
                                         ControllerFolder(options_.RecordFolder, port.Name));
        }
        web_ = std::make_unique<GatewayWeb>(std::move(web));
    }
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
         (sessions_.size() == 1 ? "" : "s") +
         (options_.UseMqtt ? ", broker " + mqtt::BrokerText(options_.Mqtt.Broker) +
                                 (options_.Mqtt.Broker.Tls ? " (TLS)" : "") + ", " +
                                 mqtt::MqttLibraryVersionText()
                           : std::string(", no broker")));
    if (options_.UseMqtt) {
        const std::string problem = client_.SettingsProblem();
        if (!problem.empty()) {
            Complain(context_, problem);
            return ExitFailure;
        }
    }
    if (web_) {
        std::string error;
        if (!web_->Start(error)) {
            Complain(context_, "cannot serve the web page: " + error);
            return ExitFailure;
        }
        Note("web page at " + web_->AddressText());
    }
    OpenEventStore();
    if (web_) {
        web_->BeginEvents(store_);
    }
    RecordGatewayEvent(EventKind::GatewayStart,
                       options_.GatewayId + ": " + std::to_string(sessions_.size()) +
                           " controller" + (sessions_.size() == 1 ? "" : "s"));
    // A stop asked for while the ports open ends the start-up too.
    for (auto& session : sessions_) {
        if (StopRequested()) {
            break;
        }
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
    if (options_.UseMqtt) {
        client_.Tick(NowMs());
    }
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
        if (web_) {
            web_->SessionTicked(i, *sessions_[i], news, tick);
        }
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
        if (web_) {
            web_->PumpEvents(store_);
        }
        PumpEvents();
    }
    if (tick % StoreWatchTicksApart == 0) {
        WatchEventStore();
    }
    DiscoveryTick();
    if (tick % GatewayStateTicksApart == 0) {
        PublishGatewayState(false);
    }
}

void Gateway::HandleNews(size_t index, const SessionNews& news, int64_t readAtMicroseconds) {
    GatewaySession& session = *sessions_[index];
    Published& published = published_[index];
    const ProgramState& state = session.State();
    if (news.IdentityRead) {
        const std::string& barCode = state.Identity.BarcodeNo;
        // The session has just recorded its link-up.
        eventsDue_ = true;
        JsonDocument identity = IdentityJson(state);
        // Which gateway polls it: a dashboard shows the controller as
        // unavailable while that gateway's status says offline.
        identity["gateway"] = options_.GatewayId;
        published.Identity = JsonText(identity);
        PublishRetained(session.Topics().Identity, published.Identity);
        published.Online = true;
        PublishStatus(index);
        const std::string before = published.DeviceId;
        published.Identified = true;
        published.BarCode = barCode;
        published.Firmware = state.Identity.FirmwareVersion;
        published.DeviceId = ControllerDeviceId(options_.GatewayId, session.Name(), barCode);
        removalsDue_.erase(published.DeviceId);
        PublishDiscovery(index);
        // The device of the controller that was here before (in this run,
        // or in the configs kept by the broker) goes, unless another port
        // shows it now or does so before long (a swap).
        if (!before.empty() && before != published.DeviceId) {
            ConsiderRemoval(before);
        }
        for (auto kept = retainedDevices_.begin(); kept != retainedDevices_.end();) {
            if (kept->Name == session.Name()) {
                if (kept->DeviceId != published.DeviceId) {
                    ConsiderRemoval(kept->DeviceId);
                }
                kept = retainedDevices_.erase(kept);
            } else {
                ++kept;
            }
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
    if (!client_.IsConnected()) {
        return;
    }
    // Home Assistant's states go out when they move (a small message): a
    // state taken and not sent would wait for the next move.
    if (options_.Discovery && published.States->Take(values, NowMs())) {
        client_.Publish(session.Topics().State, published.States->Payload(), 0, false);
    }
    // Only the latest counts: a cycle the connection cannot take at once
    // is dropped, never queued.
    if (client_.OutputPending()) {
        return;
    }
    std::string text = JsonText(std::move(values));
    const mqtt::Publication sent = client_.Publish(session.Topics().Values, text, 0, false);
    if (sent) {
        trace_.Values(readAtMicroseconds, session.Name(), ++published.ValuesSent);
    } else if (sent.TooLarge) {
        TooLarge(session.Topics().Values, text.size());
    }
}

void Gateway::PublishRetained(const std::string& topic, const std::string& payload) {
    // Retained state is sent again whole on every connect; nothing waits
    // for a connection meanwhile.
    if (client_.Publish(topic, payload, 1, true).TooLarge) {
        TooLarge(topic, payload.size());
    }
}

void Gateway::TooLarge(const std::string& topic, size_t bytes) {
    // Once: a values message too large comes every cycle.
    if (tooLargeTopics_.insert(topic).second) {
        Note(topic + ": a message of " + std::to_string(bytes) +
             " bytes is larger than the broker takes (" +
             std::to_string(client_.BrokerMaximumPacket()) +
             " bytes a packet); such messages are not sent");
    }
}

void Gateway::SayRefusedEvents() {
    for (const EventPublisher::RefusedEvent& refused : events_.TakeRefused()) {
        // After a reconnect an event refused before may come round again.
        if (refused.Id <= lastRefusalSaid_) {
            continue;
        }
        lastRefusalSaid_ = refused.Id;
        Note("the broker did not take event " + std::to_string(refused.Id) + " (" +
             std::to_string(refused.Bytes) + " bytes): " + refused.Why +
             "; it stays in the history, and the events after it go on");
    }
}

void Gateway::PublishStatus(size_t index) {
    PublishRetained(sessions_[index]->Topics().Status,
                    published_[index].Online ? OnlinePayload : OfflinePayload);
}

void Gateway::PublishDiscovery(size_t index) {
    const Published& published = published_[index];
    if (!options_.Discovery || !published.Identified) {
        return;
    }
    DiscoveredController controller;
    controller.Name = sessions_[index]->Name();
    controller.BarCode = published.BarCode;
    controller.Firmware = published.Firmware;
    controller.Topics = sessions_[index]->Topics();
    const DiscoveryMessage message = ControllerDiscovery(discovery_, controller);
    PublishRetained(message.Topic, message.Payload);
}

void Gateway::PublishAllDiscovery() {
    for (size_t i = 0; i < sessions_.size(); ++i) {
        PublishDiscovery(i);
    }
}

bool Gateway::DevicePublished(const std::string& deviceId) const {
    for (const Published& published : published_) {
        if (published.DeviceId == deviceId) {
            return true;
        }
    }
    return false;
}

void Gateway::ConsiderRemoval(const std::string& deviceId) {
    if (!options_.Discovery || DevicePublished(deviceId)) {
        return;
    }
    removalsDue_.emplace(deviceId, NowMs() + DeviceRemovalGraceMs);
}

void Gateway::RetainedDeviceArrived(const std::string& topic, const std::string& payload) {
    RetainedDevice device;
    if (!ReadRetainedDevice(discovery_, topic, payload, device) ||
        DevicePublished(device.DeviceId)) {
        return;
    }
    // A device of this gateway that no port shows (yet): when its port has
    // read another identity, or is no port of this gateway any more, its
    // controller has gone; otherwise the port's identity read decides.
    for (size_t i = 0; i < sessions_.size(); ++i) {
        if (sessions_[i]->Name() == device.Name) {
            if (published_[i].Identified) {
                ConsiderRemoval(device.DeviceId);
            } else {
                retainedDevices_.push_back(device);
            }
            return;
        }
    }
    ConsiderRemoval(device.DeviceId);
}

bool Gateway::LegacyConfigArrived(const std::string& topic, const std::string& payload) {
    LegacyDevice legacy;
    if (!ReadLegacyConfig(discovery_, topic, payload, legacy)) {
        return false;
    }
    const DiscoveryMessage device = ControllerDiscovery(discovery_, legacy.Controller);
    const std::vector<std::string> oldTopics = LegacyConfigTopics(discovery_.Prefix, legacy.Node);
    // Home Assistant can hand the old entities over only when the device
    // config names them as they were (a bar code of letters and digits);
    // the others are new entities in any case.
    const bool sameIds = DeviceConfigTopic(discovery_.Prefix, legacy.Node) == device.Topic;
    if (sameIds) {
        for (const std::string& old : oldTopics) {
            PublishRetained(old, MigrationPayload);
        }
    }
    PublishRetained(device.Topic, device.Payload);
    for (const std::string& old : oldTopics) {
        PublishRetained(old, "");
    }
    Note("Home Assistant: the per-entity configs of " + legacy.Controller.BarCode +
         " moved to the device config " + device.Topic);
    // Now a device of this gateway like any other kept by the broker.
    RetainedDeviceArrived(device.Topic, device.Payload);
    return true;
}

void Gateway::PublishGatewayState(bool always) {
    if (!options_.Discovery || !client_.IsConnected()) {
        return;
    }
    int64_t linked = 0;
    for (const auto& session : sessions_) {
        linked += session->Online() ? 1 : 0;
    }
    // Events waiting: written and not yet taken by the broker, and those
    // still waiting in memory for the history.
    int64_t newest = 0;
    int64_t waiting = static_cast<int64_t>(store_.Pending());
    if (store_.Recording() && store_.LastEventId(newest).Ok && newest > feed_.Position()) {
        waiting += newest - feed_.Position();
    }
    const std::string state = JsonText({{"controllers_linked", linked},
                                        {"controllers", sessions_.size()},
                                        {"reconnects", reconnects_},
                                        {"outbox", waiting}});
    if (always || state != gatewayState_) {
        gatewayState_ = state;
        PublishRetained(GatewayStateTopic(options_.GatewayId), state);
    }
}

void Gateway::DiscoveryTick() {
    if (!client_.IsConnected()) {
        return;
    }
    const int64_t now = NowMs();
    // However many births arrive, the discovery goes out at most once a
    // DiscoveryApartMs: a flood of them must not flood the broker (nor wrap
    // the message ids round the events in flight). The last birth is never
    // left without one.
    if (rediscoverAtMs_ >= 0 && now >= rediscoverAtMs_ &&
        (!lastDiscoveryMs_ || now - *lastDiscoveryMs_ >= DiscoveryApartMs)) {
        rediscoverAtMs_ = -1;
        lastDiscoveryMs_ = now;
        PublishAllDiscovery();
    }
    for (auto due = removalsDue_.begin(); due != removalsDue_.end();) {
        if (now < due->second) {
            ++due;
            continue;
        }
        if (!DevicePublished(due->first)) {
            const DiscoveryMessage removal = DeviceRemoval(discovery_, due->first);
            PublishRetained(removal.Topic, removal.Payload);
            Note("Home Assistant device " + due->first + " removed: no port shows its controller");
        }
        due = removalsDue_.erase(due);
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
    events_.Pump([this](const FeedEvent& event) -> EventPublisher::Handed {
        // The name the session recorded it with; an event of the gateway
        // itself (or of a history from before names) goes to the
        // gateway's topic.
        const std::string& name = event.Name;
        const std::string topic =
            name.empty() ? GatewayEventsTopic(options_.GatewayId) : TopicsOf(name).Events;
        // Every session holds the same item names, in the chosen language.
        const std::string payload = GatewayEventPayload(
            event.Payload, name, event.Key, options_.GatewayId,
            sessions_.front()->State().ItemTexts, options_.Language.LanguageIndex, eventTexts_);
        const mqtt::Publication sent = client_.Publish(topic, payload, 1, false);
        EventPublisher::Handed handed(sent.MessageId);
        handed.Bytes = payload.size();
        if (sent.TooLarge) {
            handed.Refused = true;
            handed.Why = "larger than the broker takes (" +
                         std::to_string(client_.BrokerMaximumPacket()) + " bytes a packet)";
        }
        return handed;
    });
    SayRefusedEvents();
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
    reconnects_ += connectedBefore_ ? 1 : 0;
    connectedBefore_ = true;
    PublishRetained(statusTopic_, OnlinePayload);
    if (options_.Discovery) {
        const DiscoveryMessage gateway = GatewayDiscovery(discovery_);
        PublishRetained(gateway.Topic, gateway.Payload);
        PublishGatewayState(true);
    }
    for (size_t i = 0; i < sessions_.size(); ++i) {
        Published& published = published_[i];
        const ControllerTopics& topics = sessions_[i]->Topics();
        published.States->Forget();
        PublishStatus(i);
        if (!published.Identity.empty()) {
            PublishRetained(topics.Identity, published.Identity);
        }
        if (!published.Adtc.empty()) {
            PublishRetained(topics.Adtc, published.Adtc);
        }
    }
    PublishAllDiscovery();
    lastDiscoveryMs_ = NowMs();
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

void Gateway::Refused(int messageId, const std::string& reason) {
    events_.Refused(messageId, "refused by the broker: " + reason);
    eventsDue_ = true;
    SayRefusedEvents();
}

void Gateway::MessageArrived(const std::string& topic, const std::string& payload) {
    // Home Assistant came (back) up: it needs the discovery again, after a
    // wait of this gateway's own.
    if (topic == options_.HomeAssistantStatusTopic) {
        if (payload == OnlinePayload && options_.Discovery && rediscoverAtMs_ < 0) {
            std::uniform_int_distribution<int64_t> wait(RediscoveryWaitMinMs, RediscoveryWaitMaxMs);
            rediscoverAtMs_ = NowMs() + wait(random_);
        }
        return;
    }
    if (options_.Discovery && !LegacyConfigArrived(topic, payload)) {
        RetainedDeviceArrived(topic, payload);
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
        if (web_) {
            web_->SessionStopped(i, session, std::string());
        }
    }
    if (writer_) {
        writer_->Flush();
        TakeWrittenSaves();
        Note(std::to_string(writer_->Saves()) + " day-file saves written by the writer thread, " +
             std::to_string(writer_->WaitsForRoom()) + " of them waited for room");
    }
    RecordGatewayEvent(EventKind::GatewayStop, options_.GatewayId);
    PublishRetained(statusTopic_, OfflinePayload);
    if (web_) {
        web_->PumpEvents(store_);
        web_->Stop();
    }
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
