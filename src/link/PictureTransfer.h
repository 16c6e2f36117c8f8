#pragma once

#include "link/LinkContext.h"

#include <cstdint>

namespace vx30 {

// The cover picture procedures: download, upload and default picture run a
// request at a time in the poll cycle's picture step, between the polls.

// Blank picture: PictureLoaded cleared, all 9600 bytes 0 (240 rows of 40),
// shown in the default colours.
void BlankCoverPicture(LinkData& state);

// The transfer buttons act only while the link timer runs and the link is
// polling (state 5).
bool PictureTransferAllowed(const LinkFields& link);

// Why a picture action would not start now, so that a button which does
// nothing can say why.
enum class PictureRefusal {
    None,              // the action may start
    LinkStopped,       // the link timer does not run: no port is connected
    WritingParameters, // the link is busy writing the controller's parameters
    NotPolling,        // the link runs but is not polling (yet, or again)
    NoPictureLoaded,   // an upload without a picture loaded from a file
};

// For Picture::Download, Upload or Default; the link is looked at first.
PictureRefusal PictureActionRefusal(const LinkFields& link, Picture action);

// Each returns whether it acted. Starting an action replaces one that is
// still running; the lamp turns green and the progress bar goes to 0.
bool StartPictureDownload(LinkContext& link); // blanks the picture first
bool StartPictureUpload(LinkContext& link);   // only while PictureLoaded
bool StartDefaultPicture(LinkContext& link);

// Ends a pending action with the red lamp, while the link timer runs. A
// late answer for the cancelled action is ignored.
bool CancelPictureAction(LinkContext& link);

// Ends a pending action (nothing when none is pending) with this lamp.
void EndPictureAction(LinkContext& link, LampColour lamp);

// Poll step 5 with no answer awaited: builds the pending action's next
// request and marks it sent (true), or, with no action, moves the cycle on to
// its wait step.
bool PictureStep(LinkContext& link, int32_t now);

// After a state-5 time-out that did not stop the link: a picture request
// left unconfirmed PictureSendLimit times in a row ends its action with the
// red lamp, and a cycle at its picture step goes on to the wait step.
void GiveUpUnconfirmedPicture(LinkContext& link);

// Answers with function codes 32 (ReadMemory) and 33 (WriteMemory), in any
// state; the reply is at the ring's read position.
void HandleReadMemoryAnswer(LinkContext& link);
void HandleWriteMemoryAnswer(LinkContext& link);

} // namespace vx30
