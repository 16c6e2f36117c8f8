#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx30 {

// Why a link stopped, as data rather than words: the history keeps it with
// the English reason, and every front end (Event Log, CSV, report, gateway)
// words it in its own language. A link-down written before causes were kept,
// or with a reason that has no cause of its own, has Kind Text: its English
// reason is all there is.
enum class LinkStopKind : uint8_t {
    Text,                  // only the reason's text
    EchoUnanswered,        // the controller did not answer the echo handshake
    ParametersUndelivered, // it did not deliver its 32 parameters
    StoppedAnswering,      // it fell silent while polling
    Closed,                // the link was closed
    InState,               // the link gave up in another step: State says which
    MissingItems,          // a reply came without some SPNs: Missing
    MissingParameters,     // a reply came without some parameter IDs: Missing
    PortGone,              // the port vanished: Port and PortError
};

// The reply a Missing list belongs to.
enum class LinkReply : uint8_t {
    None,
    AllParameters,
    Parameters,
    ByteItems,
    WordItems,
    DWordItems
};

struct LinkStopCause {
    LinkStopKind Kind = LinkStopKind::Text;
    LinkReply Reply = LinkReply::None;
    std::vector<uint32_t> Missing; // SPNs or parameter IDs, in the reply's order
    int32_t State = 0;             // InState: the step number
    std::string Port;              // PortGone: the port's name
    std::string PortError;         // PortGone: the system's reason
};

// Stable names for the history's files and the JSON of events: "text",
// "echo-unanswered", "parameters-undelivered", "stopped-answering",
// "closed", "state", "missing-spns", "missing-parameters", "port-gone";
// replies "all-parameters", "parameters", "byte-items", "word-items",
// "dword-items" ("" for none). A name this program does not know reads as
// Text (and None), so a newer program's causes fall back to their reason.
std::string_view LinkStopKindName(LinkStopKind kind);
LinkStopKind LinkStopKindFromName(std::string_view name);
std::string_view LinkReplyName(LinkReply reply);
LinkReply LinkReplyFromName(std::string_view name);

} // namespace vx30
