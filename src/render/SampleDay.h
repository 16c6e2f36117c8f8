#pragma once

#include "history/CurveRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vx30 {

// A made-up but plausible day of a generator set's history, for looking at
// the curve graph and for tests that need a realistic record: the link is up
// 07:50-12:20, 13:05-17:45 and 19:00-19:30; the engine runs 08:00-11:40,
// 13:10-15:02 and 15:06-17:20 with load steps, warms up and cools down. The
// record has the gaps of real history: seconds between the sessions, two
// link drop-outs (09:47:10 for 25 s, 14:21:40 for 40 s), scattered missed
// seconds and one lone sample at 12:40:00. The same seed always gives the
// same record.
void MakeSampleDay(CurveRecord& record, uint32_t seed);

// Connected sessions of the sample day, as [first second, end second).
struct SampleSpan {
    int32_t First;
    int32_t End;
};
const std::vector<SampleSpan>& SampleDaySessions();
const std::vector<SampleSpan>& SampleDayEngineRuns();
const std::vector<SampleSpan>& SampleDayDropOuts();
constexpr int32_t SampleDayLoneSecond = 12 * 3600 + 40 * 60;

} // namespace vx30
