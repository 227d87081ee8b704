#pragma once

#include "CommandState.h"
#include "TowerInput.h"

namespace mw {

// The enabled state of the command groups after a change of focus or selection.
class ControlTower {
public:
    static CommandState compute(const TowerInput& in);

private:
    static void byTreeNode(NodeKind node, CommandState& state);
    static void bySelectedRow(const TowerInput& in, CommandState& state);
    static void byEmptyList(const TowerInput& in, CommandState& state);
};

} // namespace mw
