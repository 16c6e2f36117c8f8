#pragma once

#include "history/CurveGraph.h"
#include "history/CurveViewState.h"
#include "history/RecordFile.h"
#include "history/RecorderFields.h"
#include "platform/Clock.h"
#include "views/ItemTexts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx30 {

// The curve page's logic. Each call updates recorder.CurveView (and
// ViewingFile) and returns what the window must draw; the window copies the
// view state into its controls afterwards.

// Keeps the window inside the day (a window never ends after 24:00), then
// the axes are redrawn.
CurveRedraw FitWindow(CurveViewState& view);

// Applies SelectedCurveItem: value label emptied, graph set up for the item
// and the chosen window, axes and curve redrawn.
CurveRedraw ShowCurveItem(RecorderFields& recorder, const GraphSurfaceMetrics& surface);

// One of the eight item buttons: button 0..7 chooses item button + 1.
CurveRedraw ChooseCurveItem(RecorderFields& recorder, int button,
                            const GraphSurfaceMetrics& surface);

// A new entry of the time-scale list; an index outside 0..6 changes nothing.
CurveRedraw ChangeCurveWindow(RecorderFields& recorder, int index,
                              const GraphSurfaceMetrics& surface);

// The scroll bar moved to position (first minute of the window).
CurveRedraw ScrollCurve(RecorderFields& recorder, int32_t position);

// The load button: while a file is shown it returns to the live record at
// the current minute; otherwise the window must run the file dialog and,
// unless the user cancels, call LoadCurveFile with the chosen path.
struct LoadButtonAction {
    bool OpenDialog = false;
    CurveRedraw Redraw;
};
LoadButtonAction ToggleCurveFile(RecorderFields& recorder, const Clock& clock);

// Reads path into the viewed record and shows it from 00:00. A file that
// cannot be opened or read leaves the page on the live record, undrawn.
struct CurveFileLoadResult {
    bool Viewing = false; // the file is shown
    RecordFileLoad Load = RecordFileLoad::Failed;
    std::string LoadError; // why the file was not shown
    CurveRedraw Redraw;
};
CurveFileLoadResult LoadCurveFile(RecorderFields& recorder, const std::string& path);

// History_Date of a loaded file: its name without the folder, cut before the
// first ".rec" (case-sensitive; a name without it stays whole).
std::string HistoryDateFromPath(std::string_view path);

// Back to the live record without drawing: ViewingFile cleared, live button
// picture, History_Date empty.
void ResetViewToLive(RecorderFields& recorder);

// After second s was recorded into the live record: while the page is shown
// live, a full minute that falls outside the window moves the window to the
// current minute; the curve is redrawn every second.
CurveRedraw LiveFollow(RecorderFields& recorder, int32_t second, const LocalDateTime& now);

// On a new day: while the page is shown live, the window moves to the
// current minute and is redrawn with its curve.
CurveRedraw FollowCurrentMinute(RecorderFields& recorder, const LocalDateTime& now);

// Item_Value_L from the item list's value text of the chosen item, while the
// page shows the live record; the caller calls it only while the link timer
// or the demo runs. Returns whether the label changed.
bool UpdateCurveValueLabel(RecorderFields& recorder, const ItemTextGrid& items);

// Item_Name_L: the item list's name of the item, so it follows the language.
const std::string& CurveItemName(const ItemTextGrid& items, int item);

} // namespace vx30
