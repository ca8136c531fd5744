// Editing operations that change the text, and the routing of lines added through the store.
#include "qxMemo.h"

#include "Clipboard.h"
#include "KeyCodes.h"
#include "ScopedValue.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");

bool SingleEmptyLine(const TqxMemoStrings& L) {
    return L.Count() == 1 && L.Get(0).isEmpty();
}
} // namespace

int TqxCustomMemo::AppendLine(const QString& S) {
    if (FLines->Count() == 0)
        FLines->TStringList::Add(QString());
    PageMove(+1, ssCtrl);
    if (SingleEmptyLine(*FLines)) {
        InsertText(S);
    } else {
        // The new line is a line break typed at the end of the text and S after it, in one
        // insertion, so that its undo record removes the line as well as the text.
        const int last = FLines->Count() - 1;
        SetCaretY(last);
        SetCaretX(static_cast<int>(FLines->Get(last).size()));
        CollapseSelection();
        InsertText(CRLF + S);
    }
    return FLines->Count() - 1;
}

void TqxCustomMemo::InsertLine(int Index, const QString& S) {
    // Inserting at the append position appends, as for any string list.
    if (Index == FLines->Count() && !SingleEmptyLine(*FLines)) {
        AppendLine(S);
        return;
    }
    SetCaretX(0);
    SetCaretY(Index);
    CollapseSelection();
    InsertText(SingleEmptyLine(*FLines) ? S : S + CRLF);
}

void TqxCustomMemo::DeleteLine(int Index, int BeforeX, int BeforeY, int AfterX, int AfterY,
                               bool RecordUndo) {
    if (Index < 0)
        Index = FCaretY;
    if (BeforeX < 0) {
        BeforeX = FCaretX;
        BeforeY = FCaretY;
    }
    const QString removed = FLines->Get(Index);
    const bool onlyLine = FLines->Count() == 1;
    {
        const TScopedValue<bool> direct(FLines->FDirectDelete, true);
        if (FLines->Count() == 1)
            FLines->Put(0, QString()); // the last line is emptied, never removed
        else
            FLines->Delete(Index);
    }
    const int count = FLines->Count();
    LinesChanged(Index < count ? Index : Index - 1, -1);
    update(GetTextRect().ToQRect());
    if (AfterX < 0) {
        // The caret lands on the line that took the removed one's place, and stays within its
        // text.
        const int landing = Index < count ? Index : Index - 1;
        FCaretX = std::min(FCaretX, static_cast<int>(FLines->Get(landing).size()));
        SetCaretY(landing);
        AfterX = FCaretX;
        AfterY = FCaretY;
    } else {
        SetCaretX(AfterX);
        SetCaretY(AfterY);
    }
    // The selection collapses where the caret landed, never on a line that is gone.
    CollapseSelection();
    if (RecordUndo)
        this->RecordUndo(std::make_unique<TDeleteLineUndo>(Index, BeforeX, BeforeY, AfterX, AfterY,
                                                           removed, onlyLine));
}

void TqxCustomMemo::DeleteSelection(bool Repaint) {
    if (SelectionEmpty())
        return;
    const int oldX = FCaretX;
    const int oldY = FCaretY;
    int x1 = FSelStartX, y1 = FSelStartY, x2 = FSelEndX, y2 = FSelEndY;
    OrderPositions(x1, y1, x2, y2);
    const QString first = FLines->Get(y1);
    QString removed, pad, last;
    if (y1 == y2) {
        removed = first.mid(x1, x2 - x1);
    } else {
        removed = first.mid(x1);
        if (x1 > first.size())
            pad = QString(x1 - first.size(), u' ');
        last = FLines->Get(y2).left(x2);
    }
    FLines->Put(y1, first.left(x1) + pad + FLines->Get(y2).mid(x2));
    // The lines after the first are removed in one go, the caret keeping to its text.
    QString d = removed;
    for (int i = y1 + 1; i <= y2; ++i) {
        d += CRLF;
        if (i < y2)
            d += FLines->Get(i);
    }
    if (y2 > y1) {
        FLines->RemoveLines(y1 + 1, y2 - y1);
        if (FCaretY > y2) {
            FCaretY -= y2 - y1;
        } else if (FCaretY >= y1) {
            FCaretY = y1;
            FCaretX = x1;
        }
    }
    d += last;
    // The column first, then the line: the line the caret leaves loses the blanks that the
    // column may have added to it, and line Y1 is not filled up to the old column.
    SetCaretX(x1);
    SetCaretY(y1);
    CollapseSelection();
    LinesChanged(y1, -1);
    SelectionChanged();
    if (Repaint)
        update();
    auto rec = std::make_unique<TDeleteBufUndo>(oldX, oldY, FCaretX, FCaretY, d);
    rec->FSelStartX = x1;
    rec->FSelStartY = y1;
    rec->FSelEndX = x2;
    rec->FSelEndY = y2;
    RecordUndo(std::move(rec));
}

void TqxCustomMemo::InsertText(const QString& S) {
    int x1 = FSelStartX, y1 = FSelStartY, x2 = FSelEndX, y2 = FSelEndY;
    OrderPositions(x1, y1, x2, y2);
    DeleteSelection(false);
    // The text goes to the start of the selection: the caret goes there first, so that it
    // ends after the inserted text and the undo record spans exactly what was inserted.
    if (FCaretY != y1)
        SetCaretY(y1);
    if (FCaretX != x1)
        SetCaretX(x1);
    const int oldX = FCaretX;
    const int oldY = FCaretY;
    QString l = FLines->Get(y1);
    if (l.size() < x1)
        l += QString(x1 - l.size(), u' ');
    qsizetype p = S.indexOf(CRLF);
    if (p < 0) {
        FLines->Put(y1, l.left(x1) + S + l.mid(x1));
        SetCaretX(x1);
        if (!S.isEmpty())
            SetCaretX(FCaretX + static_cast<int>(S.size()));
    } else {
        int i = y1;
        FLines->Put(i, l.left(x1) + S.left(p));
        FLines->TStringList::Insert(i + 1, l.mid(x1));
        QString rest = S.mid(p + 2);
        ++i;
        while ((p = rest.indexOf(CRLF)) >= 0) {
            FLines->TStringList::Insert(i, rest.left(p));
            rest = rest.mid(p + 2);
            ++i;
        }
        FLines->Put(i, rest + FLines->Get(i));
        SetCaretX(static_cast<int>(rest.size()));
        SetCaretY(i);
    }
    CollapseSelection();
    LinesChanged(y1, -1);
    RecordUndo(std::make_unique<TPasteUndo>(oldX, oldY, FCaretX, FCaretY, S));
    update();
}

void TqxCustomMemo::RecordUndo(std::unique_ptr<TUndo> Rec) {
    if (FUndoList)
        FUndoList->Add(std::move(Rec));
}

void TqxCustomMemo::EnsureLine() {
    // A store emptied by assigning an empty list still edits: it gets its empty line back.
    if (FLines->Count() == 0)
        FLines->TStringList::Add(QString());
    if (FCaretY >= FLines->Count())
        FCaretY = FLines->Count() - 1;
}

QString TqxCustomMemo::GetIndent() const {
    if (!FAutoIndent)
        return QString();
    const QString s = FLines->Get(FCaretY);
    int n = 0;
    while (n < s.size() && s[n] == u' ')
        ++n;
    return QString(std::min(n, std::max(FCaretX, 0)), u' ');
}

void TqxCustomMemo::InsertChar(QChar Ch) {
    EnsureLine();
    const int oldX = FCaretX, oldY = FCaretY;
    int newX = FCaretX + 1;
    QString ins;
    if (Ch == u'\t') {
        // Tabs are never stored: blanks up to the next tab stop right of the caret. A tab size
        // below 1 counts as 1.
        const int tab = std::max(FTabSize, 1);
        while (newX % tab != 0)
            ++newX;
        ins = QString(newX - FCaretX, u' ');
    } else {
        ins = Ch;
    }
    QString s = FLines->Get(FCaretY);
    if (s.size() < FCaretX)
        s += QString(FCaretX - s.size(), u' ');
    FLines->Put(FCaretY, s.left(FCaretX) + ins + s.mid(FCaretX));
    SetCaretX(newX);
    CollapseSelection();
    const TqxRect r = LineRect(FCaretY);
    LinesChanged(FCaretY, FCaretY);
    RecordUndo(std::make_unique<TInsertCharUndo>(oldX, oldY, FCaretX, FCaretY, ins));
    update(r.ToQRect());
}

void TqxCustomMemo::NewLine() {
    EnsureLine();
    const int oldX = FCaretX, oldY = FCaretY;
    const QString s = FLines->Get(FCaretY);
    const QString indent = GetIndent();
    FLines->Put(FCaretY, s.left(FCaretX));
    QString tail = TrimRight32(s.mid(FCaretX));
    if (FAutoIndent) {
        qsizetype n = 0;
        while (n < tail.size() && tail[n] == u' ')
            ++n;
        tail = tail.mid(n);
    }
    FLines->TStringList::Insert(FCaretY + 1, indent + tail);
    LineHome(0);
    MoveCaret(0, 1, 0);
    SetCaretX(static_cast<int>(indent.size()));
    CollapseSelection();
    RecordUndo(std::make_unique<TInsertCharUndo>(oldX, oldY, FCaretX, FCaretY,
                                                 QStringLiteral("\r") + indent));
    update();
    LinesChanged(FCaretY - 1, -1);
}

void TqxCustomMemo::DeleteChar(int X, int Y) {
    if (FReadOnly)
        return;
    EnsureLine();
    bool backspaceMode = true;
    if (X < 0) {
        X = FCaretX;
        Y = FCaretY;
        backspaceMode = false;
    }
    CollapseSelection();
    QString s = FLines->Get(FCaretY);
    if (s.size() < FCaretX)
        s += QString(FCaretX - s.size(), u' ');
    QString tail = s.mid(FCaretX);
    if (!backspaceMode)
        tail = TrimRight32(tail);
    const QString line = s.left(FCaretX) + tail;
    FLines->Put(FCaretY, line);
    TqxRect r;
    if (FCaretX < line.size()) {
        const QChar c = line[FCaretX];
        FLines->Put(FCaretY, line.left(FCaretX) + line.mid(FCaretX + 1));
        LinesChanged(FCaretY, FCaretY);
        r = LineRect(FCaretY);
        RecordUndo(
            std::make_unique<TDeleteCharUndo>(X, Y, FCaretX, FCaretY, QString(c), backspaceMode));
    } else if (FCaretY < FLines->Count() - 1) {
        FLines->Put(FCaretY, line + FLines->Get(FCaretY + 1));
        DeleteLine(FCaretY + 1, X, Y, FCaretX, FCaretY, false);
        LinesChanged(FCaretY, -1);
        r = GetTextRect();
        RecordUndo(std::make_unique<TDeleteCharUndo>(X, Y, FCaretX, FCaretY, QStringLiteral("\r"),
                                                     backspaceMode));
    }
    CollapseSelection();
    if (!r.IsEmpty())
        update(r.ToQRect());
}

void TqxCustomMemo::Backspace() {
    if (!SelectionEmpty()) {
        DeleteSelection(true);
        return;
    }
    const int oldX = FCaretX, oldY = FCaretY;
    MoveCaret(-1, 0, 0);
    if (FCaretX != oldX || FCaretY != oldY)
        DeleteChar(oldX, oldY);
}

void TqxCustomMemo::DeleteWordLeft() {
    CollapseSelection();
    MoveCaret(-1, 0, ssShift | ssCtrl);
    DeleteSelection(true);
}

void TqxCustomMemo::SetSelection(int AnchorX, int AnchorY, int EndX, int EndY) {
    const int last = std::max(FLines->Count() - 1, 0);
    const TqxRect before = LinesRect(FSelStartY, FSelEndY);
    FSelStartX = std::max(AnchorX, 0);
    FSelStartY = std::clamp(AnchorY, 0, last);
    FSelEndX = std::max(EndX, 0);
    FSelEndY = std::clamp(EndY, 0, last);
    SelectionChanged();
    update(UnionRect(before, LinesRect(FSelStartY, FSelEndY)).ToQRect());
}

void TqxCustomMemo::SelectAll() {
    const int last = std::max(FLines->Count() - 1, 0);
    const int end = FLines->Count() > 0 ? static_cast<int>(FLines->Get(last).size()) : 0;
    PlaceCaret(end, last);
    SetSelection(0, 0, end, last);
}

void TqxCustomMemo::CopyToClipboard() {
    ClipboardSetText(GetSelText(), LocaleRussian);
}

void TqxCustomMemo::CutToClipboard() {
    ClipboardSetText(GetSelText());
    DeleteSelection(true);
}

void TqxCustomMemo::PasteFromClipboard() {
    QString t;
    if (!ClipboardGetText(t))
        return;
    int x1 = FSelStartX, y1 = FSelStartY, x2 = FSelEndX, y2 = FSelEndY;
    OrderPositions(x1, y1, x2, y2);
    InsertText(ExpandTabs(NormalizeLineBreaks(t), x1));
}

QString TqxCustomMemo::ExpandTabs(const QString& S, int Column) const {
    if (!S.contains(u'\t'))
        return S;
    const int tab = std::max(FTabSize, 1);
    QString out;
    int col = Column;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        if (c == u'\t') {
            int next = col + 1;
            while (next % tab != 0)
                ++next;
            out += QString(next - col, u' ');
            col = next;
        } else if (c == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n') {
            out += QStringLiteral("\r\n");
            ++i;
            col = 0;
        } else {
            out += c;
            ++col;
        }
    }
    return out;
}

namespace {
// What DoCommand does with each code. The keys that go down (virtual keys 33..46) and the
// control codes that keys type (below 32, and 127) never collide, so one table holds both.
struct TEditCommand {
    int Code;
    bool Typed; // a control code a key types, not a key that goes down
    void (*Run)(TqxCustomMemo& Memo, TShiftState Shift);
};

using namespace KeyCodes;
constexpr TEditCommand EditCommands[] = {
    {CcCtrlC, true, [](TqxCustomMemo& M, TShiftState) { M.CopyToClipboard(); }},
    {CcBackspace, true, [](TqxCustomMemo& M, TShiftState) { M.Backspace(); }},
    {CcEnter, true, [](TqxCustomMemo& M, TShiftState) { M.NewLine(); }},
    {CcCtrlV, true, [](TqxCustomMemo& M, TShiftState) { M.PasteFromClipboard(); }},
    {CcCtrlX, true, [](TqxCustomMemo& M, TShiftState) { M.CutToClipboard(); }},
    {CcCtrlY, true, [](TqxCustomMemo& M, TShiftState) { M.DeleteLine(-1, -1, -1, -1, -1, true); }},
    {CcCtrlBackspace, true, [](TqxCustomMemo& M, TShiftState) { M.DeleteWordLeft(); }},
    {VkPrior, false, [](TqxCustomMemo& M, TShiftState S) { M.PageMove(-1, S); }},
    {VkNext, false, [](TqxCustomMemo& M, TShiftState S) { M.PageMove(+1, S); }},
    {VkEnd, false, [](TqxCustomMemo& M, TShiftState S) { M.LineEnd(S); }},
    {VkHome, false, [](TqxCustomMemo& M, TShiftState S) { M.LineHome(S); }},
    {VkInsert, false,
     [](TqxCustomMemo& M, TShiftState S) {
         if ((S & ssShift) && !M.ReadOnly())
             M.PasteFromClipboard();
         if (S & ssCtrl)
             M.CopyToClipboard();
     }},
    {VkDelete, false,
     [](TqxCustomMemo& M, TShiftState S) {
         if (M.ReadOnly())
             return;
         if (S & ssShift)
             M.CutToClipboard();
         else if (M.DelErase() && !M.SelectionEmpty())
             M.DeleteSelection(true);
         else
             M.DeleteChar(-1, -1);
     }},
};

const TEditCommand* FindCommand(int Code) {
    for (const TEditCommand& c : EditCommands)
        if (c.Code == Code)
            return &c;
    return nullptr;
}
} // namespace

bool TqxCustomMemo::IsCommandCode(int Code, bool Typed) {
    const TEditCommand* c = FindCommand(Code);
    return c && c->Typed == Typed;
}

void TqxCustomMemo::DoCommand(int Code, TShiftState Shift) {
    if (const TEditCommand* c = FindCommand(Code))
        c->Run(*this, Shift);
}
