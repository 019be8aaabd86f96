// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphSymbol.h"

namespace {

struct Offset {
    int x, y;
};

// Six points per shape in thirds of the symbol size, y growing downwards.
constexpr Offset kShapes[11][6] = {
    {{1, 1}, {-1, -1}, {0, 0}, {-1, 1}, {1, -1}, {0, 0}}, // diagonal cross
    {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}, // square
    {{-1, -1}, {1, -1}, {0, 1}, {-1, -1}, {-1, -1}, {-1, -1}}, // triangle down
    {{0, -1}, {1, 1}, {-1, 1}, {0, -1}, {0, -1}, {0, -1}}, // triangle up
    {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0, -1}}, // diamond
    {{0, -1}, {0, 0}, {1, 1}, {0, 0}, {-1, 1}, {0, 0}}, // rays up, down right, down left
    {{-1, -1}, {0, 0}, {1, -1}, {0, 0}, {0, 1}, {0, 0}}, // rays up left, up right, down
    {{-1, -1}, {1, 0}, {-1, 1}, {-1, -1}, {-1, -1}, {-1, -1}}, // triangle right
    {{-1, -1}, {0, 0}, {-1, 1}, {0, 0}, {1, 0}, {0, 0}}, // rays up left, down left, right
    {{-1, 0}, {0, 0}, {1, 1}, {0, 0}, {1, -1}, {0, 0}}, // rays left, down right, up right
    {{-1, 0}, {1, -1}, {1, 1}, {-1, 0}, {-1, 0}, {-1, 0}}, // triangle left
};

} // namespace

void DrawSymbol(DiagramSurface& surface, int x, int y, int shape, int size)
{
    shape %= 11;
    if (shape < 0)
        shape += 11;
    const Offset* points = kShapes[shape];
    for (int pass = 1; pass <= 3; ++pass) {
        const DiagramPen saved = surface.GetPen();
        if (pass < 3)
            surface.SetPen({surface.WindowColour(), size, DiagramPenStyle::Solid});
        DiagramPoint p[6];
        for (int j = 0; j < 6; ++j)
            p[j] = {x + points[j].x * pass * size / 3, y + points[j].y * pass * size / 3};
        surface.DrawLine(p[0].x, p[0].y, p[0].x, p[0].y);
        for (int j = 0; j < 5; ++j)
            surface.DrawLine(p[j].x, p[j].y, p[j + 1].x, p[j + 1].y);
        if (pass < 3)
            surface.SetPen(saved);
    }
}
