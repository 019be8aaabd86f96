// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVMacroSink.h"

namespace {

// Spares callers a null check on the sink itself, but its CurrentStep returns null, so that result
// must be checked before use.
class SilentSink final : public KVMacroSink {
public:
    bool IsRecording() const override { return false; }
    void RecordEvent(const wxEvent&, int) override { }
    void RecordCommand(const char*, int) override { }
    void AddPositionProperties(int, int, int, int) override { }
    KVXmlNode* CurrentStep() override { return nullptr; }
    void RecordText(std::u16string_view, int, int, int) override { }
    void RecordChar(char16_t, int, int, int) override { }
};

KVMacroSink::Provider g_provider = nullptr;

} // namespace

KVMacroSink& KVMacroSink::Get()
{
    static SilentSink silent;
    if (g_provider) {
        // The provider is asked on every call, so a change of recorder takes effect at once;
        // callers should not keep the reference.
        if (KVMacroSink* sink = g_provider())
            return *sink;
    }
    return silent;
}

void KVMacroSink::SetProvider(Provider provider)
{
    g_provider = provider;
}
