#pragma once

#include "web/FleetModel.h"
#include "web/WebSite.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx30::web {

// One Server-Sent Events message, framed ("id: N\nevent: KIND\ndata: JSON\n\n")
// and shared by every stream that sends it.
using StreamText = std::shared_ptr<const std::string>;

struct StreamMessage {
    uint64_t Id = 0;
    bool ForFleet = false;
    std::string Controller; // the one controller stream it is for; empty: none
    bool ForAllControllers = false;
    StreamText Text;
};

bool Matches(const StreamMessage& message, const StreamFilter& filter);

// The text of an SSE message. data must not hold a line break (JSON as
// FleetJson writes it has none).
std::string FrameMessage(uint64_t id, const std::string& kind, const std::string& data);

struct ReplayLimits {
    size_t Messages = 4096;
    size_t Bytes = size_t{16} << 20;
};

// The messages of every event stream, made once on the server's thread:
// what the model says changed, numbered, framed, and kept in a bounded
// replay buffer so that a browser reconnecting with Last-Event-ID gets
// every message it missed. A stream asking from before the buffer's start
// (or from another run of the server) starts over: a "resync" message, then
// the whole current state, including a controller's events of the last
// seven days from the history, so the page rebuilds itself and misses
// nothing that the history holds.
class StreamHub {
public:
    StreamHub(WebSite& site, ReplayLimits limits);

    // Takes the model's changes and makes their messages; the caller sends
    // each to the streams it matches. Overflowed: the model dropped events
    // before they could be numbered; the buffer is then forgotten and an id
    // skipped, so every stream that comes back starts over (the caller drops
    // them all).
    struct Pulled {
        std::vector<StreamMessage> Messages;
        bool Overflowed = false;
    };
    Pulled Pull(int64_t nowMs);

    // What a new stream sends first: the missed messages after lastEventId
    // when the buffer still holds them all, else the current state.
    std::vector<StreamText> Start(const StreamFilter& filter, std::optional<uint64_t> lastEventId,
                                  int64_t nowMs);

    uint64_t LastId() const { return nextId_ - 1; }
    // The oldest id the buffer can replay from (a Last-Event-ID of at least
    // this minus one is served from it).
    uint64_t FirstKeptId() const { return kept_.empty() ? nextId_ : kept_.front().Id; }

private:
    StreamMessage Make(const std::string& kind, const std::string& data);
    void Keep(const StreamMessage& message);
    std::vector<StreamText> Fresh(const StreamFilter& filter, bool resync, int64_t nowMs);

    WebSite& site_;
    ReplayLimits limits_;
    uint64_t nextId_ = 1;
    std::deque<StreamMessage> kept_;
    size_t keptBytes_ = 0;
};

} // namespace vx30::web
