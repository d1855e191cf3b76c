#pragma once
// BuildingBase: what every building of the park is (ticket windows, rides). It carries no
// state of its own; it lets the park treat its buildings alike.

#include "platform/core/component.h"

namespace park {

class BuildingBase : public ph::Component {};

}  // namespace park
