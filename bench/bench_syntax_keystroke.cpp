// The program editor's cost of one keystroke (offscreen): a character typed into the middle of
// a 100,000-line robot program, and Enter (which splits the line there), each followed by a
// paint of the whole control, in TqxSyntaxMemo against the same keys and paint in a
// QPlainTextEdit coloured by a QSyntaxHighlighter with the same word lists. The last lines give
// ratio keystroke memo/plaintext and ratio enter memo/plaintext.
#include "bench_reporter.h"
#include "qxSyntMemo.h"
#include "syntax_keystroke_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int LineCount = 100000;
// The middle of the text, on a line "ПОКА слева свободно ИЛИ сверху свободно" (the program's
// first line, repeated every six lines).
constexpr int MiddleLine = LineCount / 2 - (LineCount / 2) % 6;
constexpr int Column = 13; // inside "свободно", so that Enter moves no blank

// The window size of the program editor on its page.
constexpr int EditorWidth = 339;
constexpr int EditorHeight = 225;

TqxSyntaxMemo* Memo = nullptr;
bench_syntax::TPlainTextEditor* Plain = nullptr;

// A key as the window system delivers it: press with its text, then release.
void Key(QWidget* Target, int QtKey, const QString& Text) {
    QKeyEvent press(QEvent::KeyPress, QtKey, Qt::NoModifier, Text);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, QtKey, Qt::NoModifier, Text);
    QApplication::sendEvent(Target, &release);
}

void PlaceMemoCaret() {
    Memo->SetCaretY(MiddleLine);
    Memo->SetCaretX(Column);
    Memo->CollapseSelection();
    Memo->ScrollToCaret();
    Memo->repaint();
}

void PlacePlainCursor() {
    QTextCursor c(Plain->Edit.document()->findBlockByNumber(MiddleLine));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, Column);
    Plain->Edit.setTextCursor(c);
    Plain->Edit.ensureCursorVisible();
    Plain->Edit.viewport()->repaint();
}

// Each timed keystroke is undone with Backspace, and painted, outside the timing, so that every
// iteration meets the same text.
void BM_MemoKeystroke(benchmark::State& state) {
    PlaceMemoCaret();
    for (auto _ : state) {
        Key(Memo, Qt::Key_X, QStringLiteral("x"));
        Memo->repaint();
        state.PauseTiming();
        Key(Memo, Qt::Key_Backspace, QString());
        Memo->repaint();
        state.ResumeTiming();
    }
}

void BM_PlainKeystroke(benchmark::State& state) {
    PlacePlainCursor();
    for (auto _ : state) {
        Key(&Plain->Edit, Qt::Key_X, QStringLiteral("x"));
        Plain->Edit.viewport()->repaint();
        state.PauseTiming();
        Key(&Plain->Edit, Qt::Key_Backspace, QString());
        Plain->Edit.viewport()->repaint();
        state.ResumeTiming();
    }
}

void BM_MemoEnter(benchmark::State& state) {
    PlaceMemoCaret();
    for (auto _ : state) {
        Key(Memo, Qt::Key_Return, QStringLiteral("\r"));
        Memo->repaint();
        state.PauseTiming();
        Key(Memo, Qt::Key_Backspace, QString());
        Memo->repaint();
        state.ResumeTiming();
    }
}

void BM_PlainEnter(benchmark::State& state) {
    PlacePlainCursor();
    for (auto _ : state) {
        Key(&Plain->Edit, Qt::Key_Return, QStringLiteral("\r"));
        Plain->Edit.viewport()->repaint();
        state.PauseTiming();
        Key(&Plain->Edit, Qt::Key_Backspace, QString());
        Plain->Edit.viewport()->repaint();
        state.ResumeTiming();
    }
}

void PrintRatio(const TRecordingReporter& Reporter, const char* What, const std::string& MemoName,
                const std::string& PlainName) {
    const auto m = Reporter.Times.find(MemoName);
    const auto p = Reporter.Times.find(PlainName);
    if (m != Reporter.Times.end() && p != Reporter.Times.end() && p->second > 0)
        std::printf("ratio %s memo/plaintext: %.2f\n", What, m->second / p->second);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const QStringList lines = bench_syntax::LongProgram(LineCount);

    // The syntax editor with the program editor's styles and word lists (4, 5, 6 after the
    // three token styles).
    QWidget memoWindow;
    memoWindow.resize(EditorWidth, EditorHeight);
    auto* memo = new TqxSyntaxMemo(&memoWindow);
    Memo = memo;
    memo->setGeometry(0, 0, EditorWidth, EditorHeight);
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    memo->SetFont(font);
    TStyleList& styles = *memo->StyleList();
    styles.AddStyle(clBlack, clWhite, fsBold);
    styles.AddStyle(clFuchsia, clWhite, fsBold);
    styles.AddStyle(clBlue, clWhite, fsBold);
    TqxSyntaxRules rules;
    bench_syntax::AddProgramWordLists(rules);
    memo->SetWordList(rules.WordList());
    memo->SetLinesText(lines);
    memoWindow.show();

    bench_syntax::TPlainTextEditor plain(lines);
    Plain = &plain;
    plain.Edit.resize(EditorWidth, EditorHeight);
    plain.Edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    plain.Edit.show();
    QApplication::processEvents();

    // Colour both texts once before timing: the first paint of the syntax editor colours every
    // line; the highlighter colours the document as it is given.
    PlaceMemoCaret();
    PlacePlainCursor();
    QApplication::processEvents();

    for (auto* b : {benchmark::RegisterBenchmark("BM_MemoKeystroke", BM_MemoKeystroke),
                    benchmark::RegisterBenchmark("BM_PlainKeystroke", BM_PlainKeystroke),
                    benchmark::RegisterBenchmark("BM_MemoEnter", BM_MemoEnter),
                    benchmark::RegisterBenchmark("BM_PlainEnter", BM_PlainEnter)})
        b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    TRecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Both texts are as they were given: every keystroke was taken back.
    if (memo->LinesText() != lines || plain.Edit.toPlainText() != lines.join(QLatin1Char('\n')))
        std::printf("warning: a text differs from the program it was given\n");
    PrintRatio(reporter, "keystroke", "BM_MemoKeystroke", "BM_PlainKeystroke");
    PrintRatio(reporter, "enter", "BM_MemoEnter", "BM_PlainEnter");
    return 0;
}
