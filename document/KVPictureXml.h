// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVXmlOut.h"

class KVXmlNode;
class PictureObj;

/// Writes the children of a "Picture" element: the window rectangle, "Type",
/// "Size" and the bytes as "DataBase64".
void WritePictureXml(const PictureObj& picture, KVXmlOut parent);

/// Fills picture from the children of a "Picture" element (also from one
/// that holds only its data section, as the streaming pass delivers it).
/// The bytes are those decoded from "DataBase64" (or the older hexadecimal
/// "Data"); "Size" can only cut off the padding after them, never claim more
/// bytes than there are, and a negative size is ignored. Window sizes below
/// 0 read as 0.
void ReadPictureXml(PictureObj& picture, const KVXmlNode& element);
