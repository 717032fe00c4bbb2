/*
 * Computes where each visible column's cell lies within one record, taking the bands from left to
 * right. Within each visible band it groups the band's visible columns by row. It places each row
 * left to right, stepping around columns of earlier rows that span several lines, and widens each
 * row's last column to the band edge. It then shifts the band's cells by the widths of the bands
 * before it. Finally it lists the placed cells in reading order.
 */
#include "ui/GridLayout.h"

#include <algorithm>
#include <map>

namespace {

// A placed column that spans more than one line: it blocks x from Left to Right on lines FromLine
// up to UntilLine.
struct Span {
    int Left;
    int Right;
    int FromLine;
    int UntilLine; // first line no longer covered
};

} // namespace

TcxGridLayout fnGridLayout(const std::vector<TcxGridLayoutBand>& ABands,
                           const std::vector<TcxGridLayoutColumn>& AColumns)
{
    TcxGridLayout out;
    out.Cells.resize(AColumns.size());
    out.BandLeft.assign(ABands.size(), -1);
    out.BandWidth.assign(ABands.size(), 0);

    int left = 0;
    for (std::size_t b = 0; b < ABands.size(); ++b) {
        if (!ABands[b].Visible)
            continue;
        // The band's columns by band row, each row in its own order.
        std::map<int, std::vector<std::size_t>> rows;
        for (std::size_t c = 0; c < AColumns.size(); ++c) {
            const TcxGridLayoutColumn& col = AColumns[c];
            if (col.Visible && col.BandIndex == static_cast<int>(b))
                rows[std::max(0, col.RowIndex)].push_back(c);
        }
        std::vector<Span> spans;
        std::vector<std::pair<int, std::size_t>> lastOfRow; // row, column
        int width = 0;
        for (auto& [row, columns] : rows) {
            std::stable_sort(columns.begin(), columns.end(),
                             [&](std::size_t a, std::size_t z) { return AColumns[a].ColIndex < AColumns[z].ColIndex; });
            int x = 0;
            for (std::size_t c : columns) {
                const TcxGridLayoutColumn& col = AColumns[c];
                const int w = std::max(0, col.Width);
                // Step past the columns of upper rows that reach down into this one.
                for (bool moved = true; moved;) {
                    moved = false;
                    for (const Span& s : spans)
                        if (s.UntilLine > row && x < s.Right && x + std::max(w, 1) > s.Left) {
                            x = s.Right;
                            moved = true;
                        }
                }
                TcxGridLayoutCell& cell = out.Cells[c];
                cell.Placed = true;
                cell.Left = x;
                cell.Width = w;
                cell.Line = row;
                cell.LineCount = std::max(1, col.LineCount);
                if (cell.LineCount > 1)
                    spans.push_back({x, x + w, row, row + cell.LineCount});
                x += w;
                out.LineCount = std::max(out.LineCount, row + cell.LineCount);
            }
            width = std::max(width, x);
            if (!columns.empty())
                lastOfRow.emplace_back(row, columns.back());
        }
        for (const Span& s : spans)
            width = std::max(width, s.Right);
        // A set band width wins even when the rows are wider.
        if (ABands[b].Width > 0)
            width = ABands[b].Width;
        for (const auto& [row, c] : lastOfRow) {
            TcxGridLayoutCell& cell = out.Cells[c];
            // Up to the band's edge, or to a column of an upper row reaching down here.
            int limit = width;
            for (const Span& sp : spans)
                if (sp.FromLine < row && sp.UntilLine > row && sp.Left >= cell.Left + cell.Width)
                    limit = std::min(limit, sp.Left);
            // The last cell only ever grows; it never shrinks.
            if (cell.Left + cell.Width < limit)
                cell.Width = limit - cell.Left;
        }
        for (std::size_t c = 0; c < AColumns.size(); ++c)
            if (out.Cells[c].Placed && AColumns[c].BandIndex == static_cast<int>(b))
                out.Cells[c].Left += left;
        out.BandLeft[b] = left;
        out.BandWidth[b] = width;
        left += width;
    }
    out.Width = left;

    for (std::size_t c = 0; c < out.Cells.size(); ++c)
        if (out.Cells[c].Placed)
            out.VisualOrder.push_back(static_cast<int>(c));
    // The sort is stable, so cells on the same line at the same left keep their column order.
    std::stable_sort(out.VisualOrder.begin(), out.VisualOrder.end(), [&](int a, int z) {
        const TcxGridLayoutCell& ca = out.Cells[static_cast<std::size_t>(a)];
        const TcxGridLayoutCell& cz = out.Cells[static_cast<std::size_t>(z)];
        return ca.Line != cz.Line ? ca.Line < cz.Line : ca.Left < cz.Left;
    });
    return out;
}
