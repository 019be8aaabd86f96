// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FunctionArrObj.h"
#include "base/RVPStr.h"

#include <iosfwd>
#include <string>

class KVDaten;

// The line-oriented 8-bit text format of older documents: a version line
// (" V " and the version), then one setting per line as a key, an optional
// number and a value after ":", a few keys followed by blocks of lines or
// raw bytes. Read only. Texts are Windows-1252.

/// Reads a whole older-format document from the start of in into data,
/// which is Reset first. False when the stream is in error at the start or
/// the first line is empty or names no version. Every count read from the
/// file stops at the end of the file, and lines are read with a bound of
/// kMaxLegacyLine bytes (the rest of a longer line is skipped).
bool ReadLegacyDocument(KVDaten& data, std::istream& in);

/// Replaces data's function lines by those of a function file: one
/// "name = expression" per line, a first line beginning with "Kalvora"
/// and the line after it skipped as header. The path is resolved against
/// data.m_DocumentFolder and read only when it names a regular file. False
/// when it cannot be read; the list then keeps its placeholder entry.
bool ImportFunctionFile(KVDaten& data, const RVPStr& path);

enum class LegacyBlockMode { Functions, Equations };

/// Replaces list's entries (after the placeholder) by the next count lines
/// of in, each split into label, parameters and expression; stops early at
/// the end of the file. With postProcTerm, a line labelled "[PostProc]" or
/// "PostProc" also puts its expression there.
void ReadFunctionBlock(FunctionArrObj& list, long count, LegacyBlockMode mode, std::istream& in,
                       RVPStr* postProcTerm = nullptr);

/// Rewrites a parenthesised parameter list into the program's form:
/// "(x,y)" becomes "([x],[y])". A text that is no closed list stays.
void NormaliseParameterText(RVPStr& text);

/// Longest line the reader takes, in bytes.
inline constexpr std::size_t kMaxLegacyLine = 65536;

/// Reads one line up to LF (dropping one CR before it) of at most
/// kMaxLegacyLine bytes into line, skipping the rest of a longer one. False
/// at the end of the file when nothing was read.
bool ReadLegacyLine(std::istream& in, std::string& line);
