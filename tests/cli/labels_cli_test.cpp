// robot-solve --labels exam: cells read and printed as the field picture labels them, and
// every cell an output names, read back by the options, giving the same task.
#include "cell_names.h"
#include "cli_test_util.h"
#include "field_drawing.h"

#include <nlohmann/json.hpp>

namespace robot::test {
namespace {

using cli::AddressesAsLabels;
using cli::LabelsAsAddresses;

TEST(CellNames, EveryCellTurnsAndNothingElse) {
    const struct {
        const char* addresses;
        int h;
        const char* labels;
    } cases[] = {
        {"a1", 6, "A6"},
        {"a1b1, c3d3 e5e4", 6, "A6B6, C4D4 E2E3"},
        {"e4e5d5c5", 9, "E6E5D5C5"},
        {"i9", 9, "I1"},
        {"a1a2", 2, "A2A1"},
        {"влево → d1 (стена)", 6, "влево → D6 (стена)"},
        // Not cells: a row beyond the field, a letter past i, a letter inside a word.
        {"a7 j1 ab1 6x6", 6, "a7 j1 ab1 6x6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressesAsLabels(c.addresses, c.h), c.labels) << c.addresses;
        EXPECT_EQ(LabelsAsAddresses(c.labels, c.h), c.addresses) << c.labels;
    }
    EXPECT_EQ(LabelsAsAddresses("E6, e6e5", 6), "e1, e1e2") << "either case";
}

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A task in labels, and the same one in addresses: 5 columns, 4 rows.
const std::vector<std::string> InLabels = {
    "--labels", "exam", "--size", "5x4", "--walls", "A1B1, C2C3, D4E4", "--target", "D2"};
const std::vector<std::string> InAddresses = {"--size",           "5x4",      "--walls",
                                              "a4b4, c3c2, d1e1", "--target", "d3"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(RobotSolveLabels, SolveWhatIfAndTraceNameThePicturesCells) {
    // The default is robot-solve's own numbering, as before.
    EXPECT_EQ(RunSolve({"--labels", "address"}).Out, RunSolve({}).Out);
    EXPECT_EQ(RunSolve({"--labels", "address", "--trace", "e1"}).Out,
              RunSolve({"--trace", "e1"}).Out);

    // Each output in labels is the output in addresses with the cells turned.
    for (const std::vector<std::string>& mode : {std::vector<std::string>{},
                                                 {"--json"},
                                                 {"--explain"},
                                                 {"--what-if"},
                                                 {"--what-if", "--json"}}) {
        const TRun labels = RunSolve(With(InLabels, mode));
        const TRun addresses = RunSolve(With(InAddresses, mode));
        ASSERT_EQ(labels.Code, 0) << labels.Err;
        if (mode == std::vector<std::string>{"--explain"})
            continue; // the sentences are the window's, compared below
        EXPECT_EQ(labels.Out, AddressesAsLabels(addresses.Out, 4)) << mode.size();
    }

    // The window's sentence for one start cell, its trace cell for cell.
    const TRun trace = RunSolve({"--labels", "exam", "--trace", "E6"});
    const TRun plain = RunSolve({"--trace", "e1"});
    ASSERT_EQ(trace.Code, 0) << trace.Err;
    const auto t = Lines(trace.Out), p = Lines(plain.Out);
    ASSERT_EQ(t.size(), p.size());
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        EXPECT_EQ(t[i], AddressesAsLabels(p[i], 6));
    EXPECT_EQ(t.back(), "E6: приходит в отмеченную клетку за 9 ходов");
}

TEST(RobotSolveLabels, EveryCellPrintedReadsBackAsTheSameTask) {
    const auto explain =
        nlohmann::json::parse(RunSolve(With(InLabels, {"--explain", "--json"})).Out);
    ASSERT_EQ(explain["cells"].size(), 20u);
    for (const auto& cell : explain["cells"]) {
        const std::string start = cell["start"].get<std::string>();
        EXPECT_EQ(start, cell["label"]) << "the start is named as labelled";
        // The start read back by --trace walks to the same outcome.
        const TRun trace = RunSolve(With(InLabels, {"--trace", start, "--json"}));
        ASSERT_EQ(trace.Code, 0) << trace.Err;
        EXPECT_EQ(nlohmann::json::parse(trace.Out)["outcome"], cell) << start;
        if (cell["outcome"] == "qualifies") {
            EXPECT_EQ(cell["end"], "D2") << start;
        }
    }
    // A wall of --what-if read back by --walls gives the count it promised.
    const auto whatIf =
        nlohmann::json::parse(RunSolve(With(InLabels, {"--what-if", "--json"})).Out);
    for (const auto& s : whatIf["segments"]) {
        if (s["present"])
            continue;
        std::vector<std::string> args = InLabels;
        args[5] += ", " + s["wall"].get<std::string>();
        const auto r = nlohmann::json::parse(RunSolve(With(args, {"--json"})).Out);
        EXPECT_EQ(r["count"], s["count"]) << s["wall"];
    }
}

TEST(RobotSolveLabels, ALabelOutsideTheFieldIsNamedAsTyped) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--walls", "A1B7"}, "--walls: стенка 'A1B7': клетка 'B7' лежит вне поля 6x6"},
        {{"--target", "G1"}, "--target: клетка 'G1' лежит вне поля 6x6"},
        {{"--trace", "A9"}, "--trace: клетка 'A9' лежит вне поля 6x6"},
    };
    for (const auto& c : cases) {
        const TRun r = RunSolve(With({"--labels", "exam"}, c.args));
        EXPECT_EQ(r.Code, 64);
        EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    }
    const TRun r = RunSolve({"--labels", "Exam"});
    EXPECT_EQ(r.Code, 64);
    EXPECT_NE(r.Err.find("--labels: 'Exam' — укажите exam"), std::string::npos) << r.Err;
}

class RobotSolveLabelsPicture : public TScratchDir {};

TEST_F(RobotSolveLabelsPicture, TheReadingsOptionsSolveTheSameTask) {
    fieldimage::testing::TFieldStyle s;
    s.W = 5;
    s.H = 4;
    s.Walls = {"a4b4", "c3c2", "d1e1"};
    s.Target = fieldimage::testing::TTargetMark::tmGrey;
    s.TargetCell = "d3";
    const std::string file = WriteFile("f.png", fieldimage::testing::DrawField(s));
    const TRun read = RunSolve({"--labels", "exam", "--field-image", file});
    ASSERT_EQ(read.Code, 0) << read.Err;
    EXPECT_EQ(read.Out, "--size 5x4\n--walls \"A1B1, C2C3, D4E4\"\n--target D2\n");
    EXPECT_EQ(RunSolve(InLabels).Out,
              RunSolve({"--field-image", file, "--labels", "exam", "--program", "-"},
                       ToUtf8(JoinLines(DefaultProgram2013())))
                  .Out);
}

} // namespace
} // namespace robot::test
