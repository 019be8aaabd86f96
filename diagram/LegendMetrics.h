// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The sizes a legend borrows from its diagram, in drawing units. The
/// diagram object implements it, so the legend needs nothing else of it.
class LegendMetrics {
public:
    virtual ~LegendMetrics() = default;
    virtual int SymbolSize() const = 0;
    virtual int LineWidth() const = 0; // normal graph lines
    virtual int WideLineWidth() const = 0; // bold graph lines
    virtual int ThinLineWidth() const = 0; // the legend frame
};
