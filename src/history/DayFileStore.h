#pragma once

#include "history/CurveRecord.h"
#include "history/RecordFile.h"

#include <string>

namespace vx30 {

// Where a recorder's day files are read and written when it is not done on
// the spot. A front end that runs many sessions in one thread hands the
// slow part (a save ends with an fsync) to a writer of its own, so that no
// session's link tick waits for the disk. Save may then report a save it
// has taken on rather than finished; Load must give what the last Save of
// the same path handed over, whether or not it has reached the disk yet.
class DayFileStore {
public:
    virtual ~DayFileStore() = default;
    // As LoadRecordFile.
    virtual RecordFileLoad Load(const std::string& path, CurveRecord& record,
                                std::string* reason) = 0;
    // As SaveRecordFile.
    virtual bool Save(const std::string& path, const CurveRecord& record, std::string* error) = 0;
};

} // namespace vx30
