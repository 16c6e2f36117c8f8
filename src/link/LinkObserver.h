#pragma once

#include "link/LinkFields.h"

#include <cstdint>
#include <string_view>

namespace vx30 {

// Which of the three J1939 item tables a reply refilled.
enum class ItemTable : uint8_t { Byte, Word, DWord };

// What the link tells whoever runs it. The link has already changed its
// records when it calls; the texts are ready-made and valid only during the
// call. Every method does nothing by default.
class LinkObserver {
public:
    virtual ~LinkObserver() = default;

    // "Receive Num : " and a received frame's length.
    virtual void ReceiveNumShown(std::string_view /*text*/) {}

    // "Number of ADTC : " and the count, after every trouble-code reply and
    // when the list was dropped.
    virtual void AdtcCountShown(std::string_view /*text*/) {}

    // The poll cycle is through with the trouble-code records for now: it
    // left the trouble-code step, or dropped the records the controller no
    // longer holds. Whether the records read are complete is for the
    // observer to tell (every record 1..P23 valid).
    virtual void TroubleCodesRead() {}

    // A J1939 item reply was decoded into its table.
    virtual void ItemsReceived(ItemTable /*table*/) {}

    // All 32 parameters were read: on connecting, after a Down Load, and as
    // the read-back of a parameter write.
    virtual void IdentityRead() {}

    // The connect sequence is through: polling begins with this tick.
    virtual void PollingBegins() {}

    // The link stopped (closed, or gave up): CommunicationState says which,
    // the link timer is stopped and a pending picture action has ended.
    virtual void LinkStopped() {}

    // Picture blocks transferred, 0..160.
    virtual void PictureProgressShown(int32_t /*blocks*/) {}

    // The cover picture's lamp (PictureState) changed colour.
    virtual void PictureLampShown(LampColour /*colour*/) {}

    // CoverPicture changed as a whole (blanked, or a download completed).
    virtual void CoverPictureShown() {}

    // The link timer is to run or stop (LinkTimerRunning already says so).
    virtual void LinkTimerSwitched(bool /*running*/) {}
};

} // namespace vx30
