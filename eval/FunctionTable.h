// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

/// FunkTabRec ("Funktionstabelle": function table). One row of the vocabulary of
/// the expression language: a function, constant, variable or operator.
struct FunkTabRec {
    const char16_t* name; // upper case; lookups ignore case
    const char16_t* inverse; // name of the row that undoes this one, or empty
    const char16_t* spreadsheet; // "ERROR": no equivalent, "$": a cell reference
    int flags; // low byte: argument count; second byte: group
    const char16_t* help; // display text of the function panel
};

/// Row groups (second byte of the flags). Groups 1, 3, 6 and 8 are functions
/// of different kinds; 9 are functions that have an inverse row.
enum FunkGroup : int {
    kGroupConstant = 4,
    kGroupVariable = 5,
    kGroupOperator = 7,
    kGroupInvertible = 9,
};

/// Number of rows; row 0 is empty and never matched, rows 1-64 are names the
/// evaluator knows (sorted by name length), rows 65-79 the operators.
inline constexpr int kFunctionTableRows = 80;
inline constexpr int kFirstOperatorRow = 65;
/// Longest name in the table; every name is ASCII capitals only
/// (LookupFunctionName relies on both).
inline constexpr int kMaxFunctionNameLength = 6;

extern const FunkTabRec FunctionTable[kFunctionTableRows];

inline int FunctionArgCount(int row)
{
    return FunctionTable[row].flags & 0xFF;
}
inline int FunctionGroup(int row)
{
    return (FunctionTable[row].flags >> 8) & 0xFF;
}

/// Row indexes the evaluator dispatches on.
enum FunkRow : int {
    kRowX = 1,
    kRowF,
    kRowT,
    kRowW,
    kRowJ,
    kRowY,
    kRowE,
    kRowS,
    kRowD,
    kRowPI,
    kRowHI,
    kRowIM,
    kRowRE,
    kRowDB,
    kRowLN,
    kRowXC,
    kRowXL,
    kRowIF,
    kRowCPX,
    kRowCDV,
    kRowCPA,
    kRowMAX,
    kRowMIN,
    kRowLOG,
    kRowSIN,
    kRowCOS,
    kRowTAN,
    kRowEXP,
    kRowSQT,
    kRowSQR,
    kRowABS,
    kRowFAC,
    kRowSGN,
    kRowODD,
    kRowINT,
    kRowCXC,
    kRowCXL,
    kRowVAL,
    kRowCEX,
    kRowCAB,
    kRowCTI,
    kRowCAN,
    kRowRAD,
    kRowDEG,
    kRowXCF,
    kRowXLF,
    kRowANG,
    kRowAVG,
    kRowARG,
    kRowASIN,
    kRowACOS,
    kRowATAN,
    kRowSINH,
    kRowCOSH,
    kRowTANH,
    kRowSQRT,
    kRowDIFF,
    kRowARSINH,
    kRowARCOSH,
    kRowARTANH,
    kRowPOLDEG,
    kRowPOLRAD,
    kRowKRTDEG,
    kRowKRTRAD,
    kRowLastFunction = kRowKRTRAD,
};
