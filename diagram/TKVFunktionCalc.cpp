// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/TKVFunktionCalc.h"

#include "diagram/DiagDataObj.h"
#include "eval/FpuGuard.h"
#include "eval/ParserObj.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <wx/translation.h>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr double kInvPi = 0.3183098861837907;
// More helper values or harmonics than this are taken for settings that
// would not end in any useful time.
constexpr double kMaxHiValues = 1000000;

// Whole, so that the catalogue holds it as one text: the bound is written out.
static_assert(EinstData::kMaxPoints == 2000000, "the message below names the bound");
const char16_t* const kPointCount = wxTRANSLATE(u"Number of points must be between 2 and 2000000 !");
const char16_t* const kInvalidValues = wxTRANSLATE(u"Invalid values entered, operation cancelled.");

// The room of the name the last calculation's output graph had, for the
// next one's: a family's captions are mostly too long to be held within the
// string, which took room and gave it back every calculation.
thread_local std::u16string t_outputNameRoom;

bool Finite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

} // namespace

const char16_t* TKVFunktionCalc::CheckRequest(const TKVFunktionCalcData& request, const XRange& range, bool log)
{
    const DiagDataObj& d = *request.m_Target;
    if (!request.m_SourceGraph) {
        if (d.m_Points < 2 || d.m_Points > EinstData::kMaxPoints) {
            return kPointCount;
        }
        if (!Finite({range.m_Min, range.m_Max}) || (log && (range.m_Min <= 0.0 || range.m_Max <= 0.0)))
            return kInvalidValues;
    }
    const HiRec& hi = d.m_Hi;
    const bool counting =
        hi.m_Mode == HiRec::kSumCounter || hi.m_Mode == HiRec::kParameter || hi.m_Mode == HiRec::kFourierCounter;
    if (!counting)
        return nullptr;
    if (!Finite({hi.m_Start, hi.m_End, hi.m_Step}) || hi.m_Step == 0.0)
        return kInvalidValues;
    if (hi.m_Mode == HiRec::kFourierCounter) {
        if (hi.m_Start <= 0.0 || hi.m_Step <= 0.0 || hi.m_End < hi.m_Start + hi.m_Step)
            return kInvalidValues;
        if ((hi.m_End - hi.m_Start) / hi.m_Step > kMaxHiValues || std::ceil(hi.m_Step / hi.m_Start) > kMaxHiValues)
            return kInvalidValues;
        return nullptr;
    }
    // A negative step ends at once when End lies below Start + Step.
    if (hi.m_Start + hi.m_Step <= hi.m_End && (hi.m_Step < 0.0 || (hi.m_End - hi.m_Start) / hi.m_Step > kMaxHiValues))
        return kInvalidValues;
    return nullptr;
}

const AchsenRec& TKVFunktionCalc::TakeXAxis(TKVFunktionCalcData& request)
{
    PlotRec& plot = request.m_Target->m_Plot0;
    if (request.m_SourceGraph) {
        if (request.m_SourceGraph->m_XAxisIndex0 <= 4)
            plot.m_XCursor = request.m_SourceGraph->m_XAxisIndex0;
    } else {
        plot.m_XCursor = 0;
    }
    return plot.CurrentX();
}

// The helper record is copied in place, not made empty first.
TKVFunktionCalc::TKVFunktionCalc(ParserObj& evaluator, TKVFunktionCalcData& request)
    : m_Evaluator(evaluator)
    , m_Request(request)
    , m_Hi(request.m_Target->m_Hi)
{
    // Of the axis only its range and scale (not its texts).
    const AchsenRec& axis = TakeXAxis(request);
    m_Range = {axis.m_Min, axis.m_Max};
    *m_Request.m_Error = ParserObj::FehlerRec();
    m_Evaluator.ResetHistory();
    DiagDataObj& d = *m_Request.m_Target;

    m_PointCount = d.m_Points;
    m_KeepText = d.m_Debug == 1;
    m_Log = d.m_XLog != 0;
    if (d.m_XMode == 1) {
        m_Range.m_Min = d.m_CXMin;
        m_Range.m_Max = d.m_CXMax;
    } else {
        m_Log = axis.IsLog();
    }

    MakeCaption();

    m_Refusal = CheckRequest(m_Request, m_Range, m_Log);
    if (IsRefused()) {
        m_PointCount = 0;
        m_Hi.m_Mode = HiRec::kOff;
        m_Caption.KeepHead(m_Hi);
        return;
    }
    // What every pass's caption begins with: neither the name nor the helper
    // variable change during the calculation. (A refused one has no value
    // caption.)
    AppendHiCaptionHead(m_Hi, m_Caption.Head());
    m_Caption.KeepHead(m_Hi);

    if (m_PointCount >= 2) {
        if (m_Log)
            m_StepWidth = std::exp(std::log(m_Range.m_Max / m_Range.m_Min) / (m_PointCount - 1));
        else
            m_StepWidth = (m_Range.m_Max - m_Range.m_Min) / (m_PointCount - 1);
    }
    if (m_Request.m_SourceGraph)
        m_PointCount = m_Request.m_SourceGraph->Points();
    // Tenth t begins at the first index i with i x 10 / count >= t; of
    // fewer than ten points some tenths hold none, and their ends are one.
    uint32_t ends = 0;
    if (m_PointCount >= 10) {
        for (uint64_t t = 1; t <= 10; ++t)
            m_TenthEnds[ends++] = static_cast<uint32_t>((t * m_PointCount + 9) / 10);
    } else {
        for (uint64_t t = 1; t <= 10; ++t) {
            const auto start = static_cast<uint32_t>((t * m_PointCount + 9) / 10);
            if (ends == 0 || start != m_TenthEnds[ends - 1])
                m_TenthEnds[ends++] = start;
        }
    }
    std::fill(m_TenthEnds + ends, std::end(m_TenthEnds), UINT32_MAX);
    BeginTenths();
    m_PlainRange = !m_Request.m_SourceGraph && m_PointCount >= 2 && m_Hi.m_Mode != HiRec::kSumCounter &&
        m_Hi.m_Mode != HiRec::kFourierCounter;

    m_HiValue = GetFirstHiValue(m_Hi);
    m_PassCounter = 1;
    m_PassMarker = 1;

    if (m_Hi.m_Mode == HiRec::kFourierCounter) {
        m_FourierPhase = true;
        m_HarmonicStride = static_cast<int>(std::ceil(m_Hi.m_Step / m_Hi.m_Start));
        m_HarmonicCount = static_cast<int>((m_Hi.m_End - m_Hi.m_Start) / m_Hi.m_Step);
        m_Coefficients.assign(static_cast<size_t>(m_HarmonicCount) + 10, Cpx());
    }
    // Every point is written before it is part of the graph, into the room
    // the diagram's current graph left where it holds them (a value table
    // made again over its last one); the passes are named in the room the
    // last calculation's name left.
    d.m_Graphs.TakeSpareRoom(m_Output, m_PointCount);
    m_Output.TakeNameRoom(t_outputNameRoom);
    m_Output.SetCount(m_PointCount, GraphDataObj::kWriteBoth);
}

TKVFunktionCalc::~TKVFunktionCalc()
{
    m_Output.GiveNameRoom(t_outputNameRoom);
}

void TKVFunktionCalc::MakeCaption()
{
    // The name without its brackets, up to a zero unit inside them (as a
    // string's Append takes it), else by its whole length.
    std::u16string_view name = m_Request.m_FunctionName;
    if (name.size() >= 2 && name.front() == u'[' && name.back() == u']')
        name = name.substr(1, std::min(name.find(u'\0', 1), name.size() - 1) - 1);
    m_Caption.Head().assign(name);
    if (m_Hi.m_Mode == HiRec::kSumCounter || m_Hi.m_Mode == HiRec::kFourierCounter) {
        RVPStr sum;
        AppendSumCaption(m_Hi, sum, m_Request.m_Target->m_Graphs);
        m_Caption.Head().append(sum.View());
    }
}

bool TKVFunktionCalc::StepOn()
{
    // A pass begun or ended here is none for Step to end.
    m_PassEnd = kNoPassEnd;
    if (m_PassMarker != m_PassCounter && NextHiValue(m_Hi, m_HiValue)) {
        m_PointIndex = 0;
        BeginTenths();
        m_AheadEnd = 0;
        m_Evaluator.ResetHistory();
        m_PreRunDone = false;
        m_PassMarker = m_PassCounter;
        if (m_PlainRange && !m_Request.m_Probe && !HasError())
            return BeginPlainPass();
    }
    if (HasError())
        return false;
    const bool more = m_PointIndex < m_PointCount;
    if (!more) {
        if (!HasNextHiValue(m_Hi, m_HiValue))
            return false;
        // The end of a pass that ran (the common one): the next pass
        // follows, with nothing to make before.
        if (m_PreRunDone && !m_FourierPhase && m_Output.Points() == m_PointCount) {
            ++m_PassCounter;
            return true;
        }
    }
    // A pass handed over to the diagram left the output graph without room.
    if (m_Output.Points() != m_PointCount)
        m_Output.SetCount(m_PointCount, GraphDataObj::kWriteBoth);
    if (m_PointIndex == 0 && !m_PreRunDone)
        PreRun();

    if (m_FourierPhase) {
        if (CalcCoefficient())
            return true;
        if (HasError())
            return false;
        m_FourierPhase = false;
        return true;
    }
    // At the end of a pass no point is evaluated: one step past the range
    // may lie outside the function's domain and would end the whole family.
    if (more && (RunsPoints() ? CalcRun() : CalcPoint()))
        return true;
    if (!HasError() && HasNextHiValue(m_Hi, m_HiValue)) {
        ++m_PassCounter;
        return true;
    }
    return false;
}

void TKVFunktionCalc::PreRun()
{
    m_PreRunDone = true;
    if (m_Request.m_Probe || m_Hi.m_Mode == HiRec::kSumCounter || m_Hi.m_Mode == HiRec::kFourierCounter)
        return;
    // Computes the first two points once, then starts the pass again from
    // the first point (as the evaluator's running functions expect it).
    if (!HasError() && m_PointCount >= 2 && !m_Request.m_SourceGraph && m_Output.Points() == m_PointCount) {
        PreRunPoints();
        return;
    }
    const int pass = m_PassCounter;
    const double hiValue = m_HiValue;
    const uint32_t listPosition = m_Hi.m_ListPos; // all that stepping changes of m_Hi
    m_InPreRun = true;
    Step();
    Step();
    m_InPreRun = false;
    m_PreRunDone = true;
    m_PointIndex = 0;
    BeginTenths();
    m_AheadEnd = 0;
    m_CoefficientIndex = 0;
    m_Y = Cpx();
    m_HiValue = hiValue;
    m_PassCounter = pass;
    m_Hi.m_ListPos = listPosition;
}

void TKVFunktionCalc::PreRunPoints()
{
    // Two plain points of the range, as the two steps of PreRun would make
    // them (CalcPoint of a point of the range with a single helper value,
    // stored as the first two of the output graph), where a failing point
    // leaves the next step nothing to do. The pass begins at its first
    // point still: nothing to set back.
    double* xs = m_Output.XData();
    Cpx* ys = m_Output.YData();
    m_X = RangeX(0, m_X);
    Evaluate(m_Result, m_X);
    m_Request.m_UsedEntries = nullptr;
    if (!HasError()) {
        xs[0] = m_X;
        ys[0] = m_Result;
        m_X = RangeX(1, m_X);
        Evaluate(m_Result, m_X);
        if (!HasError()) {
            xs[1] = m_X;
            ys[1] = m_Result;
        }
    }
}

inline bool TKVFunktionCalc::BeginPlainPass()
{
    // StepOn's way for such a pass with the checks left out that hold
    // here: the pass has points and no pre-run yet, which is that of a
    // plain range, and its points come in runs.
    if (m_Output.Points() != m_PointCount)
        m_Output.SetCount(m_PointCount, GraphDataObj::kWriteBoth);
    m_PreRunDone = true;
    PreRunPoints();
    if (CalcRun())
        return true;
    if (!HasError() && HasNextHiValue(m_Hi, m_HiValue)) {
        ++m_PassCounter;
        return true;
    }
    return false;
}

bool TKVFunktionCalc::Evaluate(Cpx& result, double x)
{
    const bool flag =
        m_Evaluator.Evaluate(&result, x, m_Y, m_Request.m_Error, m_HiValue, m_KeepText, m_Request.m_UsedEntries);
    return flag;
}

bool TKVFunktionCalc::CalcPoint()
{
    const GraphDataObj* source = m_Request.m_SourceGraph;
    if (source) {
        const uint32_t i = m_PointIndex < source->Points() ? m_PointIndex : 0;
        m_X = source->XData()[i];
        m_Y = source->YData()[i];
    } else {
        m_X = RangeX(m_PointIndex, m_X);
    }
    double x = m_X;
    bool returned = false;
    bool evaluated = false;
    if (m_Hi.m_Mode == HiRec::kSumCounter && !m_Request.m_Probe) {
        m_HiValue = m_Hi.m_Start;
        if (m_Request.m_UsedEntries) {
            // The first point's sum: every evaluation of it marks the
            // entries it uses, so it goes point by point, under one guard
            // (nothing but the evaluations runs in the loop).
            const HeldFpuGuard held;
            Cpx sum;
            do {
                Cpx value;
                returned = Evaluate(value, x);
                sum.m_re += value.m_re;
                sum.m_im += value.m_im;
            } while (!HasError() && NextHiValue(m_Hi, m_HiValue));
            m_Result = sum;
        } else {
            m_Result = SumOverHiValues(x);
        }
        evaluated = true;
    } else if (m_Hi.m_Mode == HiRec::kSumCounter) {
        m_HiValue = m_Hi.m_Start;
        returned = Evaluate(m_Result, x);
        evaluated = true;
    } else if (m_Hi.m_Mode == HiRec::kFourierCounter && m_Hi.m_End >= m_Hi.m_Start) {
        m_Result = FourierValue(x);
    } else {
        returned = Evaluate(m_Result, x);
        evaluated = true;
    }
    m_Request.m_UsedEntries = nullptr;
    if (m_Request.m_Probe) {
        m_PointIndex = m_PointCount + 1;
        m_Request.m_Probe = evaluated && returned ? 1 : 0;
    }
    if (m_PointIndex >= m_PointCount || HasError())
        return false;
    StorePoint(x);
    return true;
}

double TKVFunktionCalc::RangeX(uint32_t index, double previous) const
{
    if (m_Log)
        return index == 0 ? m_Range.m_Min : previous * m_StepWidth;
    return m_Range.m_Min + index * m_StepWidth;
}

void TKVFunktionCalc::StorePoint(double x)
{
    ++m_PointIndex;
    if (m_PointIndex - 1 < m_Output.Points()) {
        m_Output.XData()[m_PointIndex - 1] = x;
        m_Output.YData()[m_PointIndex - 1] = m_Result;
    }
}

bool TKVFunktionCalc::RunsPoints() const
{
    return !m_Request.m_Probe && !m_InPreRun && m_Hi.m_Mode != HiRec::kSumCounter &&
        !(m_Hi.m_Mode == HiRec::kFourierCounter && m_Hi.m_End >= m_Hi.m_Start);
}

bool TKVFunktionCalc::CalcRun()
{
    // A step ends where the progress moves on to its next tenth: the caller
    // looks at the progress (and the dialog at its Abort button) after every
    // step, so it sees each tenth at the point it is reached, as it would
    // with one point per step.
    const uint32_t left = PointsLeft();
    const uint32_t step = StepPoints(left);
    if (m_Request.m_SourceGraph)
        return CalcSourceRun(step);
    // A run goes on past its step's points, to the end of the pass or its
    // most points, where the evaluator makes them so that nothing of them
    // shows but their values (EvaluateRunAhead): the next steps take them.
    // So a pass is a few runs, not one a tenth.
    const int count = static_cast<int>(std::min(left, uint32_t(kPlainRunPoints)));
    // The X values CalcPoint would take, from the current point on; X and
    // the values go straight into the output graph, and what lies past the
    // points stored is no part of it.
    double* xs = m_Output.XData() + m_PointIndex;
    Cpx* values = m_Output.YData() + m_PointIndex;
    if (m_Log) {
        // From the point before (the first point's X is the range's start).
        double x = m_PointIndex != 0 ? LastRunX() : m_X;
        for (int k = 0; k < count; ++k) {
            x = RangeX(m_PointIndex + static_cast<uint32_t>(k), x);
            xs[k] = x;
        }
    } else {
        // Apart from the members, which the stores might otherwise alias.
        // The indices (at most the most points of a pass) as ints, whose
        // conversion to double goes by pairs: the same values as unsigned.
        static_assert(EinstData::kMaxPoints <= INT32_MAX);
        const double min = m_Range.m_Min;
        const double width = m_StepWidth;
        const int first = static_cast<int>(m_PointIndex);
        for (int k = 0; k < count; ++k)
            xs[k] = min + static_cast<double>(first + k) * width;
    }
    const int done = m_Evaluator.EvaluateRunAhead(xs, static_cast<int>(step), count, values, m_Y, m_Request.m_Error,
                                                  m_HiValue, m_KeepText, m_Request.m_UsedEntries);
    m_Request.m_UsedEntries = nullptr;
    return KeepRun(done, step, xs, nullptr);
}

bool TKVFunktionCalc::CalcSourceRun(uint32_t step)
{
    // The X and Y values of the source graph's points of the step; X and
    // the values go straight into the output graph.
    const GraphDataObj* source = m_Request.m_SourceGraph;
    const int count = static_cast<int>(step);
    double* xs = m_Output.XData() + m_PointIndex;
    Cpx* values = m_Output.YData() + m_PointIndex;
    // The Y values of the source graph's points; nothing to clear first
    // (value tables of short passes make many runs).
    struct alignas(Cpx) YRun {
        unsigned char bytes[sizeof(Cpx) * kPlainRunPoints];
    } yRoom;
    Cpx* ys = reinterpret_cast<Cpx*>(yRoom.bytes);
    std::copy_n(source->XData() + m_PointIndex, count, xs);
    std::copy_n(source->YData() + m_PointIndex, count, ys);
    double helpers[kPlainRunPoints];
    std::fill(helpers, helpers + count, m_HiValue);
    const int done = m_Evaluator.EvaluateRunOf(xs, ys, helpers, count, values, m_Request.m_Error, m_KeepText,
                                               m_Request.m_UsedEntries);
    m_Request.m_UsedEntries = nullptr;
    return KeepRun(done, step, xs, ys);
}

inline bool TKVFunktionCalc::KeepRun(int done, uint32_t step, const double* xs, const Cpx* ys)
{
    // (Runs are made in StepOn, which cleared the pass's end.)
    if (done <= 0)
        return false;
    // A failure ends the run with its point, one of the step's, which is
    // not stored; the next step ends the calculation.
    const bool failed = HasError();
    const uint32_t kept = failed ? static_cast<uint32_t>(done - 1) : std::min(static_cast<uint32_t>(done), step);
    if (!failed) {
        m_AheadEnd = m_PointIndex + static_cast<uint32_t>(done);
        // The helper value stays through the pass's steps.
        if (m_AheadEnd == m_PointCount && HasNextHiValue(m_Hi, m_HiValue))
            m_PassEnd = m_PointCount;
    }
    if (kept > 0) {
        if (ys)
            m_Y = ys[kept - 1];
        m_PointIndex += kept;
        // The steps that take points made ahead find the tenth's end kept
        // past the points stored.
        if (m_PointIndex == m_TenthEnds[m_NextTenth])
            ++m_NextTenth;
    }
    if (failed) {
        m_X = xs[kept];
        if (ys)
            m_Y = ys[kept];
    }
    return kept > 0;
}

void TKVFunktionCalc::Stop()
{
    if (m_AheadEnd <= m_PointIndex)
        return;
    m_AheadEnd = m_PointIndex;
    if (m_PointIndex == 0)
        return;
    // The points made ahead left the entries as the last of them left them;
    // the last stored point leaves them as it did when it was made. Its
    // value is in the graph already, and it succeeded then.
    ParserObj::FehlerRec error;
    Cpx value;
    const double x = LastRunX();
    m_Evaluator.EvaluateRun(&x, 1, &value, m_Y, &error, m_HiValue, m_KeepText, nullptr);
}

Cpx TKVFunktionCalc::SumOverHiValues(double x)
{
    // The helper values of each run are stepped to ahead; where a point
    // fails, the helper is put back to its value, as stepping after each
    // point that did not fail leaves it.
    Cpx sum;
    bool more = true;
    while (more) {
        double xs[kRunPoints];
        Cpx ys[kRunPoints];
        double helpers[kRunPoints];
        uint32_t listPositions[kRunPoints];
        int count = 0;
        do {
            xs[count] = x;
            ys[count] = m_Y;
            helpers[count] = m_HiValue;
            listPositions[count] = m_Hi.m_ListPos;
            ++count;
            more = NextHiValue(m_Hi, m_HiValue);
        } while (more && count < kRunPoints);
        Cpx values[kRunPoints];
        int k = 0;
        do {
            const int done = m_Evaluator.EvaluateRunOf(xs + k, ys + k, helpers + k, count - k, values + k,
                                                       m_Request.m_Error, m_KeepText, m_Request.m_UsedEntries);
            m_Request.m_UsedEntries = nullptr;
            for (int j = k; j < k + done; ++j) {
                sum.m_re += values[j].m_re;
                sum.m_im += values[j].m_im;
            }
            k += done;
        } while (k < count && !HasError());
        if (HasError()) {
            m_HiValue = helpers[k - 1];
            m_Hi.m_ListPos = listPositions[k - 1];
            more = false;
        }
    }
    return sum;
}

bool TKVFunktionCalc::CalcCoefficient()
{
    if (!m_Request.m_Probe)
        return CalcCoefficients();
    Cpx value;
    const bool returned = Evaluate(value, m_HiValue);
    m_Request.m_UsedEntries = nullptr;
    if (static_cast<size_t>(m_CoefficientIndex) < m_Coefficients.size())
        m_Coefficients[m_CoefficientIndex] = value;
    if (m_Request.m_Probe) {
        m_Request.m_Probe = returned ? 1 : 0;
        m_PointIndex = m_PointCount + 1;
        return false;
    }
    const bool further = NextHiValue(m_Hi, m_HiValue);
    ++m_CoefficientIndex;
    return further && !HasError() && static_cast<size_t>(m_CoefficientIndex) < m_Coefficients.size();
}

bool TKVFunktionCalc::CalcCoefficients()
{
    // The coefficients of one run, each at the helper value as x; the
    // helper is stepped after each point, failing or not.
    double helpers[kRunPoints + 1];
    uint32_t listPositions[kRunPoints + 1];
    bool further[kRunPoints];
    const int left = static_cast<int>(m_Coefficients.size()) - m_CoefficientIndex;
    int count = 0;
    helpers[0] = m_HiValue;
    listPositions[0] = m_Hi.m_ListPos;
    do {
        further[count] = NextHiValue(m_Hi, m_HiValue);
        ++count;
        helpers[count] = m_HiValue;
        listPositions[count] = m_Hi.m_ListPos;
    } while (further[count - 1] && count < kRunPoints && count < left);
    Cpx ys[kRunPoints];
    Cpx values[kRunPoints];
    std::fill(ys, ys + count, m_Y);
    int k = 0;
    do {
        k += m_Evaluator.EvaluateRunOf(helpers + k, ys + k, helpers + k, count - k, values + k, m_Request.m_Error,
                                       m_KeepText, m_Request.m_UsedEntries);
        m_Request.m_UsedEntries = nullptr;
    } while (k < count && !HasError());
    for (int j = 0; j < k; ++j) {
        if (static_cast<size_t>(m_CoefficientIndex) < m_Coefficients.size())
            m_Coefficients[m_CoefficientIndex] = values[j];
        ++m_CoefficientIndex;
    }
    m_HiValue = helpers[k];
    m_Hi.m_ListPos = listPositions[k];
    return further[k - 1] && !HasError() && static_cast<size_t>(m_CoefficientIndex) < m_Coefficients.size();
}

Cpx TKVFunktionCalc::FourierValue(double& x) const
{
    const double f0 = m_Hi.m_Start;
    const double m = m_HarmonicStride;
    const int harmonics = m_HarmonicCount;
    const double sign = x >= 0.0 ? 1.0 : -1.0;
    const double a = std::fabs(x);
    double n = std::floor(a * f0);
    double r = a * f0 - n;
    while (r >= 1.0 / m) {
        r -= 1.0 / m;
        n += 1.0 / m;
    }
    // c: the number of harmonics after which the phases repeat, when the
    // position is moved onto a whole number of periods.
    // At most 1000 / (m x 0.0001) = 1e7 / m, so it fits an int.
    const int c = r < 0.0001 ? 0 : static_cast<int>(1000.0 / (m * r));
    double w;
    if (c > 0) {
        const double p = (1000.0 / (c * m) + n) * sign;
        x = p / f0;
        w = kTwoPi * p;
    } else {
        w = x * 2.0 * kPi * f0;
    }
    const double dw = m * w;
    double q = 1.0;
    double sum = 0.0;
    int k = 0;
    for (;;) {
        const double t = w - std::floor(w * kInvPi * 0.5) * kTwoPi;
        double u = t <= kPi ? t : kTwoPi - t;
        if (u > kHalfPi)
            u = kPi - u;
        const double u2 = u * u;
        double s = u * (1.0 + u2 * (-1.0 / 6.0 + u2 * (1.0 / 120.0 - u2 / 5040.0)));
        if (t > kPi)
            s = -s;
        const double root = std::sqrt(std::fmax(0.0, 1.0 - s * s));
        const double g = (t > kHalfPi && t < kThreeHalfPi) ? root : -root;
        if (c > 0) {
            for (int j = 0; k + j <= harmonics; j += c)
                sum += (m_Coefficients[k + j].m_re * s - m_Coefficients[k + j].m_im * g) / (j * m + q);
        } else {
            sum += (m_Coefficients[k].m_re * s - m_Coefficients[k].m_im * g) / q;
        }
        ++k;
        w += dw;
        q += m;
        if (k > harmonics || (c > 0 && k >= c))
            break;
    }
    return Cpx(sum, 0.0);
}

int TKVFunktionCalc::GetProgress() const
{
    if (m_FourierPhase)
        return m_HarmonicCount > 0 ? static_cast<int>(int64_t(m_CoefficientIndex) * 10 / m_HarmonicCount) - 1 : -1;
    return m_PointCount > 0 ? static_cast<int>(int64_t(m_PointIndex) * 10 / m_PointCount) - 1 : -1;
}

bool TKVFunktionCalc::IsFinished() const
{
    return HasError() || (m_PointIndex >= m_PointCount && !HasNextHiValue(m_Hi, m_HiValue));
}

void TKVFunktionCalc::GetResultCaption(RVPStr& text, double hiValue) const
{
    const bool withoutZero = m_Caption.Assign(m_Hi, hiValue, m_Request.m_Target->m_Graphs, text);
    m_CaptionTo = withoutZero ? reinterpret_cast<uintptr_t>(&text) : 0;
    m_CaptionVersion = text.Version();
}

void TKVFunktionCalc::SetResultGraph(const RVPStr& name, int16_t symbol, uint16_t options, int16_t style)
{
    // A caption as GetResultCaption wrote it (the same string at the same
    // version) holds no zero unit: the name is its units by its length,
    // with no terminator to look for.
    // (The settings first: fewer values are kept across the name's copy.
    // The string's text is no graph's own.)
    SetDrawing(symbol, options, style);
    m_NamedFrom = reinterpret_cast<uintptr_t>(&name);
    m_NamedVersion = name.Version();
    if (m_NamedFrom == m_CaptionTo && m_NamedVersion == m_CaptionVersion)
        m_Output.SetNameUnits(name.Buffer(), name.Length());
    else
        m_Output.SetName(name.Buffer());
}

void TKVFunktionCalc::SetResultGraph(const char16_t* name, int16_t symbol, uint16_t options, int16_t style)
{
    m_NamedFrom = 0;
    m_Output.SetName(name);
    SetDrawing(symbol, options, style);
}

void TKVFunktionCalc::SetDrawing(int16_t symbol, uint16_t options, int16_t style)
{
    m_Output.m_Symbol = symbol;
    m_Output.m_Options = static_cast<uint16_t>(options | GraphDataObj::kOptDiagram1 | GraphDataObj::kOptDiagram2);
    m_Output.m_Style = style;
    if (m_Output.FileName()[0] != 0)
        m_Output.SetFileName(u"");
}

inline GraphDataObj& TKVFunktionCalc::TakePass()
{
    if (m_AheadEnd > m_PointIndex)
        Stop();
    // A graph far shorter than its room (an aborted or failed pass) gives
    // the room back.
    m_Output.SetCount(m_PointIndex);
    if (m_PointIndex < m_Output.Capacity() / 2)
        m_Output.Compact();
    // The name goes with the pass: the next one is named anew.
    m_NamedFrom = 0;
    return m_Output;
}

void TKVFunktionCalc::ReplaceCurrentGraph()
{
    GraphManagerObj& graphs = m_Request.m_Target->m_Graphs;
    const GraphDataObj& current = graphs.CurrentGraph();
    m_Output.m_Symbol = current.m_Symbol;
    m_Output.m_Options = current.m_Options;
    m_Output.m_Style = current.m_Style;
    m_Output.m_Color = current.m_Color;
    m_Output.m_XAxisIndex0 = current.m_XAxisIndex0;
    m_Output.m_XAxisIndex1 = current.m_XAxisIndex1;
    m_Output.m_YAxisIndex0 = current.m_YAxisIndex0;
    m_Output.m_YAxisIndex1 = current.m_YAxisIndex1;
    m_Request.m_Target->m_AkGraph = graphs.Graphs().Index() + 1;
    graphs.StoreGraph(std::move(TakePass()));
}

void TKVFunktionCalc::AddResultGraph(const RVPStr& name)
{
    // A string of the same version holds the same text (the output graph
    // was named from it, and only the Set and Add calls name it).
    if (reinterpret_cast<uintptr_t>(&name) == m_NamedFrom && name.Version() == m_NamedVersion)
        StoreNamedPass();
    else
        AddResultGraph(name.Buffer());
}

void TKVFunktionCalc::AddResultGraph(const char16_t* name)
{
    // Named by SetResultGraph mostly with the same text just before.
    if (!name || !m_Output.HasName(name)) {
        m_NamedFrom = 0;
        m_Output.SetName(name);
    }
    StoreNamedPass();
}

void TKVFunktionCalc::StoreNamedPass()
{
    GraphManagerObj& graphs = m_Request.m_Target->m_Graphs;
    if (m_Output.FileName()[0] != 0)
        m_Output.SetFileName(u"");
    graphs.AddGraph(std::move(TakePass()), false);
    m_Request.m_Target->m_AkGraph = graphs.Graphs().Index() + 1;
}
