// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

/// One file compiled into the program (the icons and the splash picture).
struct EmbeddedFile {
    const char* m_name;
    const unsigned char* m_data;
    std::size_t m_size;
};

/// Generated at build time from the pictures in resources/svg.
extern const EmbeddedFile g_embeddedFiles[];
extern const unsigned g_embeddedFileCount;
