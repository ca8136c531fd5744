// Editing operations that change the text, and the routing of lines added through the store.
#include "qxMemo.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Sets the store's direct-delete flag for the life of the object.
struct TDirectDelete {
    TqxMemoStrings& L;
    explicit TDirectDelete(TqxMemoStrings& Lines) : L(Lines) { L.FDirectDelete = true; }
    ~TDirectDelete() { L.FDirectDelete = false; }
    TDirectDelete(const TDirectDelete&) = delete;
    TDirectDelete& operator=(const TDirectDelete&) = delete;
};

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
        FLines->TStringList::Add(QString());
        SetCaretX(0);
        SetCaretY(FLines->Count());
        CollapseSelection();
        InsertText(S);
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
    [[maybe_unused]] const QString removed = FLines->Get(Index);
    {
        TDirectDelete direct(*FLines);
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
    (void)RecordUndo;
    (void)BeforeY;
}

void TqxCustomMemo::DeleteSelection(bool Repaint) {
    if (SelectionEmpty())
        return;
    [[maybe_unused]] const int oldX = FCaretX;
    [[maybe_unused]] const int oldY = FCaretY;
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
    SetCaretY(y1);
    SetCaretX(x1);
    CollapseSelection();
    LinesChanged(y1, -1);
    SelectionChanged();
    if (Repaint)
        update();
}

void TqxCustomMemo::InsertText(const QString& S) {
    int x1 = FSelStartX, y1 = FSelStartY, x2 = FSelEndX, y2 = FSelEndY;
    OrderPositions(x1, y1, x2, y2);
    DeleteSelection(false);
    [[maybe_unused]] const int oldX = FCaretX;
    [[maybe_unused]] const int oldY = FCaretY;
    // The text goes to the start of the selection: the caret goes there first, so that it
    // ends after the inserted text.
    if (FCaretY != y1)
        SetCaretY(y1);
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
        SetCaretY(i);
        SetCaretX(static_cast<int>(rest.size()));
    }
    CollapseSelection();
    LinesChanged(y1, -1);
    update();
}

void TqxCustomMemo::ClearUndo() {}
