#include "events/ParameterChangesJson.h"

namespace vx30 {

nlohmann::ordered_json ParameterChangesJson(const std::vector<ParameterChange>& parameters) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ParameterChange& change : parameters) {
        nlohmann::ordered_json item = {{"id", change.Id},
                                       {"old", change.OldValue},
                                       {"new", change.NewValue},
                                       {"acknowledged", change.Acknowledged}};
        item["read_back"] = change.ReadBack ? nlohmann::ordered_json(change.ReadBackValue)
                                            : nlohmann::ordered_json(nullptr);
        list.push_back(std::move(item));
    }
    return list;
}

} // namespace vx30
