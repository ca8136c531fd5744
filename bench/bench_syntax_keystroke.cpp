// The program editor's cost of one keystroke (offscreen): a character typed into the middle of
// a robot program, and Enter (which splits the line there), each undone by Backspace, in
// TqxSyntaxMemo against the same keys in a QPlainTextEdit coloured by a QSyntaxHighlighter with
// the same word lists and tokenizer. Every edit is timed up to its last paint, the queued one
// included, for both editors.
//
// The programs have 1,000, 10,000, 100,000 and 1,000,000 lines. For each size the two editors
// are timed in pairs, one edit right after the other (in turn memo first and plain text first),
// and the ratio reported is the median of the pair ratios: a change in the machine's pace hits
// both halves of a pair alike. The run ends with
//   ratio keystroke memo/plaintext: X.XX      (100,000 lines)
//   ratio enter memo/plaintext: X.XX          (100,000 lines)
// and one such line per size ("ratio enter memo/plaintext 1M: X.XX"), then the memo's growth
// from the smallest to the largest size, then
//   ratio open-comment memo/plaintext 100k: X.XX
// for a "{" typed at the top of the 100,000-line program (with "{" and "}" as comment markers,
// so that every following line turns comment) and taken back by Backspace.
//
// --sizes=1000,100000 picks other sizes; --pairs=N the number of pairs per size (the 1M size
// takes a fifth of them, at least 11). Google Benchmark's own options are accepted as well; its
// benchmarks time the same edits on the 100,000-line program.
#include "bench_reporter.h"
#include "qxSyntMemo.h"
#include "syntax_keystroke_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QTextBlock>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window size of the program editor on its page.
constexpr int EditorWidth = 339;
constexpr int EditorHeight = 225;
constexpr int Column = 13; // inside "свободно", so that Enter moves no blank

// Counts the paints of the widgets it watches.
class TPaintCounter : public QObject {
public:
    long Paints = 0;
    bool eventFilter(QObject* Watched, QEvent* E) override {
        if (E->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(Watched, E);
    }
};

TPaintCounter Counter;

// Delivers what is queued until a pass paints nothing more: the edit's paint and any paint
// that the paint itself asked for.
void Settle() {
    for (int i = 0; i < 16; ++i) {
        const long before = Counter.Paints;
        QApplication::processEvents();
        if (Counter.Paints == before)
            break;
    }
}

// A key as the window system delivers it: press with its text, then release.
void Key(QWidget* Target, int QtKey, const QString& Text) {
    QKeyEvent press(QEvent::KeyPress, QtKey, Qt::NoModifier, Text);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, QtKey, Qt::NoModifier, Text);
    QApplication::sendEvent(Target, &release);
}

// The two editors holding the same program, caret in the middle of it on a line
// "ПОКА слева свободно ИЛИ сверху свободно" (the program's first line, repeated every six).
struct TEditors {
    QStringList Lines;
    int MiddleLine = 0;
    QWidget MemoWindow;
    TqxSyntaxMemo* Memo = nullptr;
    std::unique_ptr<bench_syntax::TPlainTextEditor> Plain;

    // With AtTop the caret is at the start of the first line and "{" and "}" are comment
    // markers in both editors.
    explicit TEditors(int LineCount, bool AtTop = false)
        : Lines(bench_syntax::LongProgram(LineCount)) {
        MiddleLine = AtTop ? 0 : LineCount / 2 - (LineCount / 2) % 6;
        const int column = AtTop ? 0 : Column;
        // The syntax editor with the program editor's styles and word lists (4, 5, 6 after
        // the three token styles).
        MemoWindow.resize(EditorWidth, EditorHeight);
        Memo = new TqxSyntaxMemo(&MemoWindow);
        Memo->setGeometry(0, 0, EditorWidth, EditorHeight);
        QFont font(QStringLiteral("Courier New"));
        font.setPixelSize(13);
        Memo->SetFont(font);
        TStyleList& styles = *Memo->StyleList();
        styles.AddStyle(clBlack, clWhite, fsBold);
        styles.AddStyle(clFuchsia, clWhite, fsBold);
        styles.AddStyle(clBlue, clWhite, fsBold);
        TqxSyntaxRules rules;
        bench_syntax::AddProgramWordLists(rules);
        Memo->SetWordList(rules.WordList());
        if (AtTop) {
            Memo->SetMultiCommentLeft(QStringLiteral("{"));
            Memo->SetMultiCommentRight(QStringLiteral("}"));
        }
        Memo->SetLinesText(Lines);
        Memo->installEventFilter(&Counter);
        MemoWindow.show();

        Plain = std::make_unique<bench_syntax::TPlainTextEditor>(Lines, AtTop);
        Plain->Edit.resize(EditorWidth, EditorHeight);
        Plain->Edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        Plain->Edit.viewport()->installEventFilter(&Counter);
        Plain->Edit.show();
        Settle();

        // Both texts coloured and on screen before anything is timed: the first paint of the
        // syntax editor colours the lines; the highlighter colours the document as it is given.
        Memo->SetCaretY(MiddleLine);
        Memo->SetCaretX(column);
        Memo->CollapseSelection();
        Memo->ScrollToCaret();
        QTextCursor c(Plain->Edit.document()->findBlockByNumber(MiddleLine));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        Plain->Edit.setTextCursor(c);
        Plain->Edit.ensureCursorVisible();
        Settle();
    }

    // Both texts are as they were given: every edit was taken back.
    bool Unchanged() const {
        return Memo->LinesText() == Lines &&
               Plain->Edit.toPlainText() == Lines.join(QLatin1Char('\n'));
    }
};

// The edits timed: a typed x, Enter, a typed "{".
enum TEditKind { ekKeystroke, ekEnter, ekBrace };

// The edit and Backspace, each up to its last paint.
void Edit(QWidget* Target, int Kind) {
    if (Kind == ekEnter)
        Key(Target, Qt::Key_Return, QStringLiteral("\r"));
    else if (Kind == ekBrace)
        Key(Target, Qt::Key_BraceLeft, QStringLiteral("{"));
    else
        Key(Target, Qt::Key_X, QStringLiteral("x"));
    Settle();
    Key(Target, Qt::Key_Backspace, QString());
    Settle();
}

double TimedEdit(QWidget* Target, int Enter) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    Edit(Target, Enter);
    return std::chrono::duration<double>(clock::now() - start).count();
}

struct TPaired {
    double Ratio = 0; // median of the pair ratios memo/plain
    double Memo = 0;  // median time of the memo's edit, seconds
    double Plain = 0; // median time of the plain editor's edit, seconds
};

double Median(std::vector<double> V) {
    std::nth_element(V.begin(), V.begin() + static_cast<long>(V.size() / 2), V.end());
    return V[V.size() / 2];
}

TPaired PairedRatio(TEditors& E, int Enter, int Pairs) {
    // A few untimed pairs first: caches, allocator, the first layout of the plain document.
    for (int i = 0; i < 3; ++i) {
        Edit(E.Memo, Enter);
        Edit(&E.Plain->Edit, Enter);
    }
    std::vector<double> ratios, memo, plain;
    for (int i = 0; i < Pairs; ++i) {
        double tm, tp;
        if (i % 2 == 0) {
            tm = TimedEdit(E.Memo, Enter);
            tp = TimedEdit(&E.Plain->Edit, Enter);
        } else {
            tp = TimedEdit(&E.Plain->Edit, Enter);
            tm = TimedEdit(E.Memo, Enter);
        }
        ratios.push_back(tm / tp);
        memo.push_back(tm);
        plain.push_back(tp);
    }
    return {Median(ratios), Median(memo), Median(plain)};
}

std::string SizeName(int Lines) {
    if (Lines % 1000000 == 0)
        return std::to_string(Lines / 1000000) + "M";
    if (Lines % 1000 == 0)
        return std::to_string(Lines / 1000) + "k";
    return std::to_string(Lines);
}

// ---- Google Benchmark view of the same edits on the 100,000-line program ----

TEditors* Shared = nullptr;

// The memo's or the plain editor's edit (Enter or a typed x) with its Backspace.
template <bool OnMemo, bool Enter> void BM_Edit(benchmark::State& state) {
    QWidget* target = OnMemo ? static_cast<QWidget*>(Shared->Memo) : &Shared->Plain->Edit;
    for (auto _ : state)
        Edit(target, Enter ? ekEnter : ekKeystroke);
}

std::vector<int> ParseSizes(const char* List) {
    std::vector<int> sizes;
    for (const char* p = List; *p;) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p)
            break;
        if (v >= 6)
            sizes.push_back(static_cast<int>(v));
        p = *end == ',' ? end + 1 : end;
    }
    return sizes;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<int> sizes = {1000, 10000, 100000, 1000000};
    int pairs = 101;
    // Our own options, taken out before Google Benchmark reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--sizes=", 8) == 0)
            sizes = ParseSizes(argv[i] + 8);
        else if (std::strncmp(argv[i], "--pairs=", 8) == 0)
            pairs = std::max(1, std::atoi(argv[i] + 8));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QApplication app(argc, argv);
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    bool unchanged = true;
    {
        TEditors editors(100000);
        Shared = &editors;
        for (auto* b : {benchmark::RegisterBenchmark("BM_MemoKeystroke", BM_Edit<true, false>),
                        benchmark::RegisterBenchmark("BM_PlainKeystroke", BM_Edit<false, false>),
                        benchmark::RegisterBenchmark("BM_MemoEnter", BM_Edit<true, true>),
                        benchmark::RegisterBenchmark("BM_PlainEnter", BM_Edit<false, true>)})
            b->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
        TRecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        unchanged = unchanged && editors.Unchanged();
        Shared = nullptr;
    }

    struct TResult {
        int Lines;
        TPaired Keystroke, Enter;
    };
    std::vector<TResult> results;
    for (const int n : sizes) {
        TEditors editors(n);
        const int p = n >= 1000000 ? std::max(11, pairs / 5) : pairs;
        TResult r{n, PairedRatio(editors, ekKeystroke, p), PairedRatio(editors, ekEnter, p)};
        unchanged = unchanged && editors.Unchanged();
        std::printf("%s lines: keystroke memo %.1f us, plain %.1f us; enter memo %.1f us, "
                    "plain %.1f us\n",
                    SizeName(n).c_str(), r.Keystroke.Memo * 1e6, r.Keystroke.Plain * 1e6,
                    r.Enter.Memo * 1e6, r.Enter.Plain * 1e6);
        std::fflush(stdout);
        results.push_back(r);
    }
    if (!unchanged)
        std::printf("warning: a text differs from the program it was given\n");
    for (const TResult& r : results)
        if (r.Lines == 100000) {
            std::printf("ratio keystroke memo/plaintext: %.2f\n", r.Keystroke.Ratio);
            std::printf("ratio enter memo/plaintext: %.2f\n", r.Enter.Ratio);
        }
    for (const TResult& r : results) {
        std::printf("ratio keystroke memo/plaintext %s: %.2f\n", SizeName(r.Lines).c_str(),
                    r.Keystroke.Ratio);
        std::printf("ratio enter memo/plaintext %s: %.2f\n", SizeName(r.Lines).c_str(),
                    r.Enter.Ratio);
    }
    if (results.size() >= 2) {
        const TResult& a = results.front();
        const TResult& b = results.back();
        std::printf("growth keystroke memo %s to %s: %.2f\n", SizeName(a.Lines).c_str(),
                    SizeName(b.Lines).c_str(), b.Keystroke.Memo / a.Keystroke.Memo);
        std::printf("growth enter memo %s to %s: %.2f\n", SizeName(a.Lines).c_str(),
                    SizeName(b.Lines).c_str(), b.Enter.Memo / a.Enter.Memo);
    }
    {
        TEditors editors(100000, true);
        const TPaired r = PairedRatio(editors, ekBrace, std::max(11, pairs / 5));
        if (!editors.Unchanged())
            std::printf("warning: a text differs from the program it was given\n");
        std::printf("100k lines: open-comment memo %.1f us, plain %.1f us\n", r.Memo * 1e6,
                    r.Plain * 1e6);
        std::printf("ratio open-comment memo/plaintext 100k: %.2f\n", r.Ratio);
    }
    benchmark::Shutdown();
    return 0;
}
