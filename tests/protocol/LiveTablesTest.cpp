#include "protocol/LiveTableOps.h"
#include "protocol/ProtocolConstants.h"
#include "views/Identity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vx30 {
namespace {

// Every field of every table set to something other than zero.
LiveTables Filled() {
    LiveTables tables;
    for (ParameterEntry& e : tables.ParameterList) {
        e = {1, -5};
    }
    for (ByteItemEntry& e : tables.J1939ByteItems) {
        e = {1, 0xAA};
    }
    for (WordItemEntry& e : tables.J1939WordItems) {
        e = {1, 0xAAAA};
    }
    for (DWordItemEntry& e : tables.J1939DWordItems) {
        e = {1, 0xAAAAAAAA};
    }
    for (AdtcEntry& e : tables.AdtcList) {
        e.valid = 1;
        e.record = {1, 2, 3, 4, 5};
    }
    tables.ADTC_Number = 100;
    tables.ADTC_Pt = 42;
    tables.Test_Mode_Info = {1, 1, 2, 3};
    return tables;
}

int CountFlags(const LiveTables& t) {
    int n = 0;
    for (const auto& e : t.ParameterList) {
        n += e.valid;
    }
    for (const auto& e : t.J1939ByteItems) {
        n += e.valid;
    }
    for (const auto& e : t.J1939WordItems) {
        n += e.valid;
    }
    for (const auto& e : t.J1939DWordItems) {
        n += e.valid;
    }
    return n + CountValidAdtc(t) + t.Test_Mode_Info.Rcv;
}

TEST(LiveTableOps, ClearAllZeroesEveryField) {
    LiveTables tables = Filled();
    ClearLiveTables(tables);
    EXPECT_EQ(CountFlags(tables), 0);
    for (const auto& e : tables.ParameterList) {
        EXPECT_EQ(e.value, 0);
    }
    for (const auto& e : tables.J1939ByteItems) {
        EXPECT_EQ(e.value, 0);
    }
    for (const auto& e : tables.J1939WordItems) {
        EXPECT_EQ(e.value, 0);
    }
    for (const auto& e : tables.J1939DWordItems) {
        EXPECT_EQ(e.value, 0u);
    }
    for (const auto& e : tables.AdtcList) {
        EXPECT_EQ(e.record.Spn, 0u);
        EXPECT_EQ(e.record.EngineHours, 0u);
        EXPECT_EQ(e.record.LampStatus, 0);
    }
    EXPECT_EQ(tables.ADTC_Number, 0);
    EXPECT_EQ(tables.ADTC_Pt, 0);
    EXPECT_EQ(tables.Test_Mode_Info.D2, 0);
}

// Each clearing operation clears exactly its own flags and keeps all values.
TEST(LiveTableOps, FlagClearingTouchesOnlyItsTable) {
    struct Case {
        const char* name;
        std::function<void(LiveTables&)> clear;
        int cleared;
    } cases[] = {
        {"all parameters", ClearParameterFlags, 32},
        {"poll parameters", ClearPollParameterFlags, 3},
        {"byte items", ClearByteItemFlags, 36},
        {"word items", ClearWordItemFlags, 25},
        {"double-word items", ClearDWordItemFlags, 6},
        {"test mode", ClearTestModeReceived, 1},
    };
    for (const Case& c : cases) {
        LiveTables tables = Filled();
        const int before = CountFlags(tables);
        c.clear(tables);
        EXPECT_EQ(CountFlags(tables), before - c.cleared) << c.name;
        EXPECT_EQ(tables.ParameterList[21].value, -5) << c.name;
        EXPECT_EQ(tables.J1939ByteItems[35].value, 0xAA) << c.name;
        EXPECT_EQ(tables.J1939DWordItems[5].value, 0xAAAAAAAAu) << c.name;
        EXPECT_EQ(tables.Test_Mode_Info.D1, 2) << c.name;
    }
    LiveTables tables = Filled();
    ClearPollParameterFlags(tables);
    EXPECT_EQ(tables.ParameterList[21].valid, 0);
    EXPECT_EQ(tables.ParameterList[22].valid, 0);
    EXPECT_EQ(tables.ParameterList[28].valid, 0);
}

// A completeness test fails when any one entry it covers is missing, and
// never looks at the collecting entry.
TEST(LiveTableOps, CompletenessTests) {
    struct Case {
        const char* name;
        std::function<bool(const LiveTables&)> complete;
        std::function<uint8_t&(LiveTables&, int)> flag;
        std::vector<int> covered;
        int collecting; // -1: none
    };
    auto range = [](int first, int last) {
        std::vector<int> v;
        for (int i = first; i <= last; ++i) {
            v.push_back(i);
        }
        return v;
    };
    const Case cases[] = {
        {"all parameters", AllParametersValid,
         [](LiveTables& t, int i) -> uint8_t& { return t.ParameterList[i].valid; }, range(0, 31),
         -1},
        {"poll parameters",
         PollParametersValid,
         [](LiveTables& t, int i) -> uint8_t& { return t.ParameterList[i].valid; },
         {21, 22, 28},
         -1},
        {"byte items", ByteItemsComplete,
         [](LiveTables& t, int i) -> uint8_t& { return t.J1939ByteItems[i].valid; }, range(0, 34),
         35},
        {"word items", WordItemsComplete,
         [](LiveTables& t, int i) -> uint8_t& { return t.J1939WordItems[i].valid; }, range(0, 23),
         24},
        {"double-word items", DWordItemsComplete,
         [](LiveTables& t, int i) -> uint8_t& { return t.J1939DWordItems[i].valid; }, range(0, 4),
         5},
    };
    for (const Case& c : cases) {
        LiveTables tables;
        EXPECT_FALSE(c.complete(tables)) << c.name;
        for (int i : c.covered) {
            c.flag(tables, i) = 1;
        }
        EXPECT_TRUE(c.complete(tables)) << c.name;
        for (int i : c.covered) {
            c.flag(tables, i) = 0;
            EXPECT_FALSE(c.complete(tables)) << c.name << " without " << i;
            c.flag(tables, i) = 1;
        }
        if (c.collecting >= 0) {
            c.flag(tables, c.collecting) = 0;
            EXPECT_TRUE(c.complete(tables)) << c.name;
        }
    }
    LiveTables tables;
    for (int i : {21, 22, 28}) {
        tables.ParameterList[i].valid = 1;
    }
    EXPECT_FALSE(AllParametersValid(tables));
}

TEST(LiveTableOps, DropAllAdtcRecords) {
    LiveTables tables = Filled();
    tables.ADTC_Number = 4;
    DropAllAdtcRecords(tables);
    EXPECT_EQ(tables.ADTC_Number, 0);
    EXPECT_EQ(tables.ADTC_Pt, 0);
    EXPECT_EQ(CountValidAdtc(tables), 0);
    EXPECT_EQ(tables.AdtcList[57].record.Spn, 0u);
    EXPECT_EQ(tables.ParameterList[0].valid, 1);
    EXPECT_EQ(tables.J1939ByteItems[0].valid, 1);
}

TEST(LiveTableOps, ParameterValueById) {
    LiveTables tables;
    tables.ParameterList[0].value = 11;
    tables.ParameterList[31].value = -32;
    EXPECT_EQ(ParameterValue(tables, 1), 11);
    EXPECT_EQ(ParameterValue(tables, 32), -32);
    EXPECT_EQ(ParameterValue(tables, 0), 0);
    EXPECT_EQ(ParameterValue(tables, 33), 0);
}

int32_t Chars(const char (&four)[5]) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<uint8_t>(four[i]);
    }
    return static_cast<int32_t>(v);
}

void SetParameter(LiveTables& t, uint8_t id, int32_t value, uint8_t valid = 1) {
    t.ParameterList[id - 1] = {valid, value};
}

TEST(Identity, TextsFromParameters) {
    struct Case {
        const char* name;
        std::function<void(LiveTables&)> report;
        const char* firmware; // nullptr: box keeps its text
        const char* barcode;
        const char* address;
    } cases[] = {
        {"firmware 2.10 from 32 2E 31 30", [](LiveTables& t) { SetParameter(t, 24, 0x30312E32); },
         "2.10", nullptr, nullptr},
        {"full identity",
         [](LiveTables& t) {
             SetParameter(t, 24, Chars("V1.5"));
             SetParameter(t, 25, Chars("AB12"));
             SetParameter(t, 26, Chars("CD34"));
             SetParameter(t, 27, Chars("EF56"));
             SetParameter(t, 28, 247);
         },
         "V1.5", "AB12CD34EF56", "247"},
        {"bar code with 26 not valid keeps its text",
         [](LiveTables& t) {
             SetParameter(t, 25, Chars("AB12"));
             SetParameter(t, 26, Chars("CD34"), 0);
             SetParameter(t, 27, Chars("EF56"));
         },
         nullptr, nullptr, nullptr},
        {"zero byte ends the firmware text", [](LiveTables& t) { SetParameter(t, 24, 0x00420041); },
         "A", nullptr, nullptr},
        {"zero byte in 25 ends the whole bar code",
         [](LiveTables& t) {
             SetParameter(t, 25, 0x00003231);
             SetParameter(t, 26, Chars("CD34"));
             SetParameter(t, 27, Chars("EF56"));
         },
         nullptr, "12", nullptr},
        {"bar code of zeros is empty",
         [](LiveTables& t) {
             SetParameter(t, 25, 0);
             SetParameter(t, 26, 0);
             SetParameter(t, 27, 0);
         },
         nullptr, "", nullptr},
        {"bytes above 0x7F as Latin-1 in UTF-8",
         [](LiveTables& t) { SetParameter(t, 24, static_cast<int32_t>(0xFF31E941u)); },
         "A\xC3\xA9"
         "1\xC3\xBF",
         nullptr, nullptr},
        {"negative device address", [](LiveTables& t) { SetParameter(t, 28, -1); }, nullptr,
         nullptr, "-1"},
        {"nothing valid", [](LiveTables&) {}, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        LiveTables tables;
        c.report(tables);
        IdentityTexts texts{"old firmware", "old bar code", "old address"};
        ShowIdentity(texts, tables);
        EXPECT_EQ(texts.FirmwareVersion, c.firmware ? c.firmware : "old firmware") << c.name;
        EXPECT_EQ(texts.BarcodeNo, c.barcode ? c.barcode : "old bar code") << c.name;
        EXPECT_EQ(texts.DeviceAddress, c.address ? c.address : "old address") << c.name;

        const IdentityUpdate update = IdentityFromParameters(tables);
        EXPECT_EQ(update.FirmwareVersion.has_value(), c.firmware != nullptr) << c.name;
        EXPECT_EQ(update.BarcodeNo.has_value(), c.barcode != nullptr) << c.name;
        EXPECT_EQ(update.DeviceAddress.has_value(), c.address != nullptr) << c.name;
    }
}

} // namespace
} // namespace vx30
