#pragma once

#include "events/StoreStatus.h"
#include "history/Recorder.h"
#include "link/LinkFields.h"
#include "link/LinkObserver.h"

#include <cstdint>
#include <string_view>

namespace vx30 {

// What a session tells its front end to show. The core has already changed
// ProgramState when it calls; the texts are ready-made. Every method does
// nothing by default, so a front end overrides only what it shows. The views
// are valid only during the call.
class SessionEvents {
public:
    virtual ~SessionEvents() = default;

    // "Receive Num : " and a received frame's length: Label1 of the
    // diagnostics page.
    virtual void ReceiveNumShown(std::string_view /*text*/) {}

    // "Number of ADTC : " and the count: Label6 of the trouble-code page;
    // StringGrid2 is to be repainted.
    virtual void AdtcCountShown(std::string_view /*text*/) {}

    // The item list's value texts of one table were rewritten (ItemTexts).
    virtual void ItemRowsRefreshed(ItemTable /*table*/) {}

    // The information page's boxes (Identity) hold new texts.
    virtual void IdentityShown() {}

    // ProgressBar1 position: picture blocks transferred, 0..160.
    virtual void PictureProgressShown(int32_t /*blocks*/) {}

    // The cover picture page's lamp (PictureState) changed colour.
    virtual void PictureLampShown(LampColour /*colour*/) {}

    // CoverPicture changed as a whole (blanked, or a download completed):
    // CoverImage is to be drawn anew.
    virtual void CoverPictureShown() {}

    // Recording started (again); result.Redraw says what the curve page
    // redraws.
    virtual void RecordingArmed(const ArmResult& /*result*/) {}

    // Recording ended with the link; save says whether the day file was
    // written.
    virtual void RecordingDisarmed(DaySave /*save*/) {}

    // Timer2 is to run or stop (LinkTimerRunning already says so).
    virtual void LinkTimerSwitched(bool /*running*/) {}

    // Demo mode ended (DemoMode off, Timer4 stopped, FirmwareVersion
    // emptied): the menu caption goes back to its enter text.
    virtual void DemoLeft() {}

    // The event store needs saying: it found its file damaged and set it
    // aside (result.SetAsidePath, a new store begun), events began to wait
    // in memory (Queued: a full disk; result.Error says why), they went in
    // after all (Written, once after waiting), or some were lost (Lost).
    // The ordinary append that went in is not reported. The link goes on
    // whatever the store does.
    virtual void EventStoreReported(const AppendResult& /*result*/) {}
};

} // namespace vx30
