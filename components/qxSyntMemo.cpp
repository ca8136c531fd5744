#include "qxSyntMemo.h"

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
    OnGetLineAttrs = [this](QObject* Sender, int LineNo, QByteArray& Attrs) {
        ComputeLineAttrs(Sender, LineNo, Attrs);
    };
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
    for (int i = 0; i < Lines()->Count(); ++i)
        SetAttrsValid(i, false);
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
    struct TInPaint {
        bool& Flag;
        explicit TInPaint(bool& F) : Flag(F) { Flag = true; }
        ~TInPaint() { Flag = false; }
    } inPaint(FSyntaxInPaint);
    SetTokenStyle(tsDelimiter, FDelimiterStyle);
    SetTokenStyle(tsComment, FCommentStyle);
    SetTokenStyle(tsNumber, FNumberStyle);
    TqxCustomMemo::Paint();
}
