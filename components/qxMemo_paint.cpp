// Painting: the character grid, the geometry of the text area, the paint pipeline, rows
// composed off screen, the bevel and the caret.
#include "qxMemo.h"

#include "Canvas.h"
#include "EAbort.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>

namespace {

// A paint event wraps the widget's painter in a canvas, and Paint draws bevel, margin, gutter and
// bars before clipping to the text rectangle and drawing the lines that meet the damaged area.
// Each text line is composed in FLineBitmap: it is split at the selection, then into runs of equal
// attribute, and FPen carries the horizontal position from run to run. SetFont supplies the cell
// size on which all geometry rests, so Paint and the pixel conversions call it first while
// FCharHeight is 0. Columns and rows of cells count from the scrolled origin, FLeftCol and
// FTopLine.
TFontStyles FontStylesOf(const QFont& F) {
    TFontStyles s = 0;
    if (F.bold())
        s |= fsBold;
    if (F.italic())
        s |= fsItalic;
    if (F.underline())
        s |= fsUnderline;
    if (F.strikeOut())
        s |= fsStrikeOut;
    return s;
}
} // namespace

// Each colour row holds outer top-left, inner top-left, inner bottom-right and outer bottom-right.
// Styles 0 and 1 draw both rings, 2 and 3 only the outer one, and any other number draws nothing.
void DrawBevel(TCanvas& Canvas, const TqxRect& R, int Style) {
    static const TColor colours[4][4] = {
        {0xD0D0D0, 0xFFFFFF, 0x808080, 0x000000},
        {0x808080, 0x000000, 0xD0D0D0, 0xFFFFFF},
        {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x808080},
        {0x808080, 0xFFFFFF, 0xFFFFFF, 0x808080},
    };
    if (Style < 0 || Style > 3)
        return;
    const TColor* c = colours[Style];
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    Canvas.Pen = {c[0], 1, psSolid};
    Canvas.MoveTo(L, B - 1);
    Canvas.LineTo(L, T);
    Canvas.LineTo(Rt, T);
    if (Style <= 1) {
        Canvas.Pen.Color = c[1];
        Canvas.MoveTo(L + 1, B);
        Canvas.LineTo(L + 1, T + 1);
        Canvas.LineTo(Rt, T + 1);
        Canvas.Pen.Color = c[2];
        Canvas.MoveTo(L + 1, B - 2);
        Canvas.LineTo(Rt - 2, B - 2);
        Canvas.LineTo(Rt - 2, T + 1);
    }
    Canvas.Pen.Color = c[3];
    Canvas.MoveTo(L, B - 1);
    Canvas.LineTo(Rt - 1, B - 1);
    Canvas.LineTo(Rt - 1, T);
}

// ---- font and grid ----

QFont TqxCustomMemo::PixelFont(const QFont& F) const {
    QFont f = F;
    if (f.pixelSize() <= 0) {
        const double pt = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
        f.setPixelSize(std::max(1, qRound(pt * logicalDpiY() / 72.0)));
    }
    return f;
}

void TqxCustomMemo::SetFont(const QFont& Value) {
    // Measured with the name of the new font and the size and style of the present one.
    QFont probe = FCanvasFont;
    probe.setFamilies(Value.families().isEmpty() ? QStringList{Value.family()} : Value.families());
    const QFontMetrics pm(PixelFont(probe));
    // A wide and a narrow letter must advance equally, since every column is placed by one
    // FCharWidth. The throw comes before any member changes, so a refused font leaves the present
    // one in force.
    if (pm.horizontalAdvance(QLatin1Char('W')) != pm.horizontalAdvance(QLatin1Char('i')))
        throw EAbort("Monospace font required");

    FFont = Value;
    FCanvasFont = Value;
    FDrawFont = PixelFont(Value);
    const QFontMetrics m(FDrawFont);
    FCharWidth = m.horizontalAdvance(QLatin1Char('W'));
    FCharHeight = m.height() + 1;
    FAscent = m.ascent();
    // The cached raw fonts belong to the previous font; RawFont rebuilds each on its next use.
    FRawFontReady.fill(false);
    // The caret's height follows the cell: a cell of 16 gives a caret of 14, which UpdateCaret
    // sets one pixel below the cell's top. It is hidden before it is destroyed and shown again
    // only once the new metrics are in place.
    if (FCaretShown) {
        UpdateCaret(false);
        FCaret->Destroy();
        FCaret->Create(2, FCharHeight - 2);
        UpdateCaret(true);
    }
    // Style 0 is the default for text without attributes, so it has to follow the control's font.
    FStyleList->SetTextColor(0, FFontColor);
    FStyleList->SetFontStyle(0, FontStylesOf(FFont));
    update(GetTextRect().ToQRect());
}

void TqxCustomMemo::SetFontColor(TColor Value) {
    FFontColor = Value;
    FStyleList->SetTextColor(0, Value);
    update(GetTextRect().ToQRect());
}

const QRawFont& TqxCustomMemo::RawFont(TFontStyles Style) {
    // Bold counts 1 and italic 2, giving slots 0 to 3. Underline and strike-out need no slot,
    // because DrawRun sets them on the glyph run.
    const int i = ((Style & fsBold) ? 1 : 0) | ((Style & fsItalic) ? 2 : 0);
    if (!FRawFontReady[static_cast<size_t>(i)]) {
        QFont f = FDrawFont;
        f.setBold(Style & fsBold);
        f.setItalic(Style & fsItalic);
        FRawFonts[static_cast<size_t>(i)] = QRawFont::fromFont(f);
        FRawFontReady[static_cast<size_t>(i)] = true;
    }
    return FRawFonts[static_cast<size_t>(i)];
}

// ---- geometry ----

TqxRect TqxCustomMemo::GetTextRect() const {
    TqxRect r;
    r.Left = 2 + (FGutterWidth > 2 ? FGutterWidth : 0) + FLeftMargin;
    r.Top = 2;
    r.Right = width() - 2;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        r.Right -= FScrollBarWidth;
    r.Bottom = height() - 2;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        r.Bottom -= FScrollBarWidth;
    return r;
}

TqxRect TqxCustomMemo::CellRect(int Col, int Row) const {
    const TqxRect t = GetTextRect();
    return TqxRect(t.Left + Col * FCharWidth, t.Top + Row * FCharHeight,
                   t.Left + (Col + 1) * FCharWidth, t.Top + (Row + 1) * FCharHeight);
}

// The result is not limited to the text area: a line above FTopLine gets a rectangle above it.
TqxRect TqxCustomMemo::LineRect(int Line) const {
    const TqxRect t = GetTextRect();
    const int top = t.Top + (Line - FTopLine) * FCharHeight;
    return TqxRect(t.Left, top, t.Right, top + FCharHeight);
}

TqxRect TqxCustomMemo::LinesRect(int Line1, int Line2) const {
    return UnionRect(LineRect(Line1), LineRect(Line2));
}

// A Last below First means through the last line. The rectangle is widened to the gutter's left
// edge so that the gutter beside these lines is redrawn too.
void TqxCustomMemo::InvalidateLines(int First, int Last) {
    if (Last < First)
        Last = FLines->Count() - 1;
    TqxRect r = UnionRect(LineRect(First), LineRect(Last));
    if (FGutterWidth > 2)
        r.Left = FGutter->FLeft;
    update(r.ToQRect());
}

void TqxCustomMemo::PixelToCell(int X, int Y, int& Col, int& Row) {
    if (FCharHeight == 0)
        SetFont(FFont);
    if (FCharWidth == 0 || FCharHeight == 0) {
        Col = 0;
        Row = 0;
        return;
    }
    const TqxRect t = GetTextRect();
    // Integer division rounds toward zero: with cells 8 wide, 17 pixels in is column 2, but 3
    // pixels left of the text is still column 0. Callers that care test the point against the text
    // rectangle first.
    Col = (X - t.Left) / FCharWidth;
    Row = (Y - t.Top) / FCharHeight;
}

void TqxCustomMemo::PixelToPos(int X, int Y, int& Line, int& Col) {
    if (FCharHeight == 0)
        SetFont(FFont);
    if (FCharWidth == 0 || FCharHeight == 0) {
        Line = 1;
        Col = 1;
        return;
    }
    const TqxRect t = GetTextRect();
    Line = (Y - t.Top) / FCharHeight + FTopLine;
    Col = (X - t.Left) / FCharWidth + FLeftCol;
}

// ---- caret ----

void TqxCustomMemo::UpdateCaret(bool Show) {
    FCaretShown = false;
    if (!Show) {
        FCaret->Hide();
        return;
    }
    if (hasFocus() && !FHiddenCaret) {
        const TqxRect cell = CellRect(FCaretX - FLeftCol, FCaretY - FTopLine);
        FCaret->SetPos(cell.Left, cell.Top + 1);
        FCaret->Show();
        FCaretShown = true;
    }
}

// ---- the paint pipeline ----

void TqxCustomMemo::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    TCanvas canvas(p);
    // The canvas lives on this function's stack, so FCanvas is valid only during Paint and is
    // cleared below even after an exception.
    FCanvas = &canvas;
    FInPaint = true;
    FPaintRect = e->rect();
    bool painted = false;
    try {
        // Noted before Paint runs, so the caret is still drawn if Paint throws. While updates are
        // locked, Paint draws nothing and the caret is left out as well.
        painted = FLines->FUpdateLevel == 0;
        Paint();
    } catch (...) {
        // Nothing may leave a paint handler; what was drawn stays.
    }
    FInPaint = false;
    FCanvas = nullptr;
    if (painted)
        FCaret->Paint(p);
}

void TqxCustomMemo::PrepareLineBitmap() {
    const TqxRect t = GetTextRect();
    const int w = std::max(1, t.Width());
    const int h = std::max(1, FCharHeight);
    // On a screen with more device pixels than pixels the line is composed at the screen's
    // resolution, so that its text is as sharp as everything drawn straight on the control.
    const qreal ratio = std::max<qreal>(1, devicePixelRatioF());
    const QSize device = ratio == 1 ? QSize(w, h) : (QSizeF(w, h) * ratio).toSize();
    // The bitmap is kept between paints and replaced only when size or ratio changes. A 300 by 20
    // line at ratio 1.5 needs 450 by 30 device pixels, while drawing on it still uses the 300 by
    // 20 coordinates.
    if (FLineBitmap.size() != device || FLineBitmap.devicePixelRatio() != ratio) {
        FLineBitmap = QImage(device, QImage::Format_RGB32);
        FLineBitmap.setDevicePixelRatio(ratio);
    }
}

void TqxCustomMemo::PaintMargin() {
    const TqxRect t = GetTextRect();
    FCanvas->Pen = {clWhite, 1, psSolid};
    for (int i = 1; i <= FLeftMargin && t.Bottom >= t.Top; ++i) {
        FCanvas->MoveTo(t.Left - i, t.Top);
        FCanvas->LineTo(t.Left - i, t.Bottom + 1);
    }
}

void TqxCustomMemo::PaintGutter() {
    if (FGutterWidth < 2)
        return;
    const TqxRect t = GetTextRect();
    FGutter->SetMetric(3, t.Bottom - t.Top);
    FGutter->Paint(*FCanvas);
}

void TqxCustomMemo::Paint() {
    if (!FCanvas || FLines->FUpdateLevel > 0)
        return;
    if (FCharHeight == 0)
        SetFont(FFont);
    PrepareLineBitmap();
    TCanvas& c = *FCanvas;
    DrawBevel(c, TqxRect(0, 0, width(), height()), 1);
    PaintMargin();
    PaintGutter();
    PaintScrollBars();

    const TqxRect t = GetTextRect();
    // Bevel, margin, gutter and bars lie outside this rectangle, so they have to be drawn before
    // the clip is set.
    c.IntersectClipRect(t.Left, t.Top, t.Right, t.Bottom);
    const QRect clip = FPaintRect.intersected(t.ToQRect());

    // Attributes are brought up to date before any line is drawn, because PaintLine reads the
    // stored ones.
    if (OnGetLineAttrs)
        RefreshAttrs();

    if (!clip.isEmpty() && FCharHeight > 0) {
        int first, last, col;
        PixelToPos(clip.left(), clip.top(), first, col);
        // This point is one pixel below the damaged area, so the loop may take in one row more
        // than needed; the clip keeps that row inside the text rectangle. Rows past the last line
        // are included and painted as background.
        PixelToPos(clip.left(), clip.top() + clip.height(), last, col);
        for (int i = first; i <= last; ++i)
            PaintLine(i);
    }
    c.RestoreClip();
}

void TqxCustomMemo::RefreshAttrs() {
    // Every stale line in order, so that a handler that marks later lines stale has them
    // recomputed in the same pass; a line it marks stale behind the one it colours stays
    // stale, as in a walk over every line. The value handed in is the previous line's result.
    QByteArray attrs;
    for (int i = FLines->NextStale(0); i >= 0; i = FLines->NextStale(i + 1)) {
        OnGetLineAttrs(this, i, attrs);
        SetLineAttrs(i, attrs);
        // Has to follow SetLineAttrs, which marks a visible line stale again through LineChanged.
        // Without it, visible lines would be recomputed on every paint.
        SetAttrsValid(i, true);
    }
}

const TCharStyle& TqxCustomMemo::StyleOrDefault(int Index) const {
    // An index that names no style draws in the default style.
    if (Index < 0 || Index >= FStyleList->Count())
        Index = 0;
    return FStyleList->Items(Index);
}

// Sets up the state that PaintRuns and PaintRun read: line style, lit flag, attributes and FPen. A
// row with no line behind it is filled directly on the control, without the bitmap.
void TqxCustomMemo::PaintLine(int Line) {
    const TqxRect t = GetTextRect();
    const TqxRect cell = CellRect(0, Line - FTopLine);
    const TqxRect row(t.Left, cell.Top, t.Right, cell.Bottom);
    if (Line < 0 || Line >= FLines->Count()) {
        FCanvas->Brush = {FBkColor, bsSolid};
        FCanvas->FillRect(row.ToQRect());
        return;
    }
    const QString text = FLines->Get(Line);
    FPaintLineStyle = GetLineStyle(Line);
    if (FPaintLineStyle < 0 || FPaintLineStyle >= FStyleList->Count())
        FPaintLineStyle = 0;
    // A line with a style of its own keeps its colours even when it is the lit line.
    FPaintLit = Line == FLitLine && FPaintLineStyle == 0;
    if (OnGetLineAttrs)
        FPaintAttrs = GetLineAttrs(Line);
    else
        FPaintAttrs = QByteArray(text.size(), '\0');

    {
        // The block ends the painter on the bitmap before the bitmap is drawn onto the control.
        QPainter p(&FLineBitmap);
        p.setRenderHint(QPainter::TextAntialiasing,
                        !(FDrawFont.styleStrategy() & QFont::NoAntialias));
        TCanvas bitmap(p);
        FPen = t.Left;
        SplitAndPaintRuns(bitmap, text, Line);
        bitmap.Brush = {FPaintLit ? LitColor : StyleOrDefault(FPaintLineStyle).BkColor, bsSolid};
        const QSize size = FLineBitmap.deviceIndependentSize().toSize();
        // Fills what the text left free, and with it the previous line's pixels. FPen is in
        // control coordinates while the bitmap starts at the text's left edge, hence the
        // subtraction.
        bitmap.FillRect(FPen - t.Left, 0, size.width(), size.height());
    }
    FCanvas->Draw(row.Left, row.Top, FLineBitmap);
}

// A negative line switches the highlight off. Both the old and the new line are repainted, as each
// changes its background.
void TqxCustomMemo::SetLitLine(int Line) {
    if (Line == FLitLine)
        return;
    const int old = FLitLine;
    FLitLine = Line;
    if (old >= 0)
        InvalidateLines(old, old);
    if (Line < 0)
        return;
    InvalidateLines(Line, Line);
    // Into view as the caret is scrolled into view, without moving the caret.
    int top = FTopLine;
    if (Line < top)
        top = Line;
    else if (GetVisibleLimit(3) < Line)
        top += Line - GetVisibleLimit(3);
    if (top != FTopLine) {
        UpdateCaret(false);
        FTopLine = top;
        update();
        UpdateCaret(true);
    }
}

// Cuts the line into the parts before, in and after the selection, in columns counted from
// FLeftCol. With "abcdefghij", FLeftCol 2 and columns 4 to 7 selected, from is 2 and to is 5,
// giving "cd", "efg" and "hij".
void TqxCustomMemo::SplitAndPaintRuns(TCanvas& P, const QString& Text, int Line) {
    int sx1 = FSelStartX, sy1 = FSelStartY, sx2 = FSelEndX, sy2 = FSelEndY;
    OrderPositions(sx1, sy1, sx2, sy2);
    const int n = static_cast<int>(Text.size());
    int from = 0, to = 0;
    if (Line == sy1) {
        from = sx1 - FLeftCol;
        to = n - FLeftCol;
    } else if (sy1 < Line && Line < sy2) {
        from = 0;
        to = n - FLeftCol;
    }
    if (Line == sy2)
        to = sx2 - FLeftCol;
    // The end can fall before the start when the selection begins beyond the line's text: for 3
    // characters and a start at 6, the swap gives 3 to 6, which holds no text, so nothing is drawn
    // as selected.
    if (to < from)
        Swap(from, to);
    if (from < 0)
        from = 0;

    const QString visible = FLeftCol < n ? Text.mid(FLeftCol) : QString();
    const QString before = visible.left(from);
    const QString selected = to - from > 0 ? visible.mid(from, to - from) : QString();
    const QString after = visible.mid(std::max(to, 0));

    int pos = FLeftCol + 1; // 1-based text position of the piece's first character
    PaintRuns(P, before, pos, false);
    pos += static_cast<int>(before.size());
    PaintRuns(P, selected, pos, true);
    pos += static_cast<int>(selected.size());
    PaintRuns(P, after, pos, false);
}

// Groups neighbours with the same attribute into one run: 0 0 5 5 5 0 becomes runs of 2, 3 and 1.
// Characters without an attribute byte count as 0, and the cast keeps bytes above 127 from turning
// negative.
void TqxCustomMemo::PaintRuns(TCanvas& P, const QString& Piece, int Pos, bool Selected) {
    auto attrAt = [&](int pos1) {
        const int i = pos1 - 1;
        return i >= 0 && i < FPaintAttrs.size() ? static_cast<unsigned char>(FPaintAttrs[i]) : 0;
    };
    const TqxRect t = GetTextRect();
    qsizetype start = 0;
    const qsizetype n = Piece.size();
    while (start < n) {
        if (FPen >= t.Right)
            return; // the rest of the row is out of the text area
        const int a = attrAt(Pos);
        qsizetype len = 1;
        while (start + len < n && attrAt(Pos + static_cast<int>(len)) == a)
            ++len;
        PaintRun(P, Piece.mid(start, len), a, Selected);
        start += len;
        Pos += static_cast<int>(len);
    }
}

void TqxCustomMemo::PaintRun(TCanvas& P, const QString& Run, int Attr, bool Selected) {
    const int width = FCharWidth * static_cast<int>(Run.size());
    const TCharStyle& attrStyle = StyleOrDefault(Attr);
    TCharStyle drawn = attrStyle;
    // Selection wins over the line's style, and that over the lit background. Selected text keeps
    // the bold or italic of its attribute, whereas a line style replaces the attribute's style
    // entirely.
    if (Selected) {
        drawn.TextColor = FSelColor;
        drawn.BkColor = FSelBkColor;
    } else if (FPaintLineStyle != 0) {
        drawn = StyleOrDefault(FPaintLineStyle);
    } else if (FPaintLit) {
        drawn.BkColor = LitColor;
    }
    DrawRun(P, FPen - GetTextRect().Left, Run, drawn, drawn.TextColor, drawn.BkColor);
    FPen += width;
}

// Fills the run's background, then places every character by its column, so glyph widths never
// shift the grid. Glyphs found in the raw font are gathered and drawn in one call at the end.
void TqxCustomMemo::DrawRun(TCanvas& P, int X, const QString& Run, const TCharStyle& Style,
                            TColor Text, TColor Back) {
    const int n = static_cast<int>(Run.size());
    P.Brush = {Back, bsSolid};
    P.FillRect(X, 0, X + FCharWidth * n, FCharHeight);
    P.FontColor = Text;
    const QRawFont& raw = RawFont(Style.Style);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(n);
    positions.reserve(n);
    QFont fallback;
    bool fallbackReady = false;
    for (int i = 0; i < n; ++i) {
        const QChar ch = Run[i];
        if (ch.unicode() < 32)
            continue; // control characters are drawn as nothing
        const int x = X + i * FCharWidth;
        quint32 g = 0;
        int count = 1;
        if (raw.isValid() && !ch.isSurrogate())
            raw.glyphIndexesForChars(&ch, 1, &g, &count);
        // Glyph index 0 stands for a character the font lacks.
        if (g != 0 && count == 1) {
            glyphs.append(g);
            positions.append(QPointF(x, FAscent));
        } else {
            // Not in the font: drawn by the platform with a substitute font, in its cell.
            if (!fallbackReady) {
                fallback = FDrawFont;
                fallback.setBold(Style.Style & fsBold);
                fallback.setItalic(Style.Style & fsItalic);
                fallback.setUnderline(Style.Style & fsUnderline);
                fallback.setStrikeOut(Style.Style & fsStrikeOut);
                fallbackReady = true;
            }
            P.Font = fallback;
            P.TextOutTransparent(x, FAscent, QString(ch));
        }
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setUnderline(Style.Style & fsUnderline);
        run.setStrikeOut(Style.Style & fsStrikeOut);
        P.GlyphsOut(run);
    }
}
