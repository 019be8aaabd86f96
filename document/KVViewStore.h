// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class KVDaten;

/// KVViewStore: the view's part of saving a document. Before the document
/// writes its file it empties its transfer lists (pictures, equations
/// windows) and asks the view to store the state of its windows into the
/// document data: the function lines from the main editor, the editor
/// settings, the embedded windows and the open panels. Implemented by the
/// document's view; a test can stand in for it.
class KVViewStore {
public:
    virtual ~KVViewStore() = default;

    virtual void StoreViewInDocument(KVDaten& data) = 0;
};
