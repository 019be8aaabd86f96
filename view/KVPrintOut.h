// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/datetime.h>
#include <wx/print.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

class wxDC;
class wxWindow;

/// KVPrintOut: the printout of one window of a document. A formula editor is
/// paginated through its own print services and pages that would come out
/// empty (no text in their strip, no embedded window) are skipped, so the
/// page numbers count printed pages only; a diagram window or an embedded
/// picture fills one page; any other window (or none) gives one page that
/// carries only the header. Every page gets the header: the title centred,
/// the date at the right, "Page n" at the left.
///
/// Drawing happens in screen pixels at their physical size on paper
/// (ScaleDC), on a printer as in the preview or a memory bitmap.
class KVPrintOut : public wxPrintout {
public:
    /// window is not owned; the printout copes with it being destroyed.
    KVPrintOut(wxWindow* window, const wxString& title);
    ~KVPrintOut() override;

    /// Calls the preparation given with SetPrinterPreparation on the
    /// printer's context, before the pages are counted.
    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    /// Paginates the window. Without dc the page-content list is rebuilt on
    /// a client context of the editor; with one only the page count is
    /// refreshed. An editor stays in its print layout (OnEndPrinting ends it).
    void CountPages(wxDC* dc);
    /// User scale of dc so that one unit is one screen pixel at its size on
    /// the paper.
    void ScaleDC(wxDC& dc);
    /// The header of page n on a page of w by h screen pixels.
    void DrawHeader(wxDC& dc, int w, int h, int page);

    /// The header's date: two-digit day, two-digit month, four-digit year
    /// separated by points ("05.03.2026").
    static wxString HeaderDate(const wxDateTime& date);

    /// The window printed; null when there is none (or it is gone).
    wxWindow* GetWindow() const { return m_Window.get(); }
    /// Pagination pages found by the last CountPages.
    int GetPaginationPages() const { return m_PageCount; }
    /// Pages that are printed (the set entries of the page-content list).
    int GetPrintedPages() const;
    /// What the printer's context must do to the window before it is
    /// paginated for it (the view gives an editor the printer's paper).
    void SetPrinterPreparation(std::function<void(wxDC&)> prepare) { m_Prepare = std::move(prepare); }
    /// The date the header shows; today unless a test fixes it.
    void SetHeaderDate(const wxDateTime& date) { m_Date = date; }

private:
    bool IsEditor() const;
    /// The pagination page that printed page n is (from 1), or 0.
    int PaginationPageOf(int page) const;
    void PrintPicture(wxDC& dc, wxWindow& window, int w, int h, double sx, double sy);

    wxWeakRef<wxWindow> m_Window;
    int m_PageCount = 1;
    /// Entry n (from 1) tells whether pagination page n is printed; entry 0
    /// is not used.
    std::vector<bool> m_PageContent;
    wxDateTime m_Date;
    std::function<void(wxDC&)> m_Prepare;
};
