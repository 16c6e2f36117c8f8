#pragma once

#include "ProgramTables.h"

#include "web/FleetModel.h"
#include "web/HistorySource.h"

#include <string>
#include <vector>

namespace vx30::webtest {

// A controller record as a feeder would hand it over once a poll cycle.
inline web::ControllerState TestController(const std::string& name, const std::string& gateway = "",
                                           bool linkUp = true) {
    web::ControllerState c;
    c.Name = name;
    c.Gateway = gateway;
    c.LinkUp = linkUp;
    c.Barcode = "VX30" + name;
    c.Firmware = "2.10";
    c.Address = "6";
    c.LastCycleMs = 1'700'000'000'000;
    std::array<double, web::MeterCount> meters{};
    meters[0] = 1500;
    meters[1] = 82;
    c.Meters = meters;
    return c;
}

inline web::TroubleCode TestCode(uint32_t spn, uint32_t fmi, bool red, bool amber) {
    web::TroubleCode code;
    code.Number = 1;
    code.Spn = spn;
    code.Fmi = fmi;
    code.Red = red;
    code.Amber = amber;
    code.Occurrences = 1;
    return code;
}

// Day files of one day, 20261216, with a sample every second from 6:00 to 6:59:59.
class OneDayHistory : public web::HistorySource {
public:
    bool Events(const std::string&, int64_t, size_t, std::vector<web::FleetEvent>&) override {
        return false;
    }
    std::vector<std::string> Days(const std::string&) override { return {"20261216"}; }
    bool Curve(const std::string&, int, const std::string& day,
               std::vector<web::CurvePoint>& points, std::string& error) override {
        if (day != "20261216") {
            error = "no day file for " + day;
            return false;
        }
        for (int32_t s = 6 * 3600; s < 7 * 3600; ++s) {
            points.push_back({s, 10.0});
        }
        return true;
    }
};

} // namespace vx30::webtest
