// A web server on a scripted fake fleet, for the browser tests and for
// looking at the page: three controllers (one with a hostile bar code), a
// feeder thread that hands over each controller once a poll cycle (500 ms)
// as the gateway does, and commands on standard input that change the fleet.
//
//   vx30-web-testserver --lang FILE [--port N] [--heartbeat-ms N] [--controllers N]
//   (--controllers adds gen-01 .. gen-NN beside the three, for measuring)
//   prints "listening PORT" once it serves; commands, one a line:
//     link-down NAME REASON...   link-up NAME      gateway ID online|offline
//     add-code NAME SPN FMI red|amber|none         clear-codes NAME
//     event NAME KIND DETAILS...                    drop-streams     quit
//   each command answers "ok" (or "error: ...") on standard output.
#include "ProgramTables.h"

#include "web/FleetModel.h"
#include "web/WebServer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace vx30;
using namespace vx30::web;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Day files of a fake: one recorded day with a sine over the day per item.
class FakeHistory : public HistorySource {
public:
    bool Events(const std::string&, int64_t, size_t, std::vector<FleetEvent>&) override {
        return false; // the page's events are the ones fed
    }
    std::vector<std::string> Days(const std::string&) override { return {"20261216", "20261215"}; }
    bool Curve(const std::string&, int item, const std::string& day,
               std::vector<CurvePoint>& points, std::string& error) override {
        if (day != "20261216" && day != "20261215") {
            error = "no day file for " + day;
            return false;
        }
        for (int32_t second = 6 * 3600; second < 18 * 3600; ++second) {
            points.push_back({second, 50 + 40 * std::sin(second / 3000.0 + item)});
        }
        return true;
    }
};

ControllerState MakeController(const std::string& name, const std::string& barcode,
                               const std::string& gateway) {
    ControllerState c;
    c.Name = name;
    c.Gateway = gateway;
    c.LinkUp = true;
    c.Firmware = "2.10";
    c.Barcode = barcode;
    c.Address = "6";
    for (int row = 1; row <= ItemRowCount; ++row) {
        c.Items.push_back({row, 0, "", ""});
    }
    // Rows whose SPN the trouble codes below name: 190 engine speed (41),
    // 110 coolant temperature (19), 100 oil pressure (11).
    c.Items[40].Spn = 190;
    c.Items[40].Unit = "RPM";
    c.Items[18].Spn = 110;
    c.Items[18].Unit = "℃";
    c.Items[10].Spn = 100;
    c.Items[10].Unit = "kPa";
    return c;
}

struct Fleet {
    std::mutex mutex;
    std::map<std::string, ControllerState> controllers;
    int cycle = 0;
};

void Feed(Fleet& fleet, FleetModel& model) {
    std::lock_guard<std::mutex> lock(fleet.mutex);
    ++fleet.cycle;
    int offset = 0;
    for (auto& [name, c] : fleet.controllers) {
        offset += 1;
        if (c.LinkUp) {
            std::array<double, MeterCount> m{};
            m[0] = 1500 + 10 * offset + (fleet.cycle % 5);
            m[1] = 80 + offset;
            m[2] = 27.5;
            m[3] = 27.1 + 0.1 * offset;
            m[4] = 120;
            m[5] = 380 + offset;
            m[6] = 45;
            m[7] = 62;
            m[8] = 35;
            m[9] = 12.5;
            m[10] = 1231.5 + offset;
            m[11] = 0;
            m[12] = 12.375;
            m[13] = 45210.5;
            m[14] = 76.4 - offset;
            m[15] = 412;
            c.Meters = m;
            c.LastCycleMs = NowMs();
            c.FramesSent += 14;
            c.FramesAnswered += 14;
            c.Items[40].Value = std::to_string(static_cast<int>(m[0]));
            c.Items[18].Value = std::to_string(static_cast<int>(m[1]));
            c.Items[10].Value = std::to_string(static_cast<int>(m[5]));
        } else {
            c.FramesSent += 1;
            c.FramesFailed += 1;
        }
        model.SetController(c);
    }
}

std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest.front() == ' ') {
        rest.erase(0, 1);
    }
    return rest;
}

} // namespace

int main(int argc, char** argv) {
    std::string languageFile;
    int extra = 0;
    WebServerOptions options;
    options.Port = 0;
    options.Version = "test";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--lang") {
            languageFile = value;
        } else if (option == "--port") {
            options.Port = static_cast<uint16_t>(std::stoi(value));
        } else if (option == "--heartbeat-ms") {
            options.Heartbeat = std::chrono::milliseconds(std::stoi(value));
        } else if (option == "--controllers") {
            extra = std::stoi(value);
        } else {
            std::cerr << "unknown option " << option << "\n";
            return 2;
        }
    }
    FleetModel model(webtest::ProgramFleetTables());
    Fleet fleet;
    fleet.controllers["gen-north"] = MakeController("gen-north", "VX3024060017", "shed-1");
    fleet.controllers["gen-south"] = MakeController("gen-south", "VX3024060018", "shed-1");
    fleet.controllers["gen-east"] =
        MakeController("gen-east", "<img src=x onerror=alert(1)>", "shed-2");
    {
        TroubleCode red;
        red.Number = 1;
        red.Spn = 110;
        red.Fmi = 0;
        red.Occurrences = 2;
        red.Red = true;
        red.EngineHours = 1230.25;
        fleet.controllers["gen-south"].Codes.push_back(red);
        TroubleCode amber;
        amber.Number = 1;
        amber.Spn = 100;
        amber.Fmi = 1;
        amber.Occurrences = 1;
        amber.Amber = true;
        amber.EngineHours = 1229.5;
        fleet.controllers["gen-east"].Codes.push_back(amber);
        fleet.controllers["gen-east"].Items[0].Value = "<b>bold</b>";
    }
    for (int i = 1; i <= extra; ++i) {
        const std::string name = (i < 10 ? "gen-0" : "gen-") + std::to_string(i);
        fleet.controllers[name] = MakeController(name, "VX30240600" + std::to_string(i), "shed-1");
    }
    model.SetGateway({"shed-1", true});
    model.SetGateway({"shed-2", true});
    int64_t id = 1;
    const int64_t now = NowMs();
    model.AddEvent("gen-east", {id++, now - 3600000, "link-up", "<img src=x onerror=alert(1)>",
                                std::nullopt, std::nullopt, "<script>alert(2)</script>"});
    model.AddEvent("gen-east", {id++, now - 1800000, "code-appeared",
                                "<img src=x onerror=alert(1)>", 100, 1, ""});

    FakeHistory history;
    WebServer server(model, webtest::ProgramPageTexts(languageFile), &history, options);
    Feed(fleet, model);
    std::string error;
    if (!server.Start(error)) {
        std::cerr << "vx30-web-testserver: " << error << "\n";
        return 1;
    }
    std::cout << "listening " << server.Port() << std::endl;

    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            Feed(fleet, model);
        }
    });

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command, name;
        in >> command;
        std::string answer = "ok";
        if (command == "quit") {
            break;
        } else if (command == "drop-streams") {
            server.DropStreams();
        } else if (command == "gateway") {
            std::string state;
            in >> name >> state;
            model.SetGateway({name, state == "online"});
        } else if (command == "event") {
            std::string kind;
            in >> name >> kind;
            model.AddEvent(name, {id++, NowMs(), kind, "", std::nullopt, std::nullopt, Rest(in)});
        } else {
            in >> name;
            std::lock_guard<std::mutex> lock(fleet.mutex);
            auto found = fleet.controllers.find(name);
            if (found == fleet.controllers.end()) {
                answer = "error: no controller " + name;
            } else if (command == "link-down") {
                found->second.LinkUp = false;
                found->second.LinkReason = Rest(in);
            } else if (command == "link-up") {
                found->second.LinkUp = true;
                found->second.LinkReason.clear();
            } else if (command == "clear-codes") {
                found->second.Codes.clear();
            } else if (command == "add-code") {
                TroubleCode code;
                std::string lamp;
                in >> code.Spn >> code.Fmi >> lamp;
                code.Red = lamp == "red";
                code.Amber = lamp == "amber";
                code.Occurrences = 1;
                code.EngineHours = 1232;
                auto& codes = found->second.Codes;
                codes.insert(codes.begin(), code);
                for (size_t i = 0; i < codes.size(); ++i) {
                    codes[i].Number = static_cast<int>(i + 1);
                }
                model.AddEvent(name, {id++, NowMs(), "code-appeared", found->second.Barcode,
                                      code.Spn, code.Fmi, ""});
            } else {
                answer = "error: unknown command " + command;
            }
        }
        std::cout << answer << std::endl;
    }
    stop = true;
    feeder.join();
    server.Stop();
    return 0;
}
