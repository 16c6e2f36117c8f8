// The parameter snapshot file: what is written reads back the same, and
// what is not a snapshot is refused with a reason.

#include "views/ParameterSnapshot.h"

#include <gtest/gtest.h>

#include <string>

namespace vx30 {
namespace {

ParameterSnapshot Sample() {
    ParameterSnapshot snapshot;
    snapshot.Model = "VX30";
    snapshot.BarCode = "VX3024060017";
    snapshot.Firmware = "V1.2";
    snapshot.Time = "2026-12-16T19:30:12.345+01:00";
    snapshot.Parameters = {{1, "LCD Brightness", 8, "80 %"},
                           {10, "Temperature Unit", 1, "\u2109"},
                           {13, "Max RPM of Engine Speed", 9000, "9000"}};
    return snapshot;
}

TEST(ParameterSnapshot, WrittenTextReadsBackTheSame) {
    const ParameterSnapshot written = Sample();
    const std::string text = ParameterSnapshotJson(written);
    EXPECT_EQ(text.rfind("{\n  \"snapshot\": \"vx30-parameters\",\n  \"version\": 1,\n"
                         "  \"model\": \"VX30\",\n  \"barcode\": \"VX3024060017\",\n"
                         "  \"firmware\": \"V1.2\",\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.back(), '\n');
    ParameterSnapshot read;
    std::string error;
    ASSERT_TRUE(ReadParameterSnapshot(text, read, error)) << error;
    EXPECT_EQ(read.BarCode, written.BarCode);
    EXPECT_EQ(read.Firmware, written.Firmware);
    EXPECT_EQ(read.Model, "VX30");
    EXPECT_EQ(read.Time, written.Time);
    ASSERT_EQ(read.Parameters.size(), written.Parameters.size());
    for (size_t i = 0; i < read.Parameters.size(); ++i) {
        EXPECT_EQ(read.Parameters[i].Id, written.Parameters[i].Id);
        EXPECT_EQ(read.Parameters[i].Name, written.Parameters[i].Name);
        EXPECT_EQ(read.Parameters[i].Raw, written.Parameters[i].Raw);
        EXPECT_EQ(read.Parameters[i].Shown, written.Parameters[i].Shown);
    }
}

TEST(ParameterSnapshot, ControllerTextThatIsNotUtf8StillSaves) {
    ParameterSnapshot snapshot = Sample();
    snapshot.BarCode = "VX\xff"
                       "30";
    ParameterSnapshot read;
    std::string error;
    ASSERT_TRUE(ReadParameterSnapshot(ParameterSnapshotJson(snapshot), read, error)) << error;
    EXPECT_EQ(read.BarCode, "VX\xEF\xBF\xBD"
                            "30");
}

TEST(ParameterSnapshot, WhatIsNotASnapshotIsRefusedWithItsReason) {
    const std::string envelope = R"({"snapshot":"vx30-parameters","version":1,)";
    const std::string head =
        envelope + R"("barcode":"B","firmware":"F","model":"VX30","time":"T",)";
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {"{\"barcode\":", "not a JSON object"},
        {R"({"barcode":"B","firmware":"F","model":"VX30","time":"T","parameters":[]})",
         "not a parameter snapshot"},
        {R"({"snapshot":"other","version":1,"parameters":[]})", "not a parameter snapshot"},
        {R"({"snapshot":"vx30-parameters","parameters":[]})", "\"version\""},
        {R"({"snapshot":"vx30-parameters","version":2,"parameters":[]})", "newer program"},
        {envelope + R"("firmware":"F","model":"VX30","time":"T","parameters":[]})", "\"barcode\""},
        {envelope + R"("barcode":7,"firmware":"F","model":"VX30","time":"T","parameters":[]})",
         "\"barcode\""},
        {head + R"("parameters":{}})", "\"parameters\""},
        {head + R"("parameters":[7]})", "not an object"},
        {head + R"("parameters":[{"id":1,"name":"N","raw":"8","shown":"S"}]})", "\"raw\""},
        {head + R"("parameters":[{"id":1,"name":"N","raw":8.5,"shown":"S"}]})", "\"raw\""},
        {head + R"("parameters":[{"id":1,"name":"N","raw":4294967304,"shown":"S"}]})",
         "out of range"},
        {head + R"("parameters":[{"id":1,"name":"N","raw":-2147483649,"shown":"S"}]})",
         "out of range"},
        {head + R"("parameters":[{"id":0,"name":"N","raw":8,"shown":"S"}]})", "outside 1..32"},
        {head + R"("parameters":[{"id":33,"name":"N","raw":8,"shown":"S"}]})", "outside 1..32"},
        {head + R"("parameters":[{"id":1,"raw":8,"shown":"S"}]})", "\"name\""},
        {head + R"("parameters":[{"id":1,"name":"N","raw":8,"shown":"S"},)"
                R"({"id":1,"name":"N","raw":9,"shown":"S"}]})",
         "given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ParameterSnapshot read = Sample();
        std::string error;
        EXPECT_FALSE(ReadParameterSnapshot(c.text, read, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(read.BarCode, "VX3024060017") << "a refused text changes nothing";
    }
    ParameterSnapshot read;
    std::string error;
    EXPECT_TRUE(ReadParameterSnapshot(
        head + R"("parameters":[{"id":1,"name":"N","raw":-2147483648,"shown":"S"}]})", read, error))
        << error;
}

} // namespace
} // namespace vx30
