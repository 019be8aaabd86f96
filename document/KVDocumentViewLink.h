// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/KVViewStore.h"

/// KVDocumentViewLink: what TKVDocument needs of its first view: storing
/// the windows before a save, and the modified state and undo chains of
/// the view's editors. The document finds it on its first view by a
/// dynamic cast; a view that does not implement it leaves the document's
/// own modified flag as the only one and saves the document data as it
/// stands.
class KVDocumentViewLink : public KVViewStore {
public:
    /// True when the main editor's text is modified.
    virtual bool IsEditorModified() const = 0;
    /// Clears the modified flags and undo chains of the main editor and of
    /// the equations windows' editors.
    virtual void ResetEditorsUndo() = 0;
};
