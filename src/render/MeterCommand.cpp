/*
 * Implements the meter subcommand. It builds live tables from command line entries, then sets up,
 * resets and refreshes a meter page once, and writes the page as a PNG. Readers parse one --byte,
 * --word, --dword, --param or --adtc entry at a time into tables that start zeroed, refusing any
 * index already marked valid. After a clean parse, the trouble code count is derived from the
 * valid records. RenderMeterPage copies the tables into a fresh ProgramState, can load item names
 * from a language file, and then drives the page's setup, reset, refresh and compose in that
 * order.
 */
#include "render/MeterCommand.h"

#include "draw/ImageLists.h"
#include "draw/MeterPage.h"
#include "platform/IniFile.h"
#include "protocol/ItemRowTable.h"
#include "protocol/LiveTableOps.h"
#include "render/RenderCommandLine.h"
#include "render/RenderOptionValues.h"
#include "render/RenderOutput.h"
#include "session/ProgramState.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"

#include <ostream>

namespace vx30 {

namespace {

// "I=RAW" with both parts whole numbers in their ranges.
bool ParseAssignment(const std::string& text, long indexMax, long rawMin, long rawMax, long& index,
                     long& raw, long indexMin = 0) {
    // The text splits at the first '='. Both the index before it and everything after it must
    // parse as whole numbers within their bounds.
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    // indexMin defaults to 0 for the item arrays. Parameters pass 1 because their ids are 1-based.
    const auto i = ParseWholeNumber(text.substr(0, equals), indexMin, indexMax);
    const auto r = ParseWholeNumber(text.substr(equals + 1), rawMin, rawMax);
    if (!i || !r) {
        return false;
    }
    // The outputs are written only when both parts parse, so a refused entry leaves index and raw
    // untouched.
    index = *i;
    raw = *r;
    return true;
}

// "R:LAMP,FMI,OCC,SPN,HOURS"; the SPN may be given signed or unsigned, as
// the controller's 32 bits are read either way.
bool ParseAdtc(const std::string& text, long& recordNumber, AdtcRecord& record) {
    // The record number comes before the colon, and the five fields follow it, separated by
    // commas.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    // The record number R is 1-based, up to AdtcCapacity. ReadAdtc subtracts 1 from it to index
    // AdtcList.
    const auto number = ParseWholeNumber(text.substr(0, colon), 1, AdtcCapacity);
    if (!number) {
        return false;
    }
    struct Field {
        long Min, Max;
    };
    // Bounds for LAMP, FMI, OCC, SPN and HOURS, in that order. The SPN bounds span both signed and
    // unsigned 32-bit readings, so -1 and 4294967295 store the same bits.
    constexpr Field fields[5] = {
        {0, 255}, {0, 255}, {0, 255}, {INT32_MIN, UINT32_MAX}, {0, UINT32_MAX}};
    long values[5] = {};
    size_t start = colon + 1;
    for (int i = 0; i < 5; ++i) {
        // The first four fields end at a comma, and the last runs to the end of the text. For
        // example, "5:1,2,3,110,2000" gives record 5, lamp 1, FMI 2, OCC 3, SPN 110 and hours
        // 2000.
        const size_t comma = i < 4 ? text.find(',', start) : text.size();
        // A missing comma means fewer than five fields, and the entry is refused.
        if (comma == std::string::npos) {
            return false;
        }
        const auto value =
            ParseWholeNumber(text.substr(start, comma - start), fields[i].Min, fields[i].Max);
        if (!value) {
            return false;
        }
        values[i] = *value;
        // The next field starts just past this comma. After the last field, start runs beyond the
        // text but is no longer used.
        start = comma + 1;
    }
    // Nothing is written until all five fields have parsed, so a refused entry leaves recordNumber
    // and record as they were.
    recordNumber = *number;
    record.LampStatus = static_cast<uint8_t>(values[0]);
    record.Fmi = static_cast<uint8_t>(values[1]);
    record.OccurrenceCount = static_cast<uint8_t>(values[2]);
    record.Spn = static_cast<uint32_t>(values[3]);
    record.EngineHours = static_cast<uint32_t>(values[4]);
    return true;
}

// The option readers: each takes one value into the options, or says why
// not. An entry given twice is refused: the second would silently win.

std::string GivenTwice(const char* option, long index) {
    // For example, this gives "--byte 3 is given twice".
    return std::string(option) + " " + std::to_string(index) + " is given twice";
}

std::string ReadByteItem(const std::string& value, MeterOptions& options) {
    long index = 0, raw = 0;
    if (!ParseAssignment(value, ByteItemCount, 0, 255, index, raw)) {
        return "--byte wants I=RAW with I from 0 to 35 and RAW from 0 to 255, not '" + value + "'";
    }
    // In the zeroed tables, valid stays 0 until an entry sets it, so the same flag marks an index
    // as already given.
    if (options.Tables.J1939ByteItems[index].valid) {
        return GivenTwice("--byte", index);
    }
    // Stores valid = 1 with the raw value, so the refresh treats the item as present.
    options.Tables.J1939ByteItems[index] = {1, static_cast<uint8_t>(raw)};
    return {};
}

std::string ReadWordItem(const std::string& value, MeterOptions& options) {
    long index = 0, raw = 0;
    if (!ParseAssignment(value, WordItemCount, 0, 65535, index, raw)) {
        return "--word wants I=RAW with I from 0 to 24 and RAW from 0 to 65535, not '" + value +
               "'";
    }
    if (options.Tables.J1939WordItems[index].valid) {
        return GivenTwice("--word", index);
    }
    options.Tables.J1939WordItems[index] = {1, static_cast<uint16_t>(raw)};
    return {};
}

std::string ReadDWordItem(const std::string& value, MeterOptions& options) {
    long index = 0, raw = 0;
    if (!ParseAssignment(value, DWordItemCount, 0, UINT32_MAX, index, raw)) {
        return "--dword wants I=RAW with I from 0 to 5 and RAW from 0 to 4294967295, not '" +
               value + "'";
    }
    if (options.Tables.J1939DWordItems[index].valid) {
        return GivenTwice("--dword", index);
    }
    options.Tables.J1939DWordItems[index] = {1, static_cast<uint32_t>(raw)};
    return {};
}

std::string ReadParameter(const std::string& value, MeterOptions& options) {
    long id = 0, raw = 0;
    // VALUE covers the whole int32_t range, so the cast below keeps it exactly.
    if (!ParseAssignment(value, ParameterCount, INT32_MIN, INT32_MAX, id, raw, 1)) {
        return "--param wants ID=VALUE with ID from 1 to 32 and a 32-bit signed VALUE, not '" +
               value + "'";
    }
    // id is at least 1, so id - 1 indexes ParameterList from 0.
    if (options.Tables.ParameterList[id - 1].valid) {
        return GivenTwice("--param", id);
    }
    options.Tables.ParameterList[id - 1] = {1, static_cast<int32_t>(raw)};
    return {};
}

std::string ReadAdtc(const std::string& value, MeterOptions& options) {
    long number = 0;
    AdtcRecord record;
    if (!ParseAdtc(value, number, record)) {
        return "--adtc wants R:LAMP,FMI,OCC,SPN,HOURS with R from 1 to 100, LAMP, FMI and OCC "
               "from 0 to 255, a 32-bit SPN and HOURS from 0 to 4294967295, not '" +
               value + "'";
    }
    // The record number is at least 1, so number - 1 indexes AdtcList from 0.
    if (options.Tables.AdtcList[number - 1].valid) {
        return GivenTwice("--adtc", number);
    }
    options.Tables.AdtcList[number - 1] = {1, record};
    return {};
}

std::string ReadRange(const std::string& value, MeterOptions& options) {
    // Any finite value is stored as given; no range is enforced.
    const auto range = ParseFiniteDouble(value);
    if (!range) {
        return "--range wants a finite number of kilometres, not '" + value + "'";
    }
    options.EstimatedRange = *range;
    return {};
}

std::string ReadLanguage(const std::string& value, MeterOptions& options) {
    // Any value from 0 to 255 is accepted, while the usage names only 0, 1 and 2.
    const auto language = ParseWholeNumber(value, 0, 255);
    if (!language) {
        return "--lang wants a whole number from 0 to 255, not '" + value + "'";
    }
    options.LanguageIndex = static_cast<uint8_t>(*language);
    return {};
}

std::string ReadLanguageFile(const std::string& value, MeterOptions& options) {
    if (value.empty()) {
        return "--language-file wants a file name";
    }
    options.LanguageFile = value;
    return {};
}

} // namespace

const char* MeterCommandUsage() {
    return "usage: vx30-render meter [--byte I=RAW]... [--word I=RAW]... [--dword I=RAW]...\n"
           "                        [--range KM] [--param ID=VALUE]...\n"
           "                        [--adtc R:LAMP,FMI,OCC,SPN,HOURS]... [--lang N]\n"
           "                        [--language-file FILE] -o page.png\n"
           "Sets up the meter page, resets it and refreshes it once from live tables that\n"
           "start zeroed and hold the given entries, then writes the whole 1010x610 page.\n"
           "  --byte I=RAW    J1939 byte item I (0..35) = RAW (0..255)\n"
           "  --word I=RAW    J1939 word item I (0..24) = RAW (0..65535)\n"
           "  --dword I=RAW   J1939 double-word item I (0..5) = RAW (0..4294967295)\n"
           "  --range KM      the estimated range on the fuel in the tank\n"
           "  --param ID=V    controller parameter ID (1..32) = V (32-bit signed);\n"
           "                  22 newest trouble code record, 23 records held, 29 alert\n"
           "  --adtc R:...    trouble code record R (1..100): lamp status, FMI and\n"
           "                  occurrence count (0..255), SPN, engine hours (0.05 h units)\n"
           "  --lang N        language index (0 English, 1 Traditional, 2 Simplified Chinese)\n"
           "  --language-file FILE  item names for the box's SPN line (none otherwise)\n";
}

std::string ParseMeterOptions(const std::vector<std::string>& arguments, MeterOptions& options,
                              bool& helpAsked) {
    // Built once on first use. The table options carry true beside their names, matching the "..."
    // the usage shows for options given once per index.
    static const std::vector<OptionReader<MeterOptions>> readers = {
        {{"--byte", true}, false, ReadByteItem},
        {{"--word", true}, false, ReadWordItem},
        {{"--dword", true}, false, ReadDWordItem},
        {{"--param", true}, false, ReadParameter},
        {{"--adtc", true}, false, ReadAdtc},
        {{"--range", false}, false, ReadRange},
        {{"--lang", false}, false, ReadLanguage},
        {{"--language-file", false}, false, ReadLanguageFile},
        OutputOption<MeterOptions>(),
    };
    const std::string error = ReadCommandLine(arguments, readers, options, helpAsked);
    // ADTC_Number is derived only after a clean parse without help, by counting the valid records
    // wherever they sit. For example, --adtc 1:... and --adtc 7:... give 2.
    if (error.empty() && !helpAsked) {
        options.Tables.ADTC_Number = CountValidAdtc(options.Tables);
    }
    return error;
}

QImage RenderMeterPage(const MeterOptions& options, std::string& error) {
    ProgramState state;
    // Assigning to the LiveTables base copies every live table into the state. The state's other
    // fields keep their defaults until the lines below set some of them.
    static_cast<LiveTables&>(state) = options.Tables;
    state.EstimatedRange = options.EstimatedRange;
    state.LanguageIndex = options.LanguageIndex;
    // Without a language file, the item name cells stay as ProgramState made them, and the SPN
    // line gets no names.
    if (!options.LanguageFile.empty()) {
        std::string content;
        std::string reason;
        // When the file cannot be read, the function returns a null image with error set, which
        // RunMeterCommand detects through isNull.
        if (IniFile(options.LanguageFile).ReadContent(content, reason) != IniReadStatus::Ok) {
            error = "cannot read the language file " + options.LanguageFile + ": " + reason;
            return {};
        }
        // Rows run from 1 to ItemRowCount. Each name is looked up under key ItemListSPNName<row>
        // in the chosen language, with "" as the fallback argument.
        for (int row = 1; row <= ItemRowCount; ++row) {
            state.ItemTexts.Cells[row][ItemNameColumn] = LanguageTextIn(
                content, state.LanguageIndex, "ItemListSPNName" + std::to_string(row), "");
        }
    }
    // The same image list is passed to both setup and refresh.
    const GaugeImageList& images = ImageList24x24();
    MeterPage page;
    // The page is set up, reset and refreshed once, as the usage describes. Compose then produces
    // the whole page image.
    SetupMeterPage(page, &images);
    ResetMeterPage(page);
    RefreshMeterPage(page, state, &images);
    return ComposeMeterPage(page);
}

int RunMeterCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    MeterOptions options;
    bool helpAsked = false;
    const std::string error = ParseMeterOptions(arguments, options, helpAsked);
    if (const std::optional<int> exit =
            EndAfterOptions("meter", error, helpAsked, MeterCommandUsage(), out, err)) {
        return *exit;
    }
    std::string renderError;
    const QImage page = RenderMeterPage(options, renderError);
    // A null page means RenderMeterPage failed, and renderError holds the reason passed to
    // ReportFailure.
    if (page.isNull()) {
        return ReportFailure("meter", renderError, err);
    }
    return WriteCommandPng("meter", page, options.Output, err);
}

} // namespace vx30
