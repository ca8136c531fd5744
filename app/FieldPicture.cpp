#include "FieldPicture.h"

#include "TextConvert.h"

#include <QFont>
#include <algorithm>

namespace FieldPicture {

// Joins the cell centres with a line and ends it in a disc 8 pixels wide on the last cell. Cells
// must not be empty: the disc would then land at the picture's corner, so Compose skips such
// entries first.
void DrawPath(TCanvas& Canvas, const std::vector<robot::TCellAddress>& Cells, int H) {
    Canvas.Brush.Style = bsClear;
    Canvas.Pen = {clBlue, 1, psSolid};
    QPoint last;
    for (std::size_t k = 0; k < Cells.size(); ++k) {
        last = CellCenter(Cells[k].Col, Cells[k].Row, H);
        if (k == 0)
            Canvas.MoveTo(last.x(), last.y());
        else
            Canvas.LineTo(last.x(), last.y());
    }
    Canvas.Pen = {clBlue, 1, psSolid};
    Canvas.Brush = {clBlue, bsSolid};
    Canvas.Ellipse(last.x() - 4, last.y() - 4, last.x() + 4, last.y() + 4);
}

void DrawTarget(TCanvas& Canvas, char16_t Col, int Row, int H) {
    Canvas.Pen = {clWhite, 1, psSolid};
    Canvas.Brush = {clRed, bsSolid};
    const QPoint c = CellCenter(Col, Row, H);
    Canvas.Ellipse(c.x() - 8, c.y() - 8, c.x() + 8, c.y() + 8);
}

void Compose(TCanvas& Canvas, QSize Area, const TFieldState& State, const robot::TStrings& Walls,
             std::span<const TExtraLayers* const> Layers) {
    const int W = State.W, H = State.H;
    TCanvas& canvas = Canvas;
    // 1. Background.
    canvas.Brush = {clWhite, bsSolid};
    canvas.FillRect(0, 0, Area.width(), Area.height());
    for (const TExtraLayers* l : Layers)
        if (l->Beneath)
            l->Beneath(canvas);

    // 2. Marked cells; on the 2011 page each with its path, so that a later cell covers the
    // earlier paths that cross it.
    if (State.Results) {
        for (const robot::Text& entry : *State.Results) {
            const std::vector<robot::TCellAddress> cells = robot::PathCells(entry);
            if (cells.empty())
                continue;
            canvas.Brush = {clLime, bsSolid};
            canvas.FillRect(FieldGeometry::CellRect(cells[0].Col, cells[0].Row, H));
            if (!State.Is2013)
                DrawPath(canvas, cells, H);
        }
    }
    for (const TExtraLayers* l : Layers)
        if (l->AboveMarks)
            l->AboveMarks(canvas);

    // 3. Dotted grid with the column letters below and the row numbers on the right.
    canvas.Brush = {clWhite, bsSolid};
    canvas.Pen = {clBlack, 1, psDot};
    QFont labels(QStringLiteral("Courier New"));
    labels.setBold(true);
    labels.setPixelSize(19); // 14 points at 96 dots per inch
    canvas.Font = labels;
    canvas.FontColor = clWindowText;
    for (int k = 0; k <= W; ++k) {
        canvas.MoveTo(CellSize * k + Margin, Margin);
        canvas.LineTo(CellSize * k + Margin, CellSize * H + Margin);
        if (k >= 1)
            canvas.TextOut(CellSize * (k - 1) + 20, CellSize * H + 10,
                           QString(QChar(u'A' + k - 1)));
    }
    for (int k = 0; k <= H; ++k) {
        canvas.MoveTo(Margin, CellSize * k + Margin);
        canvas.LineTo(CellSize * W + Margin, CellSize * k + Margin);
        if (k >= 1)
            canvas.TextOut(CellSize * W + 15, CellSize * (k - 1) + 15, QString::number(k));
    }

    // 4. The thick border.
    canvas.Pen = {clBlack, 3, psSolid};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(Margin, Margin, CellSize * W + Margin, CellSize * H + Margin);

    // 5. Walls, from the last to the first; those outside the field are not drawn.
    for (auto it = Walls.rbegin(); it != Walls.rend(); ++it) {
        const TWallLine line = DeriveWallLine(ToQString(*it), H);
        if (line.Col < 0 || line.Row < 0 || line.Col >= W || line.Row >= H)
            continue;
        // A vertical wall is the left side of the cell right of its grid line, a horizontal
        // one the top side of the cell below its grid line.
        if (line.Kind != 1 && line.Kind != 2)
            continue;
        const auto col = static_cast<char16_t>(u'a' + line.Col);
        const FieldGeometry::TSide side =
            FieldGeometry::CellSide(col, H - line.Row, H, line.Kind == 1 ? u'l' : u'u');
        canvas.MoveTo(side.From.x(), side.From.y());
        canvas.LineTo(side.To.x(), side.To.y());
    }

    // 6. The target on the 2013 page.
    if (State.Is2013)
        DrawTarget(canvas, State.TargetCol, State.TargetRow, H);
    for (const TExtraLayers* l : Layers)
        if (l->OnTop)
            l->OnTop(canvas);

    // Below the field, each layer in the room it takes, in their order.
    const QSize plain = PictureSize(W, H);
    int top = plain.height();
    for (const TExtraLayers* l : Layers)
        if (l->RoomBelow) {
            const int room = l->RoomBelow(plain.width());
            if (room > 0 && l->Below)
                l->Below(canvas, top, plain.width());
            top += std::max(room, 0);
        }
}

QSize PictureArea(int W, int H, std::span<const TExtraLayers* const> Layers) {
    QSize area = PictureSize(W, H);
    // Asks with the same width as Compose and clamps negative room in the same way; the two must
    // stay in step, or the lowest layers would be cut off.
    for (const TExtraLayers* l : Layers)
        if (l->RoomBelow)
            area.rheight() += std::max(l->RoomBelow(area.width()), 0);
    return area;
}

} // namespace FieldPicture
