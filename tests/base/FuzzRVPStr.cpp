// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a byte-coded sequence of edits on an RVPStr and on a plain u16string
// model side by side; any difference, a missing terminator or a length past
// the capacity aborts. The same bytes also feed the line and 8-bit helpers.
#include "base/RVPStr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    char16_t Char()
    {
        // A small alphabet with line breaks and a surrogate makes matches likely.
        static const char16_t kAlphabet[] = {u'a', u'b', u'\r', u'\n', u'\u00b5', 0xD83D, u'x', 0};
        return kAlphabet[Byte() % 8];
    }
    std::u16string Text()
    {
        std::u16string t;
        const int n = Byte() % 8;
        for (int i = 0; i < n; ++i) {
            const char16_t c = Char();
            if (c)
                t.push_back(c);
        }
        return t;
    }
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckSame(const RVPStr& s, const std::u16string& model)
{
    Check(s.View() == model);
    Check(s.Buffer()[s.Length()] == 0);
    Check(s.Length() <= s.Capacity() || s.Capacity() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    RVPStr s;
    std::u16string model;
    // Self-appends and replacements can double the text on every step; past a
    // few thousand units the checks below (quadratic in the line count) would
    // only measure the harness, not the string.
    while (in.pos < in.size && model.size() <= 4096) {
        const uint8_t op = in.Byte() % 9;
        const uint32_t index = in.Byte() % 24;
        switch (op) {
        case 0: {
            const std::u16string t = in.Text();
            s.Append(t.c_str());
            model += t;
            break;
        }
        case 1: {
            const std::u16string t = in.Text();
            s.Insert(index, t.c_str());
            if (index <= model.size())
                model.insert(index, t);
            break;
        }
        case 2: {
            const uint32_t count = in.Byte() % 10;
            s.Delete(index, count);
            if (index < model.size())
                model.erase(index, count);
            break;
        }
        case 3:
            s.Truncate(index);
            if (index <= model.size())
                model.resize(index);
            break;
        case 4: {
            const char16_t c = in.Char();
            s.SetChar(index, c);
            if (c && index < model.size())
                model[index] = c;
            break;
        }
        case 5: {
            const char16_t c = in.Char();
            const std::u16string t = in.Text();
            s.ReplaceCharByText(c, t.c_str());
            if (c) {
                std::u16string out;
                for (const char16_t unit : model)
                    out += unit == c ? t : std::u16string(1, unit);
                model = out;
            }
            break;
        }
        case 6: {
            const std::u16string t = in.Text();
            const char16_t c = in.Char();
            s.ReplaceTextByChar(t.c_str(), c);
            if (!t.empty()) {
                // The scan goes on behind each occurrence; 0 removes it.
                std::u16string out;
                for (size_t i = 0; i < model.size();) {
                    if (model.compare(i, t.size(), t) == 0) {
                        if (c)
                            out += c;
                        i += t.size();
                    } else {
                        out += model[i++];
                    }
                }
                model = out;
            }
            break;
        }
        case 7:
            s.Append(s.Buffer() + (index < s.Length() ? index : s.Length()));
            model += model.substr(index < model.size() ? index : model.size());
            break;
        case 8: {
            // A part of its own text, or a new one, in the room it has.
            const uint32_t count = in.Byte() % 10;
            if (index & 1) {
                const uint32_t from = index / 2 < s.Length() ? index / 2 : s.Length();
                const uint32_t n = count < s.Length() - from ? count : s.Length() - from;
                Check(s.AssignInRoom(s.Buffer() + from, n));
                model = model.substr(from, n);
            } else {
                const std::u16string t = in.Text();
                Check(s.AssignInRoom(t.data(), static_cast<uint32_t>(t.size())));
                model = t;
            }
            break;
        }
        }
        CheckSame(s, model);
    }

    // Lines: every line GetTextLine finds exists by CountLines, and none more
    // than CountLines says.
    const int lines = CountLines(s.Buffer());
    RVPStr line;
    int found = 0;
    while (GetTextLine(s.Buffer(), line, found))
        ++found;
    Check(found == lines || found == lines - 1);

    // 8-bit text: the result is owned and one byte per code unit or pair.
    const std::string bytes = WideToMultiByte(s.Buffer());
    Check(bytes.size() <= s.Length());
    const RVPStr back = MultiByteToRVPStr(bytes.c_str());
    Check(back.Length() == bytes.size());
    return 0;
}
