#pragma once
// TqxSyntaxMemo: the editor control with syntax colouring. Every line is cut into tokens (words
// of the word lists, special sequences, bracket regions, comments, numbers, delimiters, blanks,
// other words) by the control's TqxSyntaxRules, and every character gets the index of a
// character style of the control's style list. The colouring runs through the control's own
// OnGetLineAttrs handler, ComputeLineAttrs, which the painting calls for every stale line; the
// state that passes from one line to the next (inside a multi-line comment, inside an unclosed
// bracket region) lives in each line's record (GetLineInComment, GetLineOpenPair).
//
// Style indexes: 0 is the default text style; the constructor appends the delimiter, comment
// and number styles right after it, so on a fresh control they are 1, 2 and 3.
#include "qxMemo.h"
#include "qxStringList.h"
#include "qxStyleList.h"
#include "qxSyntTokens.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class TqxSyntaxMemo : public TqxCustomMemo {
    Q_OBJECT

public:
    // The kinds of SetTokenStyle.
    enum : int { tsDelimiter = 0, tsComment = 1, tsNumber = 2 };

    explicit TqxSyntaxMemo(QWidget* AOwner = nullptr);
    ~TqxSyntaxMemo() override;

    // ---- word lists; each entry's object value is a style index ----
    TqxStringList& WordList() { return FRules.WordList(); }
    const TqxStringList& WordList() const { return FRules.WordList(); }
    TqxStringList WordListValue() const { return FRules.WordList(); }
    // Copies Value's entries and object values into the owned list; no line is recoloured.
    void SetWordList(const TqxStringList& Value) { FRules.SetWordList(Value); }
    // Sequences matched at any token start, in list order, letter case respected. An empty
    // entry never matches.
    TqxStringList& SpecialList() { return FRules.SpecialList(); }
    const TqxStringList& SpecialList() const { return FRules.SpecialList(); }
    TqxStringList SpecialListValue() const { return FRules.SpecialList(); }
    void SetSpecialList(const TqxStringList& Value) { FRules.SetSpecialList(Value); }
    // Entries of two characters, the opening and the closing one of a region that may span
    // lines. An entry of another length takes no part.
    TqxStringList& BracketList() { return FRules.BracketList(); }
    const TqxStringList& BracketList() const { return FRules.BracketList(); }
    TqxStringList BracketListValue() const { return FRules.BracketList(); }
    void SetBracketList(const TqxStringList& Value) { FRules.SetBracketList(Value); }

    // Appends every word, in order, to WordList with StyleIndex as its object value. Neither
    // repaints nor marks lines stale.
    void AddWordList(int StyleIndex, const QStringList& Words);

    // ---- comment markers; an empty marker is switched off ----
    const QString& LineComment() const { return FRules.LineComment(); }
    void SetLineComment(const QString& Value) { FRules.SetLineComment(Value); }
    const QString& MultiCommentLeft() const { return FRules.MultiCommentLeft(); }
    void SetMultiCommentLeft(const QString& Value) { FRules.SetMultiCommentLeft(Value); }
    const QString& MultiCommentRight() const { return FRules.MultiCommentRight(); }
    void SetMultiCommentRight(const QString& Value) { FRules.SetMultiCommentRight(Value); }

    // ---- token styles ----
    const TCharStyle& DelimiterStyle() const { return FDelimiterStyle; }
    void SetDelimiterStyle(const TCharStyle& Value) { SetTokenStyle(tsDelimiter, Value); }
    const TCharStyle& CommentStyle() const { return FCommentStyle; }
    void SetCommentStyle(const TCharStyle& Value) { SetTokenStyle(tsComment, Value); }
    const TCharStyle& NumberStyle() const { return FNumberStyle; }
    void SetNumberStyle(const TCharStyle& Value) { SetTokenStyle(tsNumber, Value); }
    // Which: 0 delimiters, 1 comments, 2 numbers (any other value does nothing). Copies the
    // colours and font style into the owned style and into its entry of the style list, then,
    // unless the control is painting, repaints the text area.
    void SetTokenStyle(int Which, const TCharStyle& Style);
    // Indexes in the style list of the three token styles.
    int DelimiterStyleIndex() const { return FRules.DelimiterStyleIndex(); }
    int CommentStyleIndex() const { return FRules.CommentStyleIndex(); }
    int NumberStyleIndex() const { return FRules.NumberStyleIndex(); }

    // Whether word-list matching respects letter case. A change recolours every line at the
    // next paint.
    bool CaseSensitive() const { return FRules.CaseSensitive(); }
    void SetCaseSensitive(bool Value);

    // The 24 characters that are delimiters and end words.
    static const QString& Delimiters() { return TqxSyntaxRules::Delimiters(); }

    // True while Paint runs.
    bool InPaint() const { return FSyntaxInPaint; }

    // ---- inherited control properties ----
    bool TabStop() const;
    void SetTabStop(bool Value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool Value) { setEnabled(Value); }
    // Shown unless hidden on purpose (a control on a window not yet shown counts as visible).
    bool Visible() const {
        return !(testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                 testAttribute(Qt::WA_WState_Hidden));
    }
    void SetVisible(bool Value) { setVisible(Value); }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }

    // ---- the highlighter ----
    // The OnGetLineAttrs handler that the constructor installs: colours line LineNo (0-based)
    // from the state stored in its record and hands the state at its end on to the next line,
    // marking that line stale when the state there differs.
    void ComputeLineAttrs(QObject* Sender, int LineNo, QByteArray& Attrs);
    // Colours one text that starts in the state In (the working state is left at its end).
    TqxLineAttrs ComputeLineAttrs(const QString& Text, TqxLineState In) {
        return FRules.ComputeLineAttrs(Text, In);
    }
    // The tokenizer: cuts the next token from Line at the 1-based position Pos and moves Pos
    // past it; at the end of the line Kind is tkEndOfLine and Pos becomes -1.
    void GetToken(const QString& Line, int& Pos, TqxTokenKind& Kind, int& Style, QString& Token) {
        FRules.GetToken(Line, Pos, Kind, Style, Token);
    }
    void GetToken(const QString& Line, int& Pos, int& Kind, int& Style, QString& Token);
    // The tokenizer's working state: inside a multi-line comment, the bracket region still open.
    bool InComment() const { return FRules.InComment(); }
    void SetInComment(bool Value) { FRules.SetInComment(Value); }
    int OpenPair() const { return FRules.OpenPair(); }
    void SetOpenPair(int Value) { FRules.SetOpenPair(Value); }
    TqxSyntaxRules& Rules() { return FRules; }

    // Besides marking the lines stale, marks the line before First stale too, so that it hands
    // its end state on to the changed lines again (a line inserted or moved up by a deletion
    // would otherwise keep the state of the place it came from); the first line starts outside
    // any comment or region.
    void LinesChanged(int First, int Last) override;

    // Copies the three token styles into the style list, then paints as the base does.
    void Paint() override;

protected:
    // With the control's own handler in OnGetLineAttrs, a stale line whose remembered colouring
    // is sure (see TqxMemoStrings::IsSure) gets its bytes back without being tokenized, and a
    // run of such lines turns valid in one step: recomputing them would give the same bytes
    // and hand every next line the state it already holds. Any other handler is called for
    // every stale line, as the base does.
    void RefreshAttrs() override;

private:
    // The handler the constructor installs; RefreshAttrs recognises it by its type.
    struct TOwnHandler {
        TqxSyntaxMemo* Memo;
        void operator()(QObject* Sender, int LineNo, QByteArray& Attrs) const {
            Memo->ComputeLineAttrs(Sender, LineNo, Attrs);
        }
    };
    TqxSyntaxRules::TSignature FSureSignature; // the settings the sure lines were coloured with

    // Colours line LineNo with the rules R and hands its end state on (see ComputeLineAttrs).
    void ComputeWith(TqxSyntaxRules& R, int LineNo, QByteArray& Attrs);
    // The walk over the stale lines from From on, with the rules R. With Bottom >= 0 it stops
    // at the first stale line past Bottom and leaves the rest to the store's frontier.
    void Walk(TqxSyntaxRules& R, int From, int Top, int Bottom);
    // Finishes the walk a paint left unfinished at line Frontier, with the rules of that paint.
    void FinishWalk(int Frontier);
    // Before this paint's walk touches the lines of an unfinished walk: either the lines there
    // were all marked stale since (so this walk colours them all anyway), or, with Moving (the
    // state handed to the frontier line changes), every doubtful line there is stale; if
    // neither, the unfinished walk is finished first.
    void MeetFrontier(bool Moving);
    std::unique_ptr<TqxSyntaxRules> FPendingRules; // the rules of the unfinished walk

    TqxSyntaxRules FRules;
    TCharStyle FDelimiterStyle;
    TCharStyle FCommentStyle;
    TCharStyle FNumberStyle;
    bool FSyntaxInPaint = false;
    bool FShowHint = false;
};
