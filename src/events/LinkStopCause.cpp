#include "events/LinkStopCause.h"

namespace vx30 {

namespace {

struct KindName {
    LinkStopKind Kind;
    std::string_view Name;
};

// Stored in the history: a name keeps its meaning for good.
constexpr KindName KindNames[] = {
    {LinkStopKind::Text, "text"},
    {LinkStopKind::EchoUnanswered, "echo-unanswered"},
    {LinkStopKind::ParametersUndelivered, "parameters-undelivered"},
    {LinkStopKind::StoppedAnswering, "stopped-answering"},
    {LinkStopKind::Closed, "closed"},
    {LinkStopKind::InState, "state"},
    {LinkStopKind::MissingItems, "missing-spns"},
    {LinkStopKind::MissingParameters, "missing-parameters"},
    {LinkStopKind::PortGone, "port-gone"},
};

struct ReplyName {
    LinkReply Reply;
    std::string_view Name;
};

constexpr ReplyName ReplyNames[] = {
    {LinkReply::None, ""},
    {LinkReply::AllParameters, "all-parameters"},
    {LinkReply::Parameters, "parameters"},
    {LinkReply::ByteItems, "byte-items"},
    {LinkReply::WordItems, "word-items"},
    {LinkReply::DWordItems, "dword-items"},
};

} // namespace

std::string_view LinkStopKindName(LinkStopKind kind) {
    for (const KindName& entry : KindNames) {
        if (entry.Kind == kind) {
            return entry.Name;
        }
    }
    return "text";
}

LinkStopKind LinkStopKindFromName(std::string_view name) {
    for (const KindName& entry : KindNames) {
        if (entry.Name == name) {
            return entry.Kind;
        }
    }
    return LinkStopKind::Text;
}

std::string_view LinkReplyName(LinkReply reply) {
    for (const ReplyName& entry : ReplyNames) {
        if (entry.Reply == reply) {
            return entry.Name;
        }
    }
    return "";
}

LinkReply LinkReplyFromName(std::string_view name) {
    for (const ReplyName& entry : ReplyNames) {
        if (entry.Name == name) {
            return entry.Reply;
        }
    }
    return LinkReply::None;
}

} // namespace vx30
