// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVClipboardFormats.h"

namespace KVClipboardFormats {

// Calling the accessors is enough: each holds its format in a function-local static, built on the
// first call and returned by reference from then on.
void Register()
{
    Diagram();
    Graph();
    TextData();
}

const wxDataFormat& Diagram()
{
    static const wxDataFormat format("Kalvora Diagramm 1.2");
    return format;
}

const wxDataFormat& Graph()
{
    static const wxDataFormat format("Kalvora Graph 1.1");
    return format;
}

const wxDataFormat& TextData()
{
    static const wxDataFormat format("Kalvora Text Data 1.0");
    return format;
}

} // namespace KVClipboardFormats
