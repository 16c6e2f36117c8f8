// Checks the delivered "VX-30 Language.ini" against what the program reads
// from it. The file is data that translators edit by hand, so these checks
// catch the usual slips: a misspelt or missing key, a key given twice, a row
// name that no longer starts with its SPN, text pasted into the wrong
// language's section, or an editor that saved the file in another encoding.

#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vx30::content {
namespace {

const std::string LanguageFilePath =
    std::string(VX30_SOURCE_DIR) + "/resources/lang/VX-30 Language.ini";

// The reader cuts longer values; a cut text would show half a sentence.
constexpr std::size_t LongestValue = 2047;

constexpr int ItemRowCount = 67;

// The SPN number of each item list row, row 1 first. Rows 65 to 67 carry the
// numbers 1, 2 and 3 of the three computed values.
constexpr std::uint32_t RowSpn[ItemRowCount] = {
    51,  52,  82,  84,  91,   92,   94,   96,   97,   98,   100,  102,  103,  105, 106, 107, 108,
    109, 110, 111, 114, 115,  123,  127,  157,  158,  161,  164,  167,  168,  172, 173, 174, 175,
    176, 177, 182, 183, 184,  185,  190,  191,  244,  245,  247,  250,  441,  512, 513, 515, 517,
    523, 524, 573, 975, 1136, 1137, 1138, 1172, 1239, 1240, 1349, 1382, 1387, 1,   2,   3};

// Every key the program reads from a language section, besides the two
// numbered families that RequiredKeys() adds.
const char* const FixedKeys[] = {
    // main window
    "VX30_Main->Caption",
    "Setting->Caption",
    "Rs232Setting->Caption",
    "DisplaySetting->Caption",
    "Help->Caption",
    "VX30RemoteDsiplayHelp->Caption",
    "VX30Context->Caption",
    "AboutVX30->Caption",
    "AboutTervane->Caption",
    "System->Caption",
    "LanguageSelect1->Caption",
    "Exit->Caption",
    "TabSheet1->Caption",
    "TabSheet2->Caption",
    "TabSheet3->Caption",
    "TabSheet4->Caption",
    "TabSheet5->Caption",
    "TabSheet6->Caption",
    "VX30_Info->Caption",
    "FirmwareVersion->Caption",
    "BarcodeNo->Caption",
    "DeviceAddress->Caption",
    "LoadPicture->Caption",
    "DownloadPicture->Caption",
    "UploadPicture->Caption",
    "DefaultPicture->Caption",
    "CancelAction->Caption",
    "StringGrid2->Cells_1_0",
    "SaveParameters->Caption",
    "SaveParameters->NotRead",
    "LoadParameters->Caption",
    "EventLog1->Caption",
    // event log window
    "EventLog->Caption",
    "EventLog->KindLabel",
    "EventLog->AllKinds",
    "EventLog->DateFilter",
    "EventLog->ToLabel",
    "EventLog->RefreshButton",
    // the main window's notes on its event history
    "EventHistory->OpenLater",
    "EventLog->ExportButton",
    "EventLog->Column1",
    "EventLog->Column2",
    "EventLog->Column3",
    "EventLog->Column4",
    "EventLog->Column5",
    "EventLog->ExportProgress",
    "EventLog->NotOpen",
    "EventLog->SetAside",
    "EventLog->Count",
    "EventLog->NewestShown",
    "EventLog->ReadFailed",
    "EventLog->WriteFailed",
    "EventLog->Written",
    "ReturnHome->Hint",
    "SaveParameters->Failed",
    "LoadParameters->Failed",
    "LoadParameters->Refused",
    "LoadParameters->NoFile",
    // event details, link-down reasons
    "Event->FieldLamps",
    "Event->FieldOccurrences",
    "Event->FieldPreviousOccurrences",
    "Event->FieldEngineHours",
    "Event->FieldFirmware",
    "Event->FieldReason",
    "Event->FieldOutcome",
    "Event->FieldParameters",
    "Event->FieldBlocks",
    "Event->FieldNote",
    "Event->Field",
    "Event->FieldJoin",
    "Event->LampProtect",
    "Event->LampAmber",
    "Event->LampRed",
    "Event->LampMil",
    "Event->LampJoin",
    "Event->LampsNone",
    "Event->Succeeded",
    "Event->Failed",
    "Event->ParametersNone",
    "Event->ParameterChange",
    "Event->Acknowledged",
    "Event->NotAcknowledged",
    "Event->ReadBack",
    "Event->NotReadBack",
    "Event->ChangeDetail",
    "Event->ChangeJoin",
    "Event->ReasonEcho",
    "Event->ReasonIdentity",
    "Event->ReasonSilent",
    "Event->ReasonClosed",
    "Event->ReasonState",
    "Event->ReasonMissingSpn",
    "Event->ReasonMissingSpns",
    "Event->ReasonMissingParameter",
    "Event->ReasonMissingParameters",
    "Event->ReasonPortGone",
    "Event->ReplyAllParameters",
    "Event->ReplyParameters",
    "Event->ReplyByteItems",
    "Event->ReplyWordItems",
    "Event->ReplyDWordItems",
    "Event->SpnNamed",
    "Event->ListJoin",
    "Event->ListLast",
    "Event->ListMore",
    // language dialog
    "Language_Select->Caption",
    "Language_Select->RadioGroup1->Caption",
    "Language_Select->But_OK->Caption",
    "Language_Select->But_Cancel->Caption",
    // about windows
    "AboutVX30Remote->Caption",
    "AboutVX30Remote->Label1",
    "AboutVX30Remote->Label2",
    "AboutVX30Remote->Label3",
    "AboutVX30Remote->Label4",
    "AboutVX30Remote->Label5",
    "AboutTervaneCompany->Caption",
    "AboutTervaneCompany->Memo1",
    "AboutTervaneCompany->Memo2",
    // display and unit setting window
    "DisplayUnitSetting->Caption",
    "DisplayUnitSetting->GroupBox1",
    "DisplayUnitSetting->GroupBox2",
    "DisplayUnitSetting->GroupBox3",
    "DisplayUnitSetting->GroupBox4",
    "DisplayUnitSetting->GroupBox5",
    "DisplayUnitSetting->Label1",
    "DisplayUnitSetting->Label2",
    "DisplayUnitSetting->Label3",
    "DisplayUnitSetting->Label4",
    "DisplayUnitSetting->Label5",
    "DisplayUnitSetting->Label6",
    "DisplayUnitSetting->Label7",
    "DisplayUnitSetting->Label8",
    "DisplayUnitSetting->Label9",
    "DisplayUnitSetting->Label10",
    "DisplayUnitSetting->Label14",
    "DisplayUnitSetting->Label15",
    "DisplayUnitSetting->Label16",
    "DisplayUnitSetting->Label17",
    "DisplayUnitSetting->Label18",
    "DisplayUnitSetting->Label20",
    "DisplayUnitSetting->Label21",
    "DisplayUnitSetting->Label22",
    // RS-232 setting window
    "RS232SettingForm->Caption",
    "RS232SettingForm->GroupBox1->Caption",
    "RS232SettingForm->Label1->Caption",
    "RS232SettingForm->Label2->Caption",
    "RS232SettingForm->Label3->Caption",
    "RS232SettingForm->Label4->Caption",
    "RS232SettingForm->Label5->Caption",
    "RS232SettingForm->Label6->Caption",
    "RS232SettingForm->Label7->Caption",
    "RS232SettingForm->But_Exit->Caption",
    // cover picture warning
    "LoadPicture->Title",
    "LoadPicture->Message",
    // service report and its dialog
    "ServiceReport->Title",
    "ServiceReport->MadeAt",
    "ServiceReport->Model",
    "ServiceReport->ModelText",
    "ServiceReport->Firmware",
    "ServiceReport->Barcode",
    "ServiceReport->DeviceAddress",
    "ServiceReport->EngineHours",
    "ServiceReport->SinceService",
    "ServiceReport->ServiceInterval",
    "ServiceReport->HoursUnit",
    "ServiceReport->NoInterval",
    "ServiceReport->ServiceDue",
    "ServiceReport->NoLink",
    "ServiceReport->DemoMode",
    "ServiceReport->MeterTitle",
    "ServiceReport->CodesTitle",
    "ServiceReport->CodesNone",
    "ServiceReport->ColumnNumber",
    "ServiceReport->ColumnHours",
    "ServiceReport->ColumnSpn",
    "ServiceReport->ColumnFmi",
    "ServiceReport->ColumnLamps",
    "ServiceReport->ColumnOccurrences",
    "ServiceReport->UnknownSpn",
    "ServiceReport->LampProtect",
    "ServiceReport->LampAmber",
    "ServiceReport->LampRed",
    "ServiceReport->LampMalfunction",
    "ServiceReport->EventsTitle",
    "ServiceReport->EventsNone",
    "ServiceReport->EventsUnreadable",
    "ServiceReport->EventsNewestOnly",
    "ServiceReport->ColumnTime",
    "ServiceReport->ColumnEvent",
    "ServiceReport->ColumnDetail",
    "ServiceReport->EventCodeAppeared",
    "ServiceReport->EventCodeCleared",
    "ServiceReport->EventCodeCount",
    "ServiceReport->EventLinkUp",
    "ServiceReport->EventLinkDown",
    "ServiceReport->EventParameterWrite",
    "ServiceReport->EventWriteFailed",
    "ServiceReport->CurvesTitle",
    "ServiceReport->CurvesNone",
    "ServiceReport->NotesTitle",
    "ServiceReport->Page",
    "ServiceReport1->Caption",
    "ServiceReportDialog->Caption",
    "ServiceReportDialog->Notes",
    "ServiceReportDialog->Days",
    "ServiceReportDialog->But_OK",
    "ServiceReportDialog->But_Cancel",
    "ServiceReportDialog->SaveCaption",
    "ServiceReportDialog->SaveFailed",
    // the web page
    "Web->FleetTitle",
    "Web->Filter",
    "Web->StreamBroken",
    "Web->Running",
    "Web->GatewayOnline",
    "Web->GatewayOffline",
    "Web->LastCycle",
    "Web->NoCycle",
    "Web->NoControllers",
    "Web->NoMatch",
    "Web->Back",
    "Web->Missing",
    "Web->EventsTitle",
    "Web->CurveDay",
    "Web->CurveItem",
    "Web->CurveNoData",
    "Web->Frames",
    "Web->EventPictureUpload",
    "Web->EventPictureDownload",
    "Web->EventPictureDefault",
    "Web->EventProgramStart",
    "Web->EventProgramStop",
    "Web->EventGatewayStart",
    "Web->EventGatewayStop",
    "Web->LanguageName0",
    "Web->LanguageName1",
    "Web->LanguageName2",
    // Home Assistant entity and device names of the gateway
    "HomeAssistant->engine_speed",
    "HomeAssistant->coolant_temperature",
    "HomeAssistant->keyswitch_battery",
    "HomeAssistant->battery",
    "HomeAssistant->boost_pressure",
    "HomeAssistant->oil_pressure",
    "HomeAssistant->intake_temperature",
    "HomeAssistant->engine_load",
    "HomeAssistant->accelerator_pedal",
    "HomeAssistant->fuel_rate",
    "HomeAssistant->engine_hours",
    "HomeAssistant->vehicle_speed",
    "HomeAssistant->trip_distance",
    "HomeAssistant->total_distance",
    "HomeAssistant->fuel_level",
    "HomeAssistant->estimated_range",
    "HomeAssistant->link",
    "HomeAssistant->adtc_alert",
    "HomeAssistant->adtc_count",
    "HomeAssistant->trouble_code",
    "HomeAssistant->gateway",
    "HomeAssistant->online",
    "HomeAssistant->controllers_linked",
    "HomeAssistant->reconnects",
    "HomeAssistant->outbox",
    // why a network port failed
    "PortError->ServerClosed",
    "PortError->WouldNotSet",
    "PortError->NoBinary",
    "PortError->TakesNoData",
    "PortError->NoAnswer",
    "PortError->NoResolve",
};

std::string RowNameKey(int row) {
    return "ItemListSPNName" + std::to_string(row);
}

std::vector<std::string> RequiredKeys() {
    std::vector<std::string> keys(std::begin(FixedKeys), std::end(FixedKeys));
    for (int column = 1; column <= 4; ++column) {
        keys.push_back("ItemListF0" + std::to_string(column));
    }
    for (int row = 1; row <= ItemRowCount; ++row) {
        keys.push_back(RowNameKey(row));
    }
    return keys;
}

// Section and key names match without regard to case, as the reader does.
std::string Folded(const std::string& name) {
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return folded;
}

std::string TrimmedBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

struct Entry {
    std::string Key;
    std::string Value;
    int Line = 0;
};

struct Section {
    std::string Name;
    int Line = 0;
    std::vector<Entry> Entries;
};

struct ParsedFile {
    std::vector<Section> Sections;
    std::vector<std::string> Problems; // lines that are neither header, pair, comment nor blank
};

ParsedFile ParseIni(const std::string& text) {
    ParsedFile parsed;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        line = TrimmedBlanks(line);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                parsed.Problems.push_back("line " + std::to_string(lineNumber) +
                                          ": unterminated section header");
                continue;
            }
            parsed.Sections.push_back(
                {TrimmedBlanks(line.substr(1, line.size() - 2)), lineNumber, {}});
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            parsed.Problems.push_back("line " + std::to_string(lineNumber) + ": no '=' in \"" +
                                      line + "\"");
            continue;
        }
        if (parsed.Sections.empty()) {
            parsed.Problems.push_back("line " + std::to_string(lineNumber) +
                                      ": key before the first section");
            continue;
        }
        parsed.Sections.back().Entries.push_back({TrimmedBlanks(line.substr(0, equals)),
                                                  TrimmedBlanks(line.substr(equals + 1)),
                                                  lineNumber});
    }
    return parsed;
}

class DeliveredLanguageFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Loaded = ReadWholeFile(LanguageFilePath, Bytes);
        if (Loaded) {
            File = ParseIni(Bytes);
        }
    }

    void SetUp() override { ASSERT_TRUE(Loaded) << "cannot read " << LanguageFilePath; }

    // The section the program reads for a language; null when absent.
    static const Section* FindSection(const std::string& name) {
        for (const auto& section : File.Sections) {
            if (Folded(section.Name) == Folded(name)) {
                return &section;
            }
        }
        return nullptr;
    }

    // The value the reader returns: the first pair with that key.
    static const Entry* FindEntry(const Section& section, const std::string& key) {
        for (const auto& entry : section.Entries) {
            if (Folded(entry.Key) == Folded(key)) {
                return &entry;
            }
        }
        return nullptr;
    }

    static inline bool Loaded = false;
    static inline std::string Bytes;
    static inline ParsedFile File;
};

const char* const LanguageSections[] = {"0", "1", "2"};

TEST(Utf8Check, AcceptsWellFormedAndRejectsMalformedSequences) {
    struct Case {
        const char* Text;
        bool Valid;
        std::size_t BadOffset;
    };
    const Case cases[] = {
        {"plain", true, 0},
        {"\xE2\x84\x83 \xE7\xB9\x81 \xF0\x9F\x98\x80", true, 0}, // ℃, 繁, an emoji
        {"ab\x80", false, 2},                                    // stray continuation byte
        {"a\xC0\xAF", false, 1},                                 // overlong '/'
        {"\xE7\xB9", false, 0},                                  // cut short at the end
        {"x\xED\xA0\x80", false, 1},                             // UTF-16 surrogate
        {"\xF4\x90\x80\x80", false, 0},                          // above U+10FFFF
        {"\xE7\x41\x41", false, 0},                              // lead without continuation
        {"\xFF", false, 0},
    };
    for (const auto& c : cases) {
        std::vector<char32_t> points;
        std::size_t badOffset = 0;
        EXPECT_EQ(DecodeUtf8(c.Text, points, badOffset), c.Valid) << c.Text;
        if (!c.Valid) {
            EXPECT_EQ(badOffset, c.BadOffset) << c.Text;
        }
    }
}

TEST_F(DeliveredLanguageFile, IsUtf8WithoutByteOrderMarkOrControlCharacters) {
    EXPECT_FALSE(StartsWithByteOrderMark(Bytes));
    std::vector<char32_t> points;
    std::size_t badOffset = 0;
    ASSERT_TRUE(DecodeUtf8(Bytes, points, badOffset))
        << "invalid UTF-8 at byte " << badOffset << " (line "
        << 1 + std::count(Bytes.begin(), Bytes.begin() + badOffset, '\n') << ")";
    for (char32_t point : points) {
        EXPECT_FALSE(point < 0x20 && point != '\n' && point != '\r' && point != '\t')
            << "control character U+" << std::hex << static_cast<unsigned>(point);
    }
}

TEST_F(DeliveredLanguageFile, HoldsExactlyTheThreeLanguageSectionsAndOnlyWellFormedLines) {
    EXPECT_TRUE(File.Problems.empty()) << ::testing::PrintToString(File.Problems);
    std::vector<std::string> names;
    for (const auto& section : File.Sections) {
        names.push_back(section.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(DeliveredLanguageFile, NoSectionGivesAKeyTwice) {
    for (const auto& section : File.Sections) {
        std::map<std::string, int> firstLine;
        for (const auto& entry : section.Entries) {
            const auto [it, inserted] = firstLine.emplace(Folded(entry.Key), entry.Line);
            EXPECT_TRUE(inserted) << "section " << section.Name << ": key " << entry.Key
                                  << " on line " << entry.Line << " repeats line " << it->second;
        }
    }
}

TEST_F(DeliveredLanguageFile, EverySectionGivesEveryKeyTheProgramReadsAUsableText) {
    for (const char* name : LanguageSections) {
        const Section* section = FindSection(name);
        ASSERT_NE(section, nullptr) << "section " << name;
        for (const auto& key : RequiredKeys()) {
            const Entry* entry = FindEntry(*section, key);
            if (entry == nullptr) {
                ADD_FAILURE() << "section " << name << " lacks " << key;
                continue;
            }
            const std::string& value = entry->Value;
            EXPECT_FALSE(value.empty()) << "section " << name << ": " << key << " is empty";
            EXPECT_LE(value.size(), LongestValue) << "section " << name << ": " << key;
            // The reader strips one pair of enclosing quotes, which would eat
            // part of the text.
            const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                                (value.front() == '"' || value.front() == '\'');
            EXPECT_FALSE(quoted) << "section " << name << ": " << key << " = " << value;
        }
    }
}

TEST_F(DeliveredLanguageFile, EverySectionHoldsOnlyKeysTheProgramReads) {
    std::set<std::string> known;
    for (const auto& key : RequiredKeys()) {
        known.insert(Folded(key));
    }
    for (const auto& section : File.Sections) {
        for (const auto& entry : section.Entries) {
            EXPECT_EQ(known.count(Folded(entry.Key)), 1u)
                << "section " << section.Name << " line " << entry.Line
                << ": the program never reads " << entry.Key;
        }
    }
}

TEST_F(DeliveredLanguageFile, EveryRowNameStartsWithItsRowsSpnNumberThenAName) {
    for (const char* name : LanguageSections) {
        const Section* section = FindSection(name);
        ASSERT_NE(section, nullptr) << "section " << name;
        for (int row = 1; row <= ItemRowCount; ++row) {
            const Entry* entry = FindEntry(*section, RowNameKey(row));
            if (entry == nullptr) {
                continue; // reported by the key test
            }
            const std::string& value = entry->Value;
            const std::string number = std::to_string(RowSpn[row - 1]);
            // The digits must end where the number ends: row 65 ("1") must
            // not pass on a name that begins "1382".
            const bool startsWithNumber =
                value.compare(0, number.size(), number) == 0 && value.size() > number.size() &&
                !(value[number.size()] >= '0' && value[number.size()] <= '9');
            EXPECT_TRUE(startsWithNumber)
                << "section " << name << " row " << row << " (SPN " << number << "): " << value;
            const auto nameStart = value.find_first_not_of(" -:", number.size());
            EXPECT_NE(nameStart, std::string::npos)
                << "section " << name << " row " << row << " has a number but no name";
        }
    }
}

TEST_F(DeliveredLanguageFile, EnglishCoverPictureWarningKeepsItsExactText) {
    const Section* english = FindSection("0");
    ASSERT_NE(english, nullptr);
    const Entry* message = FindEntry(*english, "LoadPicture->Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Value, "Bitmap Format must be 320x240 1bit Bitmap!");
}

// Characters that exist in only one of the two Chinese scripts. A text that
// carries one of them in the other script's section was pasted into the
// wrong section or converted by the wrong tool.
const char32_t TraditionalOnly[] = {U'發', U'動', U'機', U'溫', U'壓', U'設', U'選', U'擇',
                                    U'數', U'資', U'錄', U'線', U'載', U'傳', U'圖', U'單',
                                    U'體', U'轉', U'電', U'車', U'變', U'號', U'說', U'關'};
const char32_t SimplifiedOnly[] = {U'发', U'动', U'机', U'压', U'设', U'选', U'择', U'数',
                                   U'资', U'录', U'线', U'载', U'传', U'图', U'单', U'体',
                                   U'转', U'电', U'车', U'变', U'号', U'说', U'关', U'为'};

std::vector<char32_t> CodePointsOf(const std::string& text) {
    std::vector<char32_t> points;
    std::size_t badOffset = 0;
    DecodeUtf8(text, points, badOffset);
    return points;
}

bool HoldsCjk(const std::vector<char32_t>& points) {
    return std::any_of(points.begin(), points.end(),
                       [](char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; });
}

TEST_F(DeliveredLanguageFile, EachSectionIsWrittenInItsOwnLanguageAndScript) {
    struct Expectation {
        const char* Section;
        const char32_t* Forbidden;
        std::size_t ForbiddenCount;
    };
    const Expectation expectations[] = {
        {"1", std::begin(SimplifiedOnly), std::size(SimplifiedOnly)},
        {"2", std::begin(TraditionalOnly), std::size(TraditionalOnly)},
    };

    const Section* english = FindSection("0");
    ASSERT_NE(english, nullptr);
    for (const auto& entry : english->Entries) {
        const auto points = CodePointsOf(entry.Value);
        EXPECT_TRUE(std::all_of(points.begin(), points.end(), [](char32_t c) { return c < 0x80; }))
            << "English section line " << entry.Line << ": " << entry.Value;
    }

    for (const auto& expectation : expectations) {
        const Section* section = FindSection(expectation.Section);
        ASSERT_NE(section, nullptr) << "section " << expectation.Section;
        for (const auto& entry : section->Entries) {
            const auto points = CodePointsOf(entry.Value);
            for (std::size_t k = 0; k < expectation.ForbiddenCount; ++k) {
                EXPECT_EQ(std::count(points.begin(), points.end(), expectation.Forbidden[k]), 0)
                    << "section " << expectation.Section << " line " << entry.Line
                    << " mixes in the other script: " << entry.Value;
            }
        }
        // Row names are the bulk of the work of a translation; a row left
        // in English is a row somebody forgot.
        for (int row = 1; row <= ItemRowCount; ++row) {
            const Entry* entry = FindEntry(*section, RowNameKey(row));
            if (entry != nullptr) {
                EXPECT_TRUE(HoldsCjk(CodePointsOf(entry->Value)))
                    << "section " << expectation.Section << " row " << row
                    << " is not translated: " << entry->Value;
            }
        }
    }
}

// One term per thing: where a thing had two names in one language, the one
// already used most was kept. A text with the other would bring the second
// name back.
TEST_F(DeliveredLanguageFile, EachChineseSectionKeepsOneTermPerThing) {
    const struct {
        const char* Section;
        const char* Rejected;
        const char* Kept;
    } terms[] = {
        {"1", "故障碼消除", "故障碼解除"}, {"1", "次數增加", "發生次數變更"}, {"1", "紀錄", "記錄"},
        {"2", "故障码消除", "故障码解除"}, {"2", "次数增加", "发生次数变更"}, {"2", "连线", "连接"},
        {"2", "引擎", "发动机"},           {"2", "演示模式", "展示模式"},
    };
    for (const auto& term : terms) {
        const Section* section = FindSection(term.Section);
        ASSERT_NE(section, nullptr) << "section " << term.Section;
        bool kept = false;
        for (const auto& entry : section->Entries) {
            EXPECT_EQ(entry.Value.find(term.Rejected), std::string::npos)
                << "section " << term.Section << " line " << entry.Line << " says " << term.Rejected
                << " where the program says " << term.Kept << ": " << entry.Value;
            kept = kept || entry.Value.find(term.Kept) != std::string::npos;
        }
        EXPECT_TRUE(kept) << "section " << term.Section << " no longer uses " << term.Kept;
    }
}

} // namespace
} // namespace vx30::content
