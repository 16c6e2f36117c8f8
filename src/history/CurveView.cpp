/*
 * Keeps the curve page's view state (selected item, time window, scroll position, and whether a
 * loaded day file or the live record is shown) and tells the drawing layer what to repaint through
 * CurveRedraw flags. Item and window changes rebuild the graph with SetupGraph. Scrolling, loading
 * and live following move ScrollPosition and pass it through FitWindow. The live-following calls
 * and the value label act only while the curve page is shown and no file is viewed.
 */
#include "history/CurveView.h"

#include "history/CurveItems.h"
#include "history/TimeOfDay.h"

namespace vx30 {

namespace {

CurveRedraw AxesAndCurve() {
    CurveRedraw redraw;
    redraw.Axes = true;
    redraw.Curve = true;
    return redraw;
}

bool ShownLive(const RecorderFields& recorder) {
    return recorder.CurveView.CurvePageShown && !recorder.ViewingFile;
}

} // namespace

CurveRedraw FitWindow(CurveViewState& view) {
    // Keeps the window inside the day: a 60-minute page at position 1430 moves back to 1380, and a
    // negative position becomes 0.
    if (view.ScrollPosition + view.ScrollPageSize > MinutesPerDay) {
        view.ScrollPosition = MinutesPerDay - view.ScrollPageSize;
    }
    if (view.ScrollPosition < 0) {
        view.ScrollPosition = 0;
    }
    CurveRedraw redraw;
    redraw.Axes = true;
    return redraw;
}

CurveRedraw ShowCurveItem(RecorderFields& recorder, const GraphSurfaceMetrics& surface) {
    CurveViewState& view = recorder.CurveView;
    // Emptied so the next UpdateCurveValueLabel sees a change and reports the label.
    view.Item_Value_L.clear();
    SetupGraph(view.Graph, view.SelectedCurveItem, view.TimeScaleIndex, surface);
    CurveRedraw redraw = AxesAndCurve();
    redraw.ItemControls = true;
    return redraw;
}

CurveRedraw ChooseCurveItem(RecorderFields& recorder, int button,
                            const GraphSurfaceMetrics& surface) {
    // Buttons count from 0 and items from 1: button 0 selects item 1, and any button past the last
    // selects item 8.
    recorder.CurveView.SelectedCurveItem = static_cast<uint8_t>(ClampCurveItem(button + 1));
    return ShowCurveItem(recorder, surface);
}

CurveRedraw ChangeCurveWindow(RecorderFields& recorder, int index,
                              const GraphSurfaceMetrics& surface) {
    if (!IsTimeWindowIndex(index)) {
        // An unknown index leaves the view as it was.
        return {};
    }
    CurveViewState& view = recorder.CurveView;
    view.TimeScaleIndex = index;
    view.ScrollPageSize = TimeWindow(index).Minutes;
    // Only the end of the day is checked here: a 240-minute window at 1400 moves back to 1200.
    if (view.ScrollPosition + view.ScrollPageSize > MinutesPerDay) {
        view.ScrollPosition = MinutesPerDay - view.ScrollPageSize;
    }
    SetupGraph(view.Graph, view.SelectedCurveItem, index, surface);
    return AxesAndCurve();
}

CurveRedraw ScrollCurve(RecorderFields& recorder, int32_t position) {
    recorder.CurveView.ScrollPosition = position;
    CurveRedraw redraw = FitWindow(recorder.CurveView);
    redraw.Curve = true;
    return redraw;
}

void ResetViewToLive(RecorderFields& recorder) {
    recorder.ViewingFile = false;
    recorder.CurveView.LoadButtonPicture = LiveButtonPicture;
    recorder.CurveView.History_Date.clear();
}

LoadButtonAction ToggleCurveFile(RecorderFields& recorder, const Clock& clock) {
    LoadButtonAction action;
    if (!recorder.ViewingFile) {
        action.OpenDialog = true;
        return action;
    }
    ResetViewToLive(recorder);
    // Back in live view, the window jumps to the current minute, and FitWindow pulls it back near
    // midnight.
    recorder.CurveView.ScrollPosition = MinuteOfDay(clock.Now());
    action.Redraw = FitWindow(recorder.CurveView);
    action.Redraw.Curve = true;
    return action;
}

std::string HistoryDateFromPath(std::string_view path) {
    // Only '/' separates folders. "/logs/day1.rec" gives "day1", and the name is cut at its first
    // ".rec".
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t extension = name.find(".rec");
    if (extension != std::string_view::npos) {
        name = name.substr(0, extension);
    }
    return std::string(name);
}

CurveFileLoadResult LoadCurveFile(RecorderFields& recorder, const std::string& path) {
    CurveFileLoadResult result;
    result.Load = LoadRecordFile(path, *recorder.ViewedRecord, &result.LoadError);
    // A missing or failed load returns to the live view; any other result shows the file from
    // minute 0.
    if (result.Load == RecordFileLoad::Missing || result.Load == RecordFileLoad::Failed) {
        ResetViewToLive(recorder);
        return result;
    }
    CurveViewState& view = recorder.CurveView;
    view.History_Date = HistoryDateFromPath(path);
    view.Item_Value_L.clear();
    view.LoadButtonPicture = FileButtonPicture;
    recorder.ViewingFile = true;
    view.ScrollPosition = 0;
    result.Viewing = true;
    result.Redraw = FitWindow(view);
    result.Redraw.Curve = true;
    return result;
}

CurveRedraw LiveFollow(RecorderFields& recorder, int32_t second, const LocalDateTime& now) {
    if (!ShownLive(recorder)) {
        return {};
    }
    CurveViewState& view = recorder.CurveView;
    CurveRedraw redraw;
    // The window is checked only on whole minutes. With the window at 600..629, second 37800 is
    // minute 630, so the window jumps to the current minute. The curve is redrawn on every call.
    if (second % 60 == 0) {
        const int32_t minute = second / 60;
        if (minute < view.ScrollPosition || minute >= view.ScrollPosition + view.ScrollPageSize) {
            view.ScrollPosition = MinuteOfDay(now);
            redraw = FitWindow(view);
        }
    }
    redraw.Curve = true;
    return redraw;
}

CurveRedraw FollowCurrentMinute(RecorderFields& recorder, const LocalDateTime& now) {
    if (!ShownLive(recorder)) {
        return {};
    }
    recorder.CurveView.ScrollPosition = MinuteOfDay(now);
    CurveRedraw redraw = FitWindow(recorder.CurveView);
    redraw.Curve = true;
    return redraw;
}

bool UpdateCurveValueLabel(RecorderFields& recorder, const ItemTextGrid& items) {
    if (!ShownLive(recorder)) {
        return false;
    }
    const std::string& text =
        items.Cells[CurveItem(recorder.CurveView.SelectedCurveItem).ItemRow][1];
    // Only a changed value text is stored and reported.
    if (recorder.CurveView.Item_Value_L == text) {
        return false;
    }
    recorder.CurveView.Item_Value_L = text;
    return true;
}

const std::string& CurveItemName(const ItemTextGrid& items, int item) {
    // Column 0 of the item's row holds its name; column 1, read above, holds its value.
    return items.Cells[CurveItem(item).ItemRow][0];
}

} // namespace vx30
