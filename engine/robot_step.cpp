/*
 * Runs a program from one start cell one step at a time and puts each step into words. TStepper
 * passes its calls to TImpl, which holds the run state; Next lets the interpreter carry out one
 * step on that state, then fills the caller's record from the result. The run's end, whether
 * normal, a wall, a loop or an error, sets Outcome and Finished together, after which Next only
 * returns false. TraceCell collects a whole run this way, while StepCommand and DescribeStep need
 * nothing but a finished step record.
 */
#include "robot_step.h"

#include "robot_directions.h"
#include "robot_labels.h"
#include "robot_run.h"

namespace robot {

struct TStepper::TImpl {
    TImpl(const TRobotEngine& E, char16_t Col, int Row)
        : Memo(E.ProgMemo), Field(E.Field), Is2013(E.Is2013), StartCol(Col), StartRow(Row) {
        if (Is2013 && E.Compiler.EntryLines.size() == Memo.size())
            Lines = E.Compiler.EntryLines;
        S.Col = Col;
        S.Row = Row;
        if (Is2013) {
            Loops.NewRun();
            // Such a program ends the run here, so a stepper can be Finished with its outcome set
            // before the first call of Next.
            if (run::NotRun2013(Memo))
                Finish(run::TRunEnd::reNotRun);
        }
    }

    void Finish(run::TRunEnd End) {
        Outcome =
            run::OutcomeOf(Program, Field, Is2013, StartCol, StartRow, End, S, Loops.FirstVisit);
        // The path is put in after the outcome as a whole has been assigned, since that assignment
        // would overwrite it.
        Outcome.Path = Path;
        Finished = true;
    }

    bool Next(TRobotStep& Step);
    void Describe2013(std::size_t At, run::TStepDone Done, TRobotStep& Step);
    void Describe2011(std::size_t At, run::TStepDone Done, TRobotStep& Step) const;

    // Own copies: the program and the field the run goes on, whatever the engine does.
    const TStrings Memo;
    std::vector<int> Lines; // 0-based, per entry of Memo; empty when unknown
    const TField Field;
    const bool Is2013;
    const char16_t StartCol;
    const int StartRow;
    // Members are initialised in the order they are declared: Program, Sides and Loops are built
    // from Memo and Field and must stay below them.
    run::TProgram Program{Memo};
    run::TFreeSides Sides{Field};
    run::TLoopWatch Loops{Memo.size()};
    run::TRunState S;
    Text Path;
    bool Finished = false;
    TCellOutcome Outcome;
};

bool TStepper::TImpl::Next(TRobotStep& Step) {
    if (Finished)
        return false;
    // Taken before the step, because the interpreter moves the index on while the record has to
    // name the entry that ran.
    const std::size_t at = S.Index;
    run::TStepDone done;
    try {
        if (Is2013) {
            // Matters only before the first step: later, an index past the last entry has already
            // ended the run at the foot of this method.
            if (at >= Memo.size()) {
                Finish(run::TRunEnd::reEnded);
                return false;
            }
            done = run::Step2013<true>(Program, Sides, S, Path, Loops);
        } else {
            done = run::Step2011<true>(Memo, Sides, S, Path);
        }
    } catch (const EInOutError& e) {
        Outcome = run::ErrorOutcome(StartCol, StartRow, S, e.Message());
        Outcome.Path = Path;
        Finished = true;
        return false;
    }
    // These results end the run without a step to show, so the caller's Step is left as it was.
    if (done == run::TStepDone::sdLooped || done == run::TStepDone::sdStepLimit ||
        done == run::TStepDone::sdEnded) {
        Finish(run::EndOf(done));
        return false;
    }
    // Callers may pass the same record again, as TraceCell does; the reset keeps a letter or
    // condition of the step before from staying in it.
    Step = TRobotStep();
    Step.Entry = static_cast<int>(at);
    Step.Col = S.Col;
    Step.Row = S.Row;
    if (Is2013)
        Describe2013(at, done, Step);
    else
        Describe2011(at, done, Step);
    // The end is told with the step that reaches it, where no further step is needed to see
    // it: a wall, the end of the list, no command left.
    if (done == run::TStepDone::sdBroken)
        Finish(run::TRunEnd::reBroken);
    else if (Is2013 ? S.Index >= Memo.size() : !S.InCommand && run::NoCommandLeft2011(Memo, S))
        Finish(run::TRunEnd::reEnded);
    // The last step is returned with true although Finished may already be set. A caller must
    // therefore loop on the result of Next, not on Finished, or it loses that step.
    return true;
}

void TStepper::TImpl::Describe2013(std::size_t At, run::TStepDone Done, TRobotStep& Step) {
    if (At < Lines.size())
        Step.Line = Lines[At] + 1;
    const run::TStep& entry = Program.Step(At);
    switch (Done) {
    case run::TStepDone::sdTestTrue:
    case run::TStepDone::sdTestFalse:
        Step.Kind = stTest;
        Step.Condition = Text(entry.Condition);
        Step.Result = Done == run::TStepDone::sdTestTrue;
        break;
    case run::TStepDone::sdJump:
        Step.Kind = stJump;
        Step.Target = entry.Target;
        if (entry.Target < 0 || static_cast<std::size_t>(entry.Target) >= Memo.size())
            Step.TargetLine = 0;
        else if (static_cast<std::size_t>(entry.Target) < Lines.size())
            Step.TargetLine = Lines[static_cast<std::size_t>(entry.Target)] + 1;
        break;
    case run::TStepDone::sdNop:
        Step.Kind = stEnd;
        break;
    default: // a move, or the move that broke
        Step.Kind = stMove;
        Step.Letter = entry.Letter;
        Step.Broke = Done == run::TStepDone::sdBroken;
        break;
    }
}

void TStepper::TImpl::Describe2011(std::size_t At, run::TStepDone Done, TRobotStep& Step) const {
    Step.Line = static_cast<int>(At) + 1;
    if (Done == run::TStepDone::sdTestTrue || Done == run::TStepDone::sdTestFalse) {
        Step.Kind = stTest;
        // The side letter, like the direction below, is read from the run state as the step left
        // it, not from the text of the command.
        Step.Condition = Text(1, S.Test);
        Step.Result = Done == run::TStepDone::sdTestTrue;
    } else {
        Step.Kind = stMove;
        Step.Letter = S.Move;
        Step.Broke = Done == run::TStepDone::sdBroken;
    }
}

TStepper::TStepper(const TRobotEngine& Engine, char16_t Col, int Row)
    : F(std::make_unique<TImpl>(Engine, Col, Row)) {}

// Defined here, where TImpl is complete, because the unique_ptr has to delete it.
TStepper::~TStepper() = default;

bool TStepper::Next(TRobotStep& Step) {
    return F->Next(Step);
}

bool TStepper::Finished() const {
    return F->Finished;
}

const TCellOutcome& TStepper::Outcome() const {
    return F->Outcome;
}

namespace {

// The word of a direction or side letter (either case); the letter itself for any other
// character.
Text LetterWord(char16_t Letter, bool Side) {
    // Only Latin capitals are lowered for the lookup; a character that is no direction comes back
    // in its own case.
    const char16_t lower = Letter >= u'A' && Letter <= u'Z' ? Letter + (u'a' - u'A') : Letter;
    const int i = DirectionIndex(lower);
    if (i < 0)
        return Text(1, Letter);
    const TDirection& d = Directions[static_cast<std::size_t>(i)];
    return Text(Side ? d.Side : d.Move);
}

// "слева свободно или сверху свободно" for l|u; & is "и".
Text ConditionWords(std::u16string_view Condition) {
    Text s;
    for (char16_t c : Condition) {
        if (c == u'|')
            s += u" или ";
        else if (c == u'&')
            s += u" и ";
        else
            s += LetterWord(c, true) + u" свободно";
    }
    return s;
}

} // namespace

Text StepCommand(const TRobotStep& Step) {
    switch (Step.Kind) {
    case stMove:
        return LetterWord(Step.Letter, false);
    case stTest:
        return ConditionWords(Step.Condition);
    case stJump:
        // The pupil's terms: the line the run goes on at, not the entry's number.
        if (Step.TargetLine > 0)
            return u"переход к строке " + IntToText(Step.TargetLine);
        // Zero and -1 must stay apart: zero means the jump leaves the program, while -1 means the
        // line is unknown, and then the entry's number is shown instead.
        if (Step.TargetLine == 0)
            return u"переход к концу программы";
        return u"переход к " + IntToText(Step.Target);
    case stEnd:
        return u"конец";
    }
    return Text();
}

Text DescribeStep(const TRobotStep& Step, int LabelsH) {
    if (Step.Kind == stMove) {
        // A move into a wall names the cell the robot stays in, then the wall.
        Text t = StepCommand(Step);
        t.append(u" → ").append(LabelsH > 0 ? CellLabel(Step.Col, Step.Row, LabelsH)
                                            : CellAddress(Step.Col, Step.Row));
        if (Step.Broke)
            t.append(u" (стена)");
        return t;
    }
    if (Step.Kind == stTest)
        return StepCommand(Step) + (Step.Result ? u"? да" : u"? нет");
    return StepCommand(Step);
}

TCellTrace TraceCell(const TRobotEngine& Engine, char16_t Col, int Row) {
    TCellTrace t;
    TStepper stepper(Engine, Col, Row);
    TRobotStep step;
    // The outcome may be read only after this loop has run out. A program that is not run at all
    // gives an empty list of steps and still an outcome.
    while (stepper.Next(step))
        t.Steps.push_back(step);
    t.Outcome = stepper.Outcome();
    return t;
}

} // namespace robot
