// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphControlRules.h"

#include "diagram/DiagDataBaseObj.h"
#include "diagram/GraphMouse.h"

namespace {

using R = GraphControlRule;

// Decides whether each menu or toolbar command of a diagram window is enabled and checked. The
// table maps a command name to a rule, and commands that behave alike share one. A caller finds
// the entry by name or walks the whole table, then passes its rule with a snapshot of the window's
// state to the evaluation. Nothing here is modified, so the result depends on the rule and the
// snapshot alone.
const GraphControlRuleEntry kRules[] = {
    {"wxID_COPY", R::Always},
    {"wxID_CUT", R::Never},
    {"CMD_ZOOMIN", R::Focused},
    {"CMD_GRAPHMENU", R::Focused},
    {"CMD_LABELMENU", R::Focused},
    {"CMD_DIAGPROPMENU", R::Focused},
    {"CMD_INCREASE", R::Focused},
    {"CMD_DECREASE", R::Focused},
    {"ICM_DIAGRAMOPTIONS", R::Focused},
    {"CMD_DELLABEL", R::Focused},
    {"ICM_LABELOPTIONS", R::Focused},
    {"ICM_ADDLABEL", R::Focused},
    {"ICM_GRAPHFROMVALUES", R::Focused},
    {"ICM_LOADGRAPH", R::Focused},
    {"CMD_MARKMENU", R::FocusedWithGraphs},
    {"CMD_PEAK", R::FocusedWithGraphs},
    {"CMD_MIN", R::FocusedWithGraphs},
    {"CMD_MAX", R::FocusedWithGraphs},
    {"CMD_LEFT", R::FocusedWithGraphs},
    {"CMD_RIGHT", R::FocusedWithGraphs},
    {"CMD_DELETEALLGRAPHS", R::FocusedWithGraphs},
    {"CMD_DELETEGRAPH", R::FocusedWithGraphs},
    {"CMD_GRAPHCOPY", R::FocusedWithGraphs},
    {"ICM_GRAPHVALUETABLE", R::FocusedWithGraphs},
    {"ICM_SAVEGRAPH", R::FocusedWithGraphs},
    {"ICM_GRAPHOPTIONS", R::FocusedWithGraphs},
    {"CMD_SECONDDIAGRAM", R::SecondDiagram},
    {"CMD_POSTPROC", R::PostProcessing},
    {"CMD_AUTOX", R::AutoX},
    {"CMD_AUTOY", R::AutoY},
    {"ICM_FOURDIALOG", R::FourierMode},
    {"CMD_DELALLLABELS", R::Labels},
    {"CMD_SHOWLABELS", R::Labels},
    {"ICM_SELECTLABEL", R::Labels},
    {"CMD_MOVELABEL", R::LabelMove},
    {"CMD_MARK", R::DifferenceMarker},
    {"CMD_LEGENDONTOP", R::LegendOnTop},
    {"ICM_MOVELEGEND", R::LegendMove},
};

GraphControlItemState Plain(bool enabled)
{
    return {enabled, false, false};
}

// The check mark does not depend on enabled: with the focus elsewhere and PostProc 1, the
// post-processing item comes out disabled but still checked.
GraphControlItemState Checkable(bool enabled, bool checked)
{
    return {enabled, true, checked};
}

} // namespace

// The span refers to the static table itself, so it stays valid for the whole run.
std::span<const GraphControlRuleEntry> GraphControlRules()
{
    return kRules;
}

// Linear search by exact, case-sensitive text; command needs no terminator. The result points into
// the static table, so the caller must not free it.
const GraphControlRuleEntry* FindGraphControlRule(std::string_view command)
{
    for (const GraphControlRuleEntry& entry : kRules)
        if (command == entry.Command)
            return &entry;
    return nullptr;
}

GraphControlItemState EvaluateGraphControlRule(GraphControlRule rule, const GraphControlState& s)
{
    // Graphs or labels count only together with the focus: three labels in an unfocused window
    // still leave the label commands disabled.
    const bool withGraphs = s.Focused && s.HasGraphs;
    // A single label is as much a label as several: the label commands work
    // on one as well.
    const bool withLabels = s.Focused && s.LabelCount > 0;
    switch (rule) {
    case R::Always:
        return Plain(true);
    case R::Never:
        return Plain(false);
    case R::Focused:
        return Plain(s.Focused);
    case R::FocusedWithGraphs:
        return Plain(withGraphs);
    case R::SecondDiagram:
        return Checkable(s.Focused, s.SecondDiagram);
    case R::PostProcessing:
        // Any non-zero value checks the item, negative ones included.
        return Checkable(s.Focused, s.PostProc != 0);
    case R::AutoX:
        // AutoMode is a set of bits, so each test masks out its own and ignores the others.
        return Checkable(s.Focused, (s.AutoMode & DiagDataBaseObj::kAutoX) != 0);
    case R::AutoY:
        return Checkable(s.Focused, (s.AutoMode & DiagDataBaseObj::kAutoY) != 0);
    case R::FourierMode:
        return Checkable(s.Focused, s.HelperMode == 3);
    case R::Labels:
        return Plain(withLabels);
    case R::LabelMove:
        return Checkable(withLabels, s.MouseMode == GraphMouseMode::kMoveLabel);
    case R::DifferenceMarker:
        return Checkable(withGraphs, s.DifferenceShown);
    case R::LegendOnTop:
        return Checkable(s.Focused, (s.AutoMode & DiagDataBaseObj::kLegendOnTop) != 0);
    case R::LegendMove:
        return Checkable(withGraphs, s.MouseMode == GraphMouseMode::kMoveLegend);
    }
    // Reached only by a value that is none of the enumerators; such an item is disabled and not
    // checkable. A new rule needs its own case above, or it ends here.
    return Plain(false);
}
