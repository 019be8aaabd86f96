// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/KVPanelHost.h"

class TKVView;

/// KVViewPanelHost: the side panels' access to the document of one view,
/// through that view. Owned by the view; the panels, children of the view's
/// frame, go with the frame before the view does.
class KVViewPanelHost : public KVPanelHost {
public:
    explicit KVViewPanelHost(TKVView& view)
        : m_View(view)
    {
    }

    TKVEdit* TargetEditor() override;
    void CollectFunctions(FunctionArrObj& list, TKVEdit& editor) override;
    void InsertTextAtCursor(const RVPStr& text, int from, int to) override;
    void ReportParserError(const ParserObj::FehlerRec& error, bool offer, TKVEdit* editor) override;
    void MarkModified() override;
    NumListFormat NumberFormat() const override;
    std::vector<RVPStr> ValueHistory() const override;
    void SetValueHistory(const std::vector<RVPStr>& texts) override;
    RVStrListObj& SubmodulePaths() override;
    void OpenDocument(const wxString& path) override;

private:
    TKVView& m_View;
    RVStrListObj m_NoPaths; // while the view has no document
};
