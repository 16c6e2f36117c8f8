#pragma once

// Shared by the store's details column and the event's JSON text, so that
// both give a parameter write (and every other kind but a trouble code's)
// the same shape. Only the events library
// includes this: it brings in nlohmann/json.

#include "events/Event.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace vx30 {

// [{"id":1,"old":5,"new":7,"acknowledged":true,"read_back":7}, ...];
// read_back is null when no read-back came.
nlohmann::ordered_json ParameterChangesJson(const std::vector<ParameterChange>& parameters);

// The fields of every kind but the trouble-code ones, which both writers
// give alike: firmware, reason, outcome with parameters or blocks, note.
void AddActionFields(const Event& event, nlohmann::ordered_json& object);

} // namespace vx30
