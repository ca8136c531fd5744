#include "OutcomePicture.h"

#include "FieldGeometry.h"
#include "FieldPicture.h"

#include <QFontMetrics>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <array>
#include <vector>

namespace OutcomePicture {

namespace {

constexpr int Swatch = 10;     // side of a swatch, pixels
constexpr int LineHeight = 16; // of one line of the key
constexpr int Gap = 4;         // between a swatch and its word
constexpr int ItemGap = 8;     // between one word and the next swatch

struct TKeyItem {
    TColor Colour;
    const char16_t* Word;
};
constexpr std::array<TKeyItem, 4> KeyItems = {{
    {clBreaksCell, u"стена"},
    {clStopsCell, u"остановка"},
    {clLoopsCell, u"цикл"},
    {clErrorCell, u"ошибка"},
}};

// The top-left corner of every item of the key, relative to the key's corner, and the key's
// size, for a key no wider than Width (an item wider than Width still takes a line).
struct TKeyLayout {
    std::array<QPoint, KeyItems.size()> Places;
    QSize Size;
};
TKeyLayout LayOut(int Width) {
    const QFontMetrics fm(KeyFont());
    TKeyLayout layout;
    int x = 0, y = 0, widest = 0;
    for (std::size_t i = 0; i < KeyItems.size(); ++i) {
        const int w = Swatch + Gap + fm.horizontalAdvance(QString::fromUtf16(KeyItems[i].Word));
        if (x > 0 && x + w > Width) {
            x = 0;
            y += LineHeight;
        }
        layout.Places[i] = QPoint(x, y);
        widest = std::max(widest, x + w);
        x += w + ItemGap;
    }
    layout.Size = QSize(widest, y + LineHeight);
    return layout;
}

QPoint Centre(const robot::TCellAddress& Cell, int H) {
    return FieldGeometry::CellCenter(Cell.Col, Cell.Row, H);
}

} // namespace

TColor FillOf(robot::TOutcomeKind Kind) {
    switch (Kind) {
    case robot::okQualifies:
        return clLime;
    case robot::okBreaks:
        return clBreaksCell;
    case robot::okStops:
        return clStopsCell;
    case robot::okLoops:
    case robot::okStepLimit:
        return clLoopsCell;
    case robot::okError:
        return clErrorCell;
    }
    return clWhite;
}

void DrawFills(TCanvas& Canvas, const robot::TFieldAnalysis& Outcomes, int H) {
    Canvas.Pen.Style = psClear;
    for (const robot::TCellOutcome& o : Outcomes.Cells) {
        Canvas.Brush = {FillOf(o.Kind), bsSolid};
        Canvas.FillRect(FieldGeometry::CellRect(o.StartCol, o.StartRow, H));
    }
}

void DrawOutcomePath(TCanvas& Canvas, const robot::TCellOutcome& Outcome, int H) {
    const bool loops = Outcome.Kind == robot::okLoops;
    std::vector<robot::TCellAddress> round;
    if (loops) {
        // The round through the centres of its cells back to the first, beneath the path.
        round = robot::PathCells(robot::CyclePath(Outcome));
        Canvas.Pen = {clCycleLine, 2, psSolid};
        for (std::size_t k = 0; k < round.size(); ++k) {
            const QPoint p = Centre(round[k], H);
            if (k == 0)
                Canvas.MoveTo(p.x(), p.y());
            else
                Canvas.LineTo(p.x(), p.y());
        }
    }
    // The path up to its end, or to the start of the round, blue with its dot.
    const std::size_t lead =
        loops ? 2 * static_cast<std::size_t>(std::max(0, Outcome.CycleStartMoves))
              : robot::Text::npos;
    FieldPicture::DrawPath(Canvas,
                           robot::PathCells(robot::CellAddress(Outcome.StartCol, Outcome.StartRow) +
                                            Outcome.Path.substr(0, lead)),
                           H);
    if (round.empty())
        return;
    // A ring round the cell where the round starts and ends.
    const QPoint ring = Centre(round.front(), H);
    Canvas.Pen = {clCycleLine, 2, psSolid};
    Canvas.Brush.Style = bsClear;
    Canvas.Ellipse(ring.x() - 9, ring.y() - 9, ring.x() + 10, ring.y() + 10);
}

QFont KeyFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(12);
    return f;
}

QSize KeySize(int Width) {
    return LayOut(Width).Size;
}

void DrawKey(TCanvas& Canvas, int X, int Y, int Width) {
    const TKeyLayout layout = LayOut(Width);
    const QFontMetrics fm(KeyFont());
    Canvas.Font = KeyFont();
    Canvas.FontColor = clBlack;
    for (std::size_t i = 0; i < KeyItems.size(); ++i) {
        const int x = X + layout.Places[i].x(), y = Y + layout.Places[i].y();
        const int top = y + (LineHeight - Swatch) / 2;
        // A swatch with a thin black outline, so that the light colours show on white.
        Canvas.Pen = {clBlack, 1, psSolid};
        Canvas.Brush = {KeyItems[i].Colour, bsSolid};
        Canvas.Rectangle(x, top, x + Swatch, top + Swatch);
        Canvas.Brush = {clWhite, bsSolid};
        Canvas.TextOut(x + Swatch + Gap, y + (LineHeight - fm.height()) / 2,
                       QString::fromUtf16(KeyItems[i].Word));
    }
}

} // namespace OutcomePicture
