#pragma once

#include "report/ReportFlow.h"

class QPaintDevice;

namespace vx30 {

struct ServiceReport;

// Puts the parts of a report into the flow in order, measured for the
// device they will be painted on: the title with the controller's identity
// and hours, the meter page, the active trouble codes, the events (when
// the report has them), the recorded day's curves and the notes box.
// The report must outlive the flow's painting.
void AddReportSections(ReportFlow& flow, const ServiceReport& report, QPaintDevice* device);

} // namespace vx30
