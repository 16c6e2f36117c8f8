#pragma once

// What the day-file tests share: a temporary folder, a record whose every
// byte is known (all seconds present) and one to load into, filled with
// stale bytes that a load must drop.

#include "history/RecordFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vx30 {

class RecordFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.Path().empty());
        uint8_t* bytes = reinterpret_cast<uint8_t*>(pattern.get());
        for (size_t i = 0; i < CurveRecordSize; ++i) {
            bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        }
        std::memset(pattern->Presence, 1, sizeof pattern->Presence);
        std::memset(loaded.get(), 0xEE, sizeof(CurveRecord)); // stale content to be dropped
    }

    std::vector<uint8_t> PatternBytes(size_t n) const {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pattern.get());
        return std::vector<uint8_t>(bytes, bytes + n);
    }

    std::string FilePath(const char* name) const { return temp.Path() + "/" + name; }

    support::TempFolder temp;
    std::unique_ptr<CurveRecord> pattern = std::make_unique<CurveRecord>();
    std::unique_ptr<CurveRecord> loaded = std::make_unique<CurveRecord>();
};

} // namespace vx30
