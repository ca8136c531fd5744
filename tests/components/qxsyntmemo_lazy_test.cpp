// The syntax editor's shortcuts (stale lines kept as ranges, remembered colourings handed back,
// runs of sure lines turned valid in one step) against the plain walk: two editors get the
// same seeded run of edits, one as built and one whose OnGetLineAttrs is an outside handler
// that calls the highlighter (so every stale line is coloured in order, as the plain walk
// does), and after every step every line's validity, attributes and carried state, and the
// painted picture, must be the same in both. A third editor, as built, is looked at in full only
// now and then, so that the colouring a paint leaves unfinished past the screen (the frontier)
// lives on through further edits, scrolling and settings changes; single lines of it are read
// at random, and its picture is compared after every step. ROBOT_SYNTAX_SEED picks another seed (to
// replay a failure the message names).
#include "qxsyntmemo_fixture.h"

#include "qxLineRanges.h"

#include <QClipboard>
#include <random>

namespace {

// ---- the ranges on their own ----

// A set of lines as a string of '#' (member) and '.' (not), line 0 first.
std::string Picture(const TqxLineRanges& R, int Count) {
    std::string S(static_cast<size_t>(Count), '.');
    for (const auto& r : R.Ranges())
        for (int i = r.First; i <= r.Last && i < Count; ++i)
            S[static_cast<size_t>(i)] = '#';
    return S;
}

TEST(LineRangesTest, AddRemoveAndShiftKeepDisjointSortedIntervals) {
    // Against a plain vector of flags under a seeded run of every operation.
    std::mt19937 rng(7);
    const auto pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(rng); };
    TqxLineRanges r;
    std::vector<bool> flags(40, false);
    for (int step = 0; step < 4000; ++step) {
        const int n = static_cast<int>(flags.size());
        const int a = pick(n), b = a + pick(6);
        switch (pick(4)) {
        case 0:
            r.Add(a, std::min(b, n - 1));
            for (int i = a; i <= std::min(b, n - 1); ++i)
                flags[static_cast<size_t>(i)] = true;
            break;
        case 1:
            r.Remove(a, b);
            for (int i = a; i <= std::min(b, n - 1); ++i)
                flags[static_cast<size_t>(i)] = false;
            break;
        case 2: {
            const int k = 1 + pick(3);
            r.Inserted(a, k);
            flags.insert(flags.begin() + a, static_cast<size_t>(k), false);
            break;
        }
        default: {
            const int k = std::min(1 + pick(3), n - a);
            if (n - k < 10)
                break;
            r.Removed(a, k);
            flags.erase(flags.begin() + a, flags.begin() + a + k);
            break;
        }
        }
        std::string want;
        for (bool f : flags)
            want += f ? '#' : '.';
        ASSERT_EQ(Picture(r, static_cast<int>(flags.size())), want) << "step " << step;
        const auto& v = r.Ranges();
        for (size_t i = 0; i < v.size(); ++i) {
            ASSERT_LE(v[i].First, v[i].Last) << "step " << step;
            if (i > 0) {
                ASSERT_GT(v[i].First, v[i - 1].Last + 1) << "step " << step; // not touching
            }
        }
        const int from = pick(static_cast<int>(flags.size()));
        int next = -1;
        for (int i = from; i < static_cast<int>(flags.size()) && next < 0; ++i)
            if (flags[static_cast<size_t>(i)])
                next = i;
        ASSERT_EQ(r.NextAtOrAfter(from), next) << "step " << step;
    }
}

// ---- the two editors ----

class LazyColouringTest : public ::testing::Test {
protected:
    std::mt19937 rng;
    unsigned seed = 20261221;
    std::unique_ptr<QWidget> window;
    TqxSyntaxMemo* built = nullptr;
    TqxSyntaxMemo* plain = nullptr;
    TqxSyntaxMemo* seldom = nullptr; // as built, compared in full only now and then
    int pendingSteps = 0;            // steps that began with an unfinished colouring in seldom

    int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(rng); }

    TqxSyntaxMemo* Make(int X) {
        auto* m = new TqxSyntaxMemo(window.get());
        m->setGeometry(X, 0, 300, 200);
        QFont f(QStringLiteral("Courier New"));
        f.setPixelSize(13);
        f.setStyleStrategy(QFont::NoAntialias);
        m->SetFont(f);
        m->SetHiddenCaret(true); // only one of the two can have the focus
        TStyleList& s = *m->StyleList();
        m->AddWordList(s.AddStyle(clBlack, clWhite, fsBold), ProgramKeywords());
        m->AddWordList(s.AddStyle(clFuchsia, clWhite, fsBold), ProgramSides());
        m->AddWordList(s.AddStyle(clBlue, clWhite, fsBold), ProgramMoves());
        const int bracket = s.AddStyle(clGreen, clWhite, 0);
        m->BracketList().AddObject(QStringLiteral("''"), bracket);
        m->BracketList().AddObject(QStringLiteral("()"), bracket);
        m->SetMultiCommentLeft(QStringLiteral("{"));
        m->SetMultiCommentRight(QStringLiteral("}"));
        m->SetLineComment(QStringLiteral("//"));
        return m;
    }

    void SetUp() override {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        if (qEnvironmentVariableIsSet("ROBOT_SYNTAX_SEED"))
            seed = static_cast<unsigned>(qEnvironmentVariableIntValue("ROBOT_SYNTAX_SEED"));
        rng.seed(seed);
        window = std::make_unique<QWidget>();
        window->resize(930, 220);
        built = Make(0);
        plain = Make(310);
        seldom = Make(620);
        // An outside handler: the base walk calls it for every stale line, in order.
        plain->OnGetLineAttrs = [this](QObject* Sender, int LineNo, QByteArray& Attrs) {
            plain->ComputeLineAttrs(Sender, LineNo, Attrs);
        };
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { window.reset(); }

    template <class F> void Both(F&& Do) {
        Do(built);
        Do(plain);
        Do(seldom);
    }

    void Step() {
        static const QString typed = QString::fromUtf8("ab z(){}'/;1 ПОКА свободно");
        static const QString clips[] = {"{", "}", "'", "(", "a\n{b", "x}\ny", "//c\n", "(\n\n)"};
        static const Qt::Key moves[] = {Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Left,
                                        Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown,
                                        Qt::Key_Home,  Qt::Key_End};
        if (seldom->Lines()->Frontier() >= 0)
            ++pendingSteps;
        const int kind = Pick(18);
        switch (kind) {
        case 0:
        case 1:
        case 2: {
            const QString c(typed[Pick(static_cast<int>(typed.size()))]);
            Both([&](TqxSyntaxMemo* m) {
                QTest::sendKeyEvent(QTest::Click, m, Qt::Key_unknown, c, Qt::NoModifier);
            });
            break;
        }
        case 3:
        case 4:
            Both([](TqxSyntaxMemo* m) { QTest::keyClick(m, Qt::Key_Return); });
            break;
        case 5:
            Both([](TqxSyntaxMemo* m) { QTest::keyClick(m, Qt::Key_Backspace); });
            break;
        case 6:
            Both([](TqxSyntaxMemo* m) { QTest::keyClick(m, Qt::Key_Y, Qt::ControlModifier); });
            break;
        case 7:
            QGuiApplication::clipboard()->setText(clips[Pick(std::size(clips))]);
            Both([](TqxSyntaxMemo* m) { QTest::keyClick(m, Qt::Key_V, Qt::ControlModifier); });
            break;
        case 8:
        case 9: {
            const Qt::Key k = moves[Pick(std::size(moves))];
            const auto mod = Pick(4) == 0 ? Qt::ControlModifier : Qt::NoModifier;
            Both([&](TqxSyntaxMemo* m) { QTest::keyClick(m, k, mod); });
            break;
        }
        case 10: {
            const int d = Pick(2) ? 120 : -120;
            Both([&](TqxSyntaxMemo* m) { m->MouseWheel(d); });
            break;
        }
        case 11: {
            // A word-list change recolours nothing by itself; lines take it as they go stale.
            const QString w = Pick(2) ? QStringLiteral("ab") : QStringLiteral("z");
            if (Pick(2))
                Both([&](TqxSyntaxMemo* m) { m->AddWordList(5, {w}); });
            else
                Both([&](TqxSyntaxMemo* m) {
                    if (m->WordList().Count() > 0)
                        m->WordList().Delete(m->WordList().Count() - 1);
                });
            break;
        }
        case 12: {
            if (Pick(3) == 0) {
                const bool cs = !built->CaseSensitive();
                Both([&](TqxSyntaxMemo* m) { m->SetCaseSensitive(cs); });
            } else {
                const QString left = Pick(2) ? QStringLiteral("{") : QStringLiteral("(*");
                Both([&](TqxSyntaxMemo* m) { m->SetMultiCommentLeft(left); });
            }
            break;
        }
        case 13: {
            // Values written from outside, as a form or the main window may.
            const int line = Pick(built->Lines()->Count());
            const int what = Pick(3), value = Pick(2);
            Both([&](TqxSyntaxMemo* m) {
                if (what == 0)
                    m->SetLineInComment(line, value != 0);
                else if (what == 1)
                    m->SetLineOpenPair(line, value - 1);
                else
                    m->SetLineAttrs(line, QByteArray(m->Lines()->Get(line).size(), '\1'));
            });
            break;
        }
        case 14:
        case 15: {
            // An opener or a closer near the top: its effect runs past the screen.
            static const QString marks[] = {"{", "}", "(", ")", "'", "{\n", "x}"};
            const QString mark = marks[Pick(std::size(marks))];
            const int down = Pick(3);
            QGuiApplication::clipboard()->setText(mark);
            Both([&](TqxSyntaxMemo* m) {
                QTest::keyClick(m, Qt::Key_Home, Qt::ControlModifier);
                for (int i = 0; i < down; ++i)
                    QTest::keyClick(m, Qt::Key_Down);
                QTest::keyClick(m, Qt::Key_V, Qt::ControlModifier);
            });
            break;
        }
        case 16: {
            // Settings changed through the list references.
            const int kind = Pick(3);
            Both([&](TqxSyntaxMemo* m) {
                if (kind == 0)
                    m->BracketList().AddObject(QStringLiteral("[]"), 4);
                else if (kind == 1 && m->BracketList().Count() > 2)
                    m->BracketList().Delete(m->BracketList().Count() - 1);
                else
                    m->SpecialList().Add(QStringLiteral(":="));
            });
            break;
        }
        default:
            Both([](TqxSyntaxMemo* m) { QTest::keyClick(m, Qt::Key_Z, Qt::ControlModifier); });
            break;
        }
    }

    // A few lines of seldom, read one at a time, often past the screen.
    void Probe(int Step) {
        const int count = plain->Lines()->Count();
        for (int k = Pick(3); k > 0; --k) {
            const int line = Pick(count);
            ASSERT_EQ(seldom->GetAttrsValid(line), plain->GetAttrsValid(line))
                << "seed " << seed << " step " << Step << " probe " << line;
            ASSERT_EQ(Digits(seldom->GetLineAttrs(line)), Digits(plain->GetLineAttrs(line)))
                << "seed " << seed << " step " << Step << " probe " << line;
        }
    }

    void Compare(int Step, const char* When) { Compare(built, Step, When); }
    void Compare(TqxSyntaxMemo* built, int Step, const char* When) {
        const auto where = [&] {
            return ::testing::Message() << "seed " << seed << " step " << Step << " " << When;
        };
        const TqxMemoStrings& a = *built->Lines();
        const TqxMemoStrings& b = *plain->Lines();
        ASSERT_EQ(a.ToStringList(), b.ToStringList()) << where();
        ASSERT_EQ(built->TopLine(), plain->TopLine()) << where();
        for (int i = 0; i < a.Count(); ++i) {
            ASSERT_EQ(built->GetAttrsValid(i), plain->GetAttrsValid(i)) << where() << " line " << i;
            ASSERT_EQ(Digits(built->GetLineAttrs(i)), Digits(plain->GetLineAttrs(i)))
                << where() << " line " << i;
            ASSERT_EQ(built->GetLineInComment(i), plain->GetLineInComment(i))
                << where() << " line " << i;
            ASSERT_EQ(built->GetLineOpenPair(i), plain->GetLineOpenPair(i))
                << where() << " line " << i;
        }
    }
};

TEST_F(LazyColouringTest, SeededEditsColourLikeTheWalkOverEveryStaleLine) {
    QStringList text;
    for (int i = 0; i < 90; ++i)
        text << (i % 7 == 3   ? QStringLiteral("  { comment")
                 : i % 7 == 5 ? QStringLiteral("end }")
                 : i % 5 == 2 ? QStringLiteral("s := 'abc")
                              : QStringLiteral("ПОКА слева свободно"));
    Both([&](TqxSyntaxMemo* m) { m->SetLinesText(text); });
    for (int step = 0; step < 600; ++step) {
        Step();
        Compare(step, "before the paint");
        if (HasFatalFailure())
            return;
        Both([](TqxSyntaxMemo* m) { m->repaint(); });
        QCoreApplication::processEvents(); // the repaint the first paint asked for
        Compare(step, "after the paint");
        if (HasFatalFailure())
            return;
        const QImage ia = built->grab().toImage(), ib = plain->grab().toImage();
        ASSERT_EQ(ia, ib) << "seed " << seed << " step " << step << ": the pictures differ";
        ASSERT_EQ(seldom->grab().toImage(), ib)
            << "seed " << seed << " step " << step << ": the pictures of seldom differ";
        if (Pick(8) == 0)
            Compare(seldom, step, "seldom after the paint");
        else
            Probe(step);
        if (HasFatalFailure())
            return;
    }
    // The unfinished colouring did live on through edits (else this compared nothing new).
    EXPECT_GT(pendingSteps, 20) << "seed " << seed;
}

} // namespace
