// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/RVPStr.h"
#include "diagram/AchsenRec.h"
#include "diagram/GraphDataObj.h"
#include "diagram/HiRec.h"
#include "diagram/TKVFunktionCalcData.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ParserObj;

/// TKVFunktionCalc ("Funktion berechnen": calculate a function): computes the
/// value table of one function into an output graph it owns, in small steps
/// so the GUI thread can drive it (the progress dialog) and stay responsive.
/// The evaluator's bound list must stand on the function to calculate.
///
/// By the diagram's helper variable it runs one pass (modes 0, 2, 3, 4: the
/// sum counter sums every point over all helper values; mode 3 first
/// computes the Fourier coefficients at the helper values, then synthesises
/// every point from them), or one pass per helper value (modes 1 and 5).
/// The output graph is reused for every pass; the caller stores it between
/// passes.
///
/// Calling order: construct; Step until it returns false or the caller
/// stops; then GetResultCaption, SetResultGraph and ReplaceCurrentGraph or
/// AddResultGraph. A probe (m_Probe set) makes one evaluation in one Step.
class TKVFunktionCalc {
public:
    /// Settings that would not end or not be usable make the calculation
    /// refused before anything is evaluated: see RefusalMessage.
    TKVFunktionCalc(ParserObj& evaluator, TKVFunktionCalcData& request);
    virtual ~TKVFunktionCalc();
    TKVFunktionCalc(const TKVFunktionCalc&) = delete;
    TKVFunktionCalc& operator=(const TKVFunktionCalc&) = delete;

    /// Why the request's settings cannot be calculated (untranslated message
    /// text), empty when they can: a point count outside 2..2000000 without a
    /// source graph, a helper step of 0 or a sequence of more than 1000000
    /// values, Fourier settings with Start <= 0, Step <= 0, End < Start +
    /// Step or more than 1000000 harmonics, a logarithmic range reaching 0,
    /// values that are not finite.
    const char16_t* RefusalMessage() const { return m_Refusal ? m_Refusal : u""; }
    bool IsRefused() const { return m_Refusal != nullptr; }

    /// Performs one step (a point, or the points of a pass the evaluator
    /// makes in one run); true while the calculation goes on. A step ends
    /// with the first point at which GetProgress changes, so a caller that
    /// looks at the progress after every step sees each change at the point
    /// it happens, as with one point per step. Where the evaluator makes
    /// points that show nothing but their values (EvaluateRunAhead), a run
    /// may make the points of later steps ahead of them: those steps then
    /// only take them, and nothing of them shows before.
    bool Step()
    {
        // Points made ahead are points of this pass, made since it began,
        // and no evaluation failed since: the step only takes them, up to
        // the tenth's end. (Inline: most steps of a long pass are these.)
        if (m_PointIndex < m_AheadEnd) {
            // They stand in the output graph and are at most a run's points:
            // only the tenth's end cuts them further. The end kept lies
            // past the points stored; a step that reaches it moves on to
            // the next.
            const uint32_t end = m_TenthEnds[m_NextTenth];
            const bool reached = end <= m_AheadEnd;
            m_PointIndex = reached ? end : m_AheadEnd;
            m_NextTenth += reached ? 1 : 0;
            return true;
        }
        // The end of a pass whose points a run made to its last, with a
        // next helper value: the next pass follows (what StepOn does there).
        if (m_PointIndex == m_PassEnd && !HasError() && m_Output.Points() == m_PointCount) {
            m_PassEnd = kNoPassEnd;
            ++m_PassCounter;
            return true;
        }
        return StepOn();
    }
    /// The caller ends the calculation before its end (the user's Abort):
    /// where points were made ahead of the stored ones, the last stored
    /// point is made once more, so that the evaluator's entries stand as
    /// that point left them. Taking the pass (ReplaceCurrentGraph,
    /// AddResultGraph) does this too.
    void Stop();
    /// -1 to 9: the tenths of the current phase done, minus one.
    int GetProgress() const;
    static int GetProgressRange() { return 10; }
    /// The error record holds a code, or every point of the last pass is
    /// computed (also when refused).
    bool IsFinished() const;
    /// The caption (name and sum caption) and the value caption of value,
    /// or of the current helper value when none is given.
    void GetResultCaption(RVPStr& text) const { GetResultCaption(text, m_HiValue); }
    void GetResultCaption(RVPStr& text, double hiValue) const;
    /// Name (at most 255 units), symbol, options | 0x0C, style, no file.
    void SetResultGraph(const char16_t* name, int16_t symbol, uint16_t options, int16_t style);
    /// The same of the string's text: an AddResultGraph of the same string
    /// unchanged (its version the same) takes the name without comparing it.
    void SetResultGraph(const RVPStr& name, int16_t symbol, uint16_t options, int16_t style);
    /// Stores the pass over the diagram's graph at the cursor, taking the
    /// drawing settings of the diagram's current graph; AkGraph follows.
    void ReplaceCurrentGraph();
    /// Appends the pass as a new graph with a default colour; AkGraph
    /// follows.
    void AddResultGraph(const char16_t* name);
    void AddResultGraph(const RVPStr& name);

    /// Pass counter from 1: one pass per helper value in modes 1 and 5.
    int PassCounter() const { return m_PassCounter; }
    bool InFourierPhase() const { return m_FourierPhase; }
    /// Points stored in the current pass.
    uint32_t PointIndex() const { return m_PointIndex; }
    double HiValue() const { return m_HiValue; }
    int32_t HiMode() const { return m_Hi.m_Mode; }
    /// The pass being computed: its first PointIndex points are stored, the
    /// points after them hold no defined value yet.
    const GraphDataObj& OutputGraph() const { return m_Output; }

private:
    /// The first plot's X axis at the cursor the calculation puts there:
    /// the source graph's X axis of diagram 1 (when at most 4), else 0.
    static const AchsenRec& TakeXAxis(TKVFunktionCalcData& request);
    struct XRange {
        double m_Min = 0.0;
        double m_Max = 0.0;
    };
    /// The message of RefusalMessage, null where the request can be calculated.
    static const char16_t* CheckRequest(const TKVFunktionCalcData& request, const XRange& range, bool log);
    /// The function name without its brackets, then the sum caption.
    void MakeCaption();
    void PreRun();
    bool CalcPoint();
    /// The X of point index of the range (previous: the X of the point
    /// before it, which a logarithmic range multiplies).
    double RangeX(uint32_t index, double previous) const;
    /// The point at x with m_Result stored as the next of the pass.
    void StorePoint(double x);
    /// Whether the next points are plain ones of a pass (x from the range
    /// or the source graph, no sum or Fourier series, no probe, not the
    /// pre-run), which CalcRun makes as CalcPoint would, one after the other.
    bool RunsPoints() const;
    bool CalcRun();
    /// CalcRun of a source graph's points (step of them).
    bool CalcSourceRun(uint32_t step);
    /// The points of a run that made done (xs its X values, ys the
    /// evaluator's y of each or null) that the step keeps, up to step.
    bool KeepRun(int done, uint32_t step, const double* xs, const Cpx* ys);
    /// Step but for the points made ahead.
    bool StepOn();
    /// The X of the last point of the pass that a run made (PointIndex not
    /// 0): it stands in the output graph, so the steps that take points
    /// made ahead do not keep it aside.
    double LastRunX() const { return std::as_const(m_Output).XData()[m_PointIndex - 1]; }
    /// The points of the pass after PointIndex that the output graph holds.
    uint32_t PointsLeft() const { return std::min(m_PointCount, m_Output.Points()) - m_PointIndex; }
    /// The points of a step from PointIndex of a run, left of them in the
    /// pass: up to the next tenth, at most kPlainRunPoints.
    uint32_t StepPoints(uint32_t left)
    {
        return std::min({left, TenthEnd() - m_PointIndex, uint32_t(kPlainRunPoints)});
    }
    static constexpr int kRunPoints = 64;
    /// The most points of one CalcRun: the evaluator makes a run in batches
    /// of its own, so a longer run spreads the step's cost over more points.
    static constexpr int kPlainRunPoints = 512;
    /// The first point index of the tenth of the progress after the one
    /// PointIndex (below the count) is in.
    uint32_t TenthEnd()
    {
        // The points go on from the end found last (the pass's first when
        // it begins), mostly to the next one. The count ends the last
        // tenth, and PointIndex lies below it.
        while (m_TenthEnds[m_NextTenth] <= m_PointIndex)
            ++m_NextTenth;
        return m_TenthEnds[m_NextTenth];
    }
    /// The tenths as a pass begins.
    void BeginTenths() { m_NextTenth = 0; }
    /// The two points of the pre-run of a plain range, into the output
    /// graph's first two points (which it holds). Inline: every pass of a
    /// family makes them.
    [[gnu::always_inline]] inline void PreRunPoints();
    /// StepOn as a pass of a plain range begins (the helper value stepped
    /// to, the tenths and the history begun again, no error).
    bool BeginPlainPass();
    /// The sum at x over the helper values from m_HiValue on, evaluated in
    /// runs as the points one by one would be.
    Cpx SumOverHiValues(double x);
    /// The output graph cut to the stored points of the pass, for the
    /// diagram to move it in; the next pass gives the output graph new room.
    /// (Inline: every pass stored goes through it.)
    [[gnu::always_inline]] inline GraphDataObj& TakePass();
    /// AddResultGraph of the output graph as it is named.
    void StoreNamedPass();
    /// SetResultGraph but for the name.
    void SetDrawing(int16_t symbol, uint16_t options, int16_t style);
    bool CalcCoefficient();
    /// CalcCoefficient of the coefficients of one run, without a probe.
    bool CalcCoefficients();
    Cpx FourierValue(double& x) const;
    bool Evaluate(Cpx& result, double x);
    bool HasError() const { return m_Request.m_Error->m_code != 0; }

    ParserObj& m_Evaluator;
    TKVFunktionCalcData& m_Request;
    /// One of the constant messages, null for none (a string made and
    /// given back in every calculation's set-up would cost more than the
    /// check itself).
    const char16_t* m_Refusal = nullptr;
    bool m_PreRunDone = false;
    bool m_InPreRun = false; // its steps make one point each
    uint32_t m_PointCount = 0;
    uint32_t m_PointIndex = 0;
    /// The ends of the tenths that hold points (the first point index of
    /// the tenth after each), rising, the count the last; behind it no end
    /// a point index reaches.
    uint32_t m_TenthEnds[11] = {};
    uint32_t m_NextTenth = 0; // the end TenthEnd found last; 0 where a pass begins
    /// The points from PointIndex up to this one are made already (ahead
    /// of their steps) and stand in the output graph; not part of the pass.
    uint32_t m_AheadEnd = 0;
    static constexpr uint32_t kNoPassEnd = UINT32_MAX;
    /// The count where a run made the pass's points to its last and a next
    /// helper value follows, for Step to end the pass there; else
    /// kNoPassEnd.
    uint32_t m_PassEnd = kNoPassEnd;
    /// A range of points (no source graph) with a single helper value a
    /// point and no Fourier series: every pass begins with its pre-run's
    /// two points and runs.
    bool m_PlainRange = false;
    Cpx m_Result; // the value of the point CalcPoint makes, for StorePoint
    Cpx m_Y; // the evaluator's y: the source graph's Y value, else 0
    /// The X of the point CalcPoint or the pre-run made last, or of a run's
    /// failing point (a run's kept points leave theirs in the output graph).
    double m_X = 0.0;
    double m_StepWidth = 0.0; // difference (linear) or ratio (logarithmic)
    bool m_Log = false;
    double m_HiValue = 0.0;
    int m_PassCounter = 1;
    int m_PassMarker = 1;
    HiRec m_Hi;
    XRange m_Range;
    bool m_KeepText = true;
    bool m_FourierPhase = false;
    int m_CoefficientIndex = 0;
    int m_HarmonicStride = 1;
    int m_HarmonicCount = 0;
    std::vector<Cpx> m_Coefficients;
    /// The name, the sum caption and the value caption's fixed part as the
    /// head of every pass's caption: mostly a few units, held within the
    /// string (a string of the heap would be taken and given back by every
    /// calculation). Mutable: the captions written keep what they can.
    mutable HiCaptionWriter m_Caption;
    /// The address of the string SetResultGraph named the output graph
    /// from and its version then (only compared, never read through: the
    /// string may be gone); 0 where the name came otherwise.
    uintptr_t m_NamedFrom = 0;
    uint64_t m_NamedVersion = 0;
    /// The same of the string GetResultCaption wrote a caption without a
    /// zero unit into last (0: none, or one that may hold a zero unit).
    mutable uintptr_t m_CaptionTo = 0;
    mutable uint64_t m_CaptionVersion = 0;
    GraphDataObj m_Output;
};
