// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/KVDaten.h"
#include "document/KVDocumentXml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

// Helpers for the document tests: they read fixture files, load a document from a string, write
// one to a string and add function lines. The written text has its date masked, so two documents
// can be compared as strings whenever they were written.
inline std::string FixturePath(const std::string& name)
{
    return std::string(KV_TEST_DATA_DIR) + "/document/" + name;
}

inline std::string ReadFixture(const std::string& name)
{
    // Binary mode keeps the line ends as they are in the file.
    std::ifstream in(FixturePath(name), std::ios::binary);
    EXPECT_TRUE(in.is_open()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The writer's bytes with the date attribute (the time of writing) masked.
inline std::string WriteMasked(KVDaten& data)
{
    std::ostringstream out;
    EXPECT_TRUE(WriteDocumentXml(data, out));
    // Compiled once for the run. A date in another form is not masked and shows up as a
    // difference.
    static const std::regex date("date=\"[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\"");
    return std::regex_replace(out.str(), date, "date=\"DD.MM.YYYY hh:mm:ss\"");
}

inline bool LoadXmlText(KVDaten& data, const std::string& bytes)
{
    std::istringstream in(bytes);
    return LoadDocumentXml(data, in);
}

inline void AddFunctionLine(KVDaten& data, const char16_t* label, const char16_t* params, const char16_t* expression)
{
    // A new document already has one empty entry, so the first call fills the second.
    data.m_FunctionList->Add();
    CpxObj& entry = data.m_FunctionList->Current();
    entry.SetLabel(label);
    entry.SetParamText(params);
    entry.m_expression = expression;
}
