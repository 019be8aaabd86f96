// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

/// The state of a diagram window that decides which of its menu and toolbar
/// items are enabled and checked.
struct GraphControlState {
    bool Focused = false; ///< the application's focused window is this diagram window
    bool HasGraphs = false;
    int LabelCount = 0;
    bool SecondDiagram = false; ///< diagram 2 is on
    int32_t PostProc = 0;
    uint32_t AutoMode = 0; ///< DiagDataBaseObj::m_AutoMode
    int32_t HelperMode = 0; ///< the helper variable's mode (3: Fourier counter)
    int MouseMode = 8; ///< GraphMouseMode
    bool DifferenceShown = false; ///< the selected diagram's difference crosshair
};

/// How one command's item is enabled and checked.
enum class GraphControlRule : uint8_t {
    Always,
    Never,
    Focused,
    FocusedWithGraphs,
    SecondDiagram,
    PostProcessing,
    AutoX,
    AutoY,
    FourierMode,
    Labels,
    LabelMove,
    DifferenceMarker,
    LegendOnTop,
    LegendMove,
};

/// One command of the diagram window with its rule. Names beginning "wxID_"
/// stand for the toolkit's standard ids, the others for their resource ids.
struct GraphControlRuleEntry {
    const char* Command;
    GraphControlRule Rule;
};

struct GraphControlItemState {
    bool Enabled = false;
    bool Checkable = false; ///< Checked means something only when set
    bool Checked = false;
};

/// Every command whose item the diagram window enables or checks.
std::span<const GraphControlRuleEntry> GraphControlRules();
/// The rule of command, or null when the window has none for it.
const GraphControlRuleEntry* FindGraphControlRule(std::string_view command);
GraphControlItemState EvaluateGraphControlRule(GraphControlRule rule, const GraphControlState& state);
