#include "events/ParameterChangesJson.h"

namespace vx30 {

nlohmann::json ParameterChangesJson(const std::vector<ParameterChange>& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (const ParameterChange& change : parameters) {
        nlohmann::json item = {{"id", change.Id},
                               {"old", change.OldValue},
                               {"new", change.NewValue},
                               {"acknowledged", change.Acknowledged}};
        item["read_back"] =
            change.ReadBack ? nlohmann::json(change.ReadBackValue) : nlohmann::json(nullptr);
        list.push_back(std::move(item));
    }
    return list;
}

} // namespace vx30
