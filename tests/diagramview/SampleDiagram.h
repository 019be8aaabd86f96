// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagDataObj.h"

#include <cmath>

/// A diagram to look at and to test pixels on: a logarithmic X axis
/// 1..1000, a Y axis -1..1 on the left and a second one 0..100 on the right,
/// three graphs with symbols (red and blue on the left axis, green on the
/// right one), a framed plot and a legend.
inline void FillSampleDiagram(DiagDataObj& data)
{
    PlotRec& plot = data.m_Plot0;
    plot.m_Mode = PlotRec::kFrame;
    plot.m_Title = u"Response";
    AchsenRec& x = plot.m_XAxes[0];
    x.m_Options = AchsenRec::kShown | AchsenRec::kLogarithmic;
    x.m_Min = 1;
    x.m_Max = 1000;
    x.m_Unit = u"f/Hz";
    AchsenRec& left = plot.m_YAxes[0];
    left.m_Options = AchsenRec::kShown;
    left.m_Min = -1;
    left.m_Max = 1;
    left.m_Unit = u"U/V";
    AchsenRec& right = plot.m_YAxes[1];
    right.m_Options = AchsenRec::kShown | AchsenRec::kOpposite;
    right.m_Min = 0;
    right.m_Max = 100;
    right.m_Unit = u"Gain/%";

    const int n = 400;
    for (int g = 0; g < 3; ++g) {
        GraphDataObj graph;
        graph.SetCount(n);
        for (int i = 0; i < n; ++i) {
            const double f = std::pow(10.0, 3.0 * i / (n - 1));
            graph.XData()[i] = f;
            const double lf = std::log10(f);
            const double y = g == 0 ? 0.8 * std::sin(2.0 * lf)
                : g == 1            ? 100.0 / (1.0 + lf * lf)
                                    : 0.5 * std::cos(3.0 * lf) - 0.3;
            graph.YData()[i] = Cpx(y);
        }
        graph.SetName(g == 0 ? u"U_out sine" : g == 1 ? u"Gain" : u"U_in cosine");
        graph.m_Symbol = 0;
        graph.m_Style = g == 2 ? 2 : 1;
        graph.m_Options = GraphDataObj::kOptDiagram1;
        graph.m_YAxisIndex0 = g == 1 ? 1 : 0;
        data.m_Graphs.AddGraph(graph, false);
    }
    data.m_Graphs.SelectFirstGraph();
}
