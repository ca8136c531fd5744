/*
 * Keeps the colouring of the memo's lines current while doing little more than the screen needs.
 * RefreshAttrs starts Walk, which tokenizes a stale line through ComputeWith; that hands the
 * comment and bracket state at the line's end to the next record and makes that line stale if the
 * state differs, so a change spreads downward until the states agree. Past the screen, Walk leaves
 * a frontier in the line store and a copy of its rules in FPendingRules, with which FinishWalk can
 * complete the work. MeetFrontier reconciles a new walk with an unfinished one.
 */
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
    // Taken after the style indexes are set, so RefreshAttrs distrusts remembered colourings only
    // once a setting really changes.
    FSureSignature = FRules.Signature();
}

TqxSyntaxMemo::~TqxSyntaxMemo() {
    // The handler and the frontier's callback both point to this control, and the base destructor
    // runs only after FRules is gone, so both are dropped first.
    OnGetLineAttrs = nullptr;
    Lines()->DropFrontier();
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
    // Paint calls this method itself; an update from there would request another paint each time,
    // without end.
    if (!FSyntaxInPaint)
        update(GetTextRect().ToQRect());
}

void TqxSyntaxMemo::SetCaseSensitive(bool Value) {
    if (Value == FRules.CaseSensitive())
        return;
    FRules.SetCaseSensitive(Value);
    // A repaint alone recomputes only stale lines, so all of them have to be marked for the new
    // setting to show.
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
    ComputeWith(FRules, LineNo, Attrs);
}

void TqxSyntaxMemo::ComputeWith(TqxSyntaxRules& R, int LineNo, QByteArray& Attrs) {
    const int count = Lines()->Count();
    if (LineNo < 0 || LineNo >= count) {
        Attrs.clear();
        return;
    }
    const TqxLineState in{GetLineInComment(LineNo), GetLineOpenPair(LineNo)};
    TqxLineAttrs result = R.ComputeLineAttrs(Lines()->Get(LineNo), in);
    Attrs = std::move(result.Attrs);
    if (LineNo + 1 < count) {
        const int next = LineNo + 1;
        const bool inComment = GetLineInComment(next);
        const int openPair = GetLineOpenPair(next);
        if (result.Out.InComment == inComment && result.Out.OpenPair == openPair)
            return;
        // This must precede the setters below: an unfinished walk may have to be completed first,
        // from the state still stored in its frontier line.
        if (Lines()->Frontier() == next)
            MeetFrontier(true);
        if (result.Out.InComment != inComment) {
            SetLineInComment(next, result.Out.InComment);
            SetAttrsValid(next, false);
        }
        if (result.Out.OpenPair != openPair) {
            SetLineOpenPair(next, result.Out.OpenPair);
            SetAttrsValid(next, false);
        }
    }
}

void TqxSyntaxMemo::MeetFrontier(bool Moving) {
    TqxMemoStrings& lines = *Lines();
    const int frontier = lines.Frontier();
    if (frontier < 0)
        return;
    if (lines.FrontierCovered()) {
        // This walk colours every one of those lines from the state it brings.
        lines.DropFrontier(true);
        FPendingRules.reset();
        return;
    }
    if (Moving) {
        // A walk from another start state over lines that are each either stale or sure
        // ends as the finished walk followed by this one would.
        bool doubtful = false;
        for (int u = lines.NextUnsure(frontier); u >= 0 && !doubtful;) {
            if (lines.NextStale(u) != u)
                doubtful = true;
            else
                u = lines.NextUnsure(lines.StaleRunEnd(u) + 1);
        }
        // Lines kept stale since could not be told from the unfinished walk's own.
        if (!doubtful && !lines.FrontierHasKept())
            return;
    } else if (!lines.FrontierHasKept()) {
        // This walk goes on where the unfinished one stopped, with the same rules.
        lines.DropFrontier();
        FPendingRules.reset();
        return;
    }
    lines.Settle();
}

void TqxSyntaxMemo::LinesChanged(int First, int Last) {
    TqxCustomMemo::LinesChanged(First, Last);
    const int count = Lines()->Count();
    // The first line has no predecessor to hand it a state, so its record is reset here directly.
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
    // The control's own three styles win: a direct change to their entries in the style list lasts
    // only until the next paint.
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
    // This has to come before the signature check below, since finishing the old walk marks lines
    // sure under the old rules, and MarkUnsure must then withdraw that.
    if (lines.Frontier() >= 0 &&
        !(FPendingRules && FPendingRules->Signature() == FRules.Signature()))
        lines.Settle(); // with the rules the walk was started with
    if (!(FSureSignature == FRules.Signature())) {
        // Remembered colourings were made with other settings.
        lines.MarkUnsure(0, lines.Count() - 1);
        FSureSignature = FRules.Signature();
    }
    const TqxMemoStrings::TRawAccess raw(lines);
    Walk(FRules, 0, TopLine(), GetVisibleLimit(3) + 1); // the last line IsLineVisible accepts
}

void TqxSyntaxMemo::FinishWalk(int Frontier) {
    // Moved into a local because MeetFrontier may reset FPendingRules during the walk, which would
    // destroy the rules R refers to. Without pending rules the current ones serve.
    std::unique_ptr<TqxSyntaxRules> rules = std::move(FPendingRules);
    const TqxMemoStrings::TRawAccess raw(*Lines());
    Walk(rules ? *rules : FRules, Frontier, TopLine(), -1);
}

void TqxSyntaxMemo::Walk(TqxSyntaxRules& R, int From, int Top, int Bottom) {
    TqxMemoStrings& lines = *Lines();
    QByteArray attrs;
    // Each turn asks for the next stale line anew, because ComputeWith may just have made the
    // following line stale.
    for (int i = lines.NextStale(From); i >= 0;) {
        const int frontier = lines.Frontier();
        if (Bottom >= 0 && i > Bottom) {
            // Past the screen: the rest waits until someone looks.
            // Lines kept stale since the unfinished walk stopped belong to this walk too.
            if (frontier >= 0 && (i < frontier || lines.FrontierHasKept())) {
                if (lines.FrontierCovered()) {
                    lines.DropFrontier(true);
                } else {
                    lines.Settle();
                    // Settling may have coloured line i and more, so the search starts again just
                    // below the screen.
                    i = lines.NextStale(Bottom + 1);
                    if (i < 0)
                        return;
                }
            }
            if (lines.Frontier() < 0) {
                // A copy, because FRules may change before the walk is finished.
                FPendingRules = std::make_unique<TqxSyntaxRules>(R);
                lines.SetFrontier(i, [this](int F) { FinishWalk(F); });
            }
            return;
        }
        if (frontier >= 0 && i >= frontier) {
            MeetFrontier(false);
            // Line i may have been coloured by the unfinished walk meanwhile, so it is looked up
            // again.
            i = lines.NextStale(i);
            continue;
        }
        if (lines.IsSure(i)) {
            // The run of stale, sure lines from i on.
            int last = lines.StaleRunEnd(i);
            const int unsure = lines.NextUnsure(i);
            if (unsure >= 0 && unsure <= last)
                last = unsure - 1;
            if (frontier >= 0 && frontier <= last)
                last = frontier - 1;
            lines.MarkValid(i, last);
            // Storing the bytes again would repaint the rows of the visible ones.
            const int from = std::max(i, Top), to = std::min(last, GetVisibleLimit(3) + 1);
            if (from <= to)
                InvalidateLines(from, to);
            i = lines.NextStale(last + 1);
            continue;
        }
        ComputeWith(R, i, attrs);
        SetLineAttrs(i, attrs);
        // Only a line whose new bytes are stored turns valid and sure; the next line may have
        // become stale in ComputeWith and is found by the search from i + 1.
        SetAttrsValid(i, true);
        lines.MarkSure(i);
        i = lines.NextStale(i + 1);
    }
    // No stale line is left from the starting line on, so there is nothing for a frontier to hold
    // back.
    lines.DropFrontier();
}
