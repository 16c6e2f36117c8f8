/*
 * Implements the curve subcommand. It parses options into CurveOptions, loads a day file, and
 * draws one item's graph over a time window into a PNG. Each reader validates one value, and
 * ParseCurveOptions hands them to the shared command line reader. RunCurveCommand then loads the
 * record, renders it and writes the image. The requested first minute is fitted so the window ends
 * within the day before the axes and the curve are both drawn from it.
 */
#include "render/CurveCommand.h"

#include "draw/CanvasGraphSurface.h"
#include "draw/CurveDrawing.h"
#include "history/CurveItems.h"
#include "history/CurveView.h"
#include "history/RecordFile.h"
#include "history/TimeOfDay.h"
#include "platform/Canvas.h"
#include "render/RenderCommandLine.h"
#include "render/RenderOptionValues.h"
#include "render/RenderOutput.h"

#include <memory>
#include <ostream>

namespace vx30 {

namespace {

// The option readers: each takes one value into the options, or says why
// not.

std::string ReadRecordName(const std::string& value, CurveOptions& options) {
    // An empty name is refused here, so the loader is never asked to open "".
    if (value.empty()) {
        return "--record wants a file name";
    }
    options.Record = value;
    return {};
}

std::string ReadItem(const std::string& value, CurveOptions& options) {
    // The bounds come from CurveItemCount, TimeWindowCount and MinutesPerDay, while the messages
    // spell out 8, 6 and 1439. The two must change together.
    const auto item = ParseWholeNumber(value, 1, CurveItemCount);
    if (!item) {
        return "--item wants a whole number from 1 to 8, not '" + value + "'";
    }
    options.Item = static_cast<int>(*item);
    return {};
}

std::string ReadWindow(const std::string& value, CurveOptions& options) {
    const auto index = ParseWholeNumber(value, 0, TimeWindowCount - 1);
    if (!index) {
        return "--window wants a whole number from 0 to 6, not '" + value + "'";
    }
    options.WindowIndex = static_cast<int>(*index);
    return {};
}

std::string ReadFirstMinute(const std::string& value, CurveOptions& options) {
    const auto minute = ParseWholeNumber(value, 0, MinutesPerDay - 1);
    if (!minute) {
        return "--first-minute wants a whole number from 0 to 1439, not '" + value + "'";
    }
    options.FirstMinute = static_cast<int32_t>(*minute);
    return {};
}

// Loads the day file the options name. A short file is drawn as far as it
// goes, with a note on err; one that cannot be read gives nothing and the
// reason on err.
std::unique_ptr<CurveRecord> LoadCurveRecord(const std::string& path, std::ostream& err) {
    // A day record is over a megabyte: not for the stack.
    auto record = std::make_unique<CurveRecord>();
    std::string reason;
    // A short file still returns the record, so the graph shows gaps instead of the command
    // failing.
    switch (LoadRecordFile(path, *record, &reason)) {
    case RecordFileLoad::Whole:
        break;
    case RecordFileLoad::Short:
        err << "vx30-render curve: note: " << path
            << " is shorter than a day file; the seconds it does not hold are drawn as gaps\n";
        break;
    // Missing and Failed both end the command, and the message carries the loader's reason text.
    case RecordFileLoad::Missing:
    case RecordFileLoad::Failed:
        ReportFailure("curve", "cannot read " + path + ": " + reason, err);
        return nullptr;
    }
    return record;
}

} // namespace

const char* CurveCommandUsage() {
    return "usage: vx30-render curve --record FILE.rec -o graph.png\n"
           "                        [--item 1..8] [--window 0..6] [--first-minute 0..1439]\n"
           "Draws the curve page's graph of one item from a day file and writes a PNG.\n"
           "Items: 1 engine speed, 2 coolant temperature, 3 keyswitch battery, 4 battery,\n"
           "5 intake manifold pressure, 6 oil pressure, 7 intake manifold temperature,\n"
           "8 fuel rate. Windows: 0 10 min, 1 15 min, 2 30 min, 3 1 h, 4 2 h, 5 4 h, 6 8 h.\n"
           "Defaults: --item 1 --window 2 --first-minute 0. A window that would end after\n"
           "24:00 is moved back to end the day, as the page's scroll bar does.\n";
}

std::string ParseCurveOptions(const std::vector<std::string>& arguments, CurveOptions& options,
                              bool& helpAsked) {
    // Built once on first use. The flag after each name pair is true only for --record, the option
    // the usage shows as required; the others keep the CurveOptions defaults.
    static const std::vector<OptionReader<CurveOptions>> readers = {
        {{"--record", false}, true, ReadRecordName},
        OutputOption<CurveOptions>(),
        {{"--item", false}, false, ReadItem},
        {{"--window", false}, false, ReadWindow},
        {{"--first-minute", false}, false, ReadFirstMinute},
    };
    return ReadCommandLine(arguments, readers, options, helpAsked);
}

int32_t FittedFirstMinute(int32_t firstMinute, int windowIndex) {
    CurveViewState view;
    view.ScrollPosition = firstMinute;
    // An index outside the list falls back to window 0 instead of indexing past it. ScrollPageSize
    // is the window's length in minutes.
    view.ScrollPageSize = TimeWindow(IsTimeWindowIndex(windowIndex) ? windowIndex : 0).Minutes;
    // FitWindow moves the position back so the window ends by 24:00. For example, minute 1430 with
    // window 2 (30 min) becomes 1410, while minute 600 stays 600.
    FitWindow(view);
    return view.ScrollPosition;
}

QImage RenderCurveGraph(const CurveRecord& record, int item, int windowIndex, int32_t firstMinute) {
    // The image size is fixed by MakeCurveImage; no option changes it.
    Canvas image = MakeCurveImage();
    CurveGraph graph;
    SetupGraph(graph, item, windowIndex, CanvasGraphSurface(image));
    // The axes and the curve use the same fitted minute, so the time labels line up with the data.
    const int32_t first = FittedFirstMinute(firstMinute, windowIndex);
    DrawAxes(graph, image, first);
    DrawCurve(graph, image, first, record);
    return image.Image();
}

int RunCurveCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    CurveOptions options;
    bool helpAsked = false;
    const std::string error = ParseCurveOptions(arguments, options, helpAsked);
    if (const std::optional<int> exit =
            EndAfterOptions("curve", error, helpAsked, CurveCommandUsage(), out, err)) {
        return *exit;
    }
    // The record is over a megabyte, so it lives on the heap. A null pointer means the failure has
    // already been reported on err.
    const std::unique_ptr<CurveRecord> record = LoadCurveRecord(options.Record, err);
    if (!record) {
        return RenderExitFailure;
    }
    const QImage graph =
        RenderCurveGraph(*record, options.Item, options.WindowIndex, options.FirstMinute);
    // The exit code comes from writing the PNG to the --output path.
    return WriteCommandPng("curve", graph, options.Output, err);
}

} // namespace vx30
