#include "qxSyntMemo.h"

#include "ScopedValue.h"

namespace {

// The token styles of a new control: blue delimiters, silver italic comments, navy bold numbers,
// all on white.
const TCharStyle DefaultDelimiterStyle(clBlue, clWhite, 0);
const TCharStyle DefaultCommentStyle(clSilver, clWhite, fsItalic);
const TCharStyle DefaultNumberStyle(clNavy, clWhite, fsBold);

} // namespace

TqxSyntaxMemo::TqxSyntaxMemo(QWidget* AOwner)
    : TqxCustomMemo(AOwner), FDelimiterStyle(DefaultDelimiterStyle),
      FCommentStyle(DefaultCommentStyle), FNumberStyle(DefaultNumberStyle) {
    FRules.SetInComment(false);
    FRules.SetOpenPair(-1);
    for (const TCharStyle* s : {&FDelimiterStyle, &FCommentStyle, &FNumberStyle}) {
        const int index = StyleList()->AddStyle(s->TextColor, s->BkColor, s->Style);
        if (s == &FDelimiterStyle)
            FRules.SetDelimiterStyleIndex(index);
        else if (s == &FCommentStyle)
            FRules.SetCommentStyleIndex(index);
        else
            FRules.SetNumberStyleIndex(index);
    }
    OnGetLineAttrs = TOwnHandler{this};
    FSureSignature = FRules.Signature();
}

TqxSyntaxMemo::~TqxSyntaxMemo() {
    OnGetLineAttrs = nullptr;
}

void TqxSyntaxMemo::AddWordList(int StyleIndex, const QStringList& Words) {
    FRules.AddWordList(StyleIndex, Words);
}

void TqxSyntaxMemo::SetTokenStyle(int Which, const TCharStyle& Style) {
    TCharStyle* owned = nullptr;
    int index = 0;
    switch (Which) {
    case tsDelimiter:
        owned = &FDelimiterStyle;
        index = FRules.DelimiterStyleIndex();
        break;
    case tsComment:
        owned = &FCommentStyle;
        index = FRules.CommentStyleIndex();
        break;
    case tsNumber:
        owned = &FNumberStyle;
        index = FRules.NumberStyleIndex();
        break;
    default:
        return;
    }
    *owned = Style;
    StyleList()->SetStyle(index, Style.TextColor, Style.BkColor, Style.Style);
    if (!FSyntaxInPaint)
        update(GetTextRect().ToQRect());
}

void TqxSyntaxMemo::SetCaseSensitive(bool Value) {
    if (Value == FRules.CaseSensitive())
        return;
    FRules.SetCaseSensitive(Value);
    Lines()->MarkStale(0, Lines()->Count() - 1);
    update();
}

bool TqxSyntaxMemo::TabStop() const {
    return (focusPolicy() & Qt::TabFocus) != 0;
}

void TqxSyntaxMemo::SetTabStop(bool Value) {
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

void TqxSyntaxMemo::GetToken(const QString& Line, int& Pos, int& Kind, int& Style, QString& Token) {
    TqxTokenKind k = tkOtherWord;
    FRules.GetToken(Line, Pos, k, Style, Token);
    Kind = k;
}

void TqxSyntaxMemo::ComputeLineAttrs(QObject* /*Sender*/, int LineNo, QByteArray& Attrs) {
    const int count = Lines()->Count();
    if (LineNo < 0 || LineNo >= count) {
        Attrs.clear();
        return;
    }
    const TqxLineState in{GetLineInComment(LineNo), GetLineOpenPair(LineNo)};
    TqxLineAttrs result = FRules.ComputeLineAttrs(Lines()->Get(LineNo), in);
    Attrs = std::move(result.Attrs);
    if (LineNo + 1 < count) {
        const int next = LineNo + 1;
        if (result.Out.InComment != GetLineInComment(next)) {
            SetLineInComment(next, result.Out.InComment);
            SetAttrsValid(next, false);
        }
        if (result.Out.OpenPair != GetLineOpenPair(next)) {
            SetLineOpenPair(next, result.Out.OpenPair);
            SetAttrsValid(next, false);
        }
    }
}

void TqxSyntaxMemo::LinesChanged(int First, int Last) {
    TqxCustomMemo::LinesChanged(First, Last);
    const int count = Lines()->Count();
    if (First > 0 && First - 1 < count) {
        SetAttrsValid(First - 1, false);
    } else if (First <= 0 && count > 0) {
        if (GetLineInComment(0))
            SetLineInComment(0, false);
        if (GetLineOpenPair(0) != -1)
            SetLineOpenPair(0, -1);
    }
}

void TqxSyntaxMemo::Paint() {
    const TScopedValue<bool> inPaint(FSyntaxInPaint, true);
    SetTokenStyle(tsDelimiter, FDelimiterStyle);
    SetTokenStyle(tsComment, FCommentStyle);
    SetTokenStyle(tsNumber, FNumberStyle);
    TqxCustomMemo::Paint();
}

void TqxSyntaxMemo::RefreshAttrs() {
    const TOwnHandler* own = OnGetLineAttrs.target<TOwnHandler>();
    if (!own || own->Memo != this) {
        TqxCustomMemo::RefreshAttrs();
        return;
    }
    TqxMemoStrings& lines = *Lines();
    if (!(FSureSignature == FRules.Signature())) {
        // Remembered colourings were made with other settings.
        lines.MarkUnsure(0, lines.Count() - 1);
        FSureSignature = FRules.Signature();
    }
    const int top = TopLine();
    const int bottom = GetVisibleLimit(3) + 1; // the last line IsLineVisible accepts
    QByteArray attrs;
    for (int i = lines.NextStale(0); i >= 0;) {
        if (lines.IsSure(i)) {
            // The run of stale, sure lines from i on.
            int last = lines.StaleRunEnd(i);
            const int unsure = lines.NextUnsure(i);
            if (unsure >= 0 && unsure <= last)
                last = unsure - 1;
            lines.MarkValid(i, last);
            // Storing the bytes again would repaint the rows of the visible ones.
            const int from = std::max(i, top), to = std::min(last, bottom);
            if (from <= to)
                InvalidateLines(from, to);
            i = lines.NextStale(last + 1);
            continue;
        }
        ComputeLineAttrs(this, i, attrs);
        SetLineAttrs(i, attrs);
        SetAttrsValid(i, true);
        lines.MarkSure(i);
        i = lines.NextStale(i + 1);
    }
}
