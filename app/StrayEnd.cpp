/*
 * Runs the task's program through the compiler to learn which lines follow a surplus end, then
 * greys those lines in the editor and hands a sentence about them to the notice layer. Task
 * changes only queue a check through CheckSoon, while the constructor calls Check directly so the
 * first state is right at once.
 */
#include "StrayEnd.h"

#include "AnalysisLayer.h"
#include "Application.h"
#include "TaskModel.h"
#include "qxSyntMemo.h"

#include <QTimer>

TStrayEnd::TStrayEnd(TTaskModel& Task, TqxSyntaxMemo& Editor, TAnalysisLayer& Notices)
    : FTask(Task), FEditor(Editor), FNotices(Notices) {
    FObserver = Task.Observe([this](TTaskChanges What) {
        if (What & (tcProgram | tcForm))
            CheckSoon();
    });
    Check();
}

TStrayEnd::~TStrayEnd() {
    FTask.StopObserving(FObserver);
}

int TStrayEnd::GreyStyle() {
    // Added when first needed: the styles of the window's start-up come first.
    if (FGreyStyle == 0)
        FGreyStyle = FEditor.StyleList()->AddStyle(clGray, clWhite, 0);
    return FGreyStyle;
}

void TStrayEnd::CheckSoon() {
    // A check already queued will see the newest text, so a burst of changes costs one compile.
    if (FPending)
        return;
    FPending = true;
    QTimer::singleShot(0, this, [this] { Guarded([this] { Check(); }); });
}

void TStrayEnd::Check() {
    // Cleared before the work, so a change arriving during the check can queue another.
    FPending = false;
    int strayEnd = -1, ignoredFrom = -1;
    try {
        robot::TCompiler compiler;
        robot::TStrings program;
        compiler.CompileProgram(FTask.Program2013(), program);
        strayEnd = compiler.StrayEndLine;
        ignoredFrom = compiler.IgnoredFromLine;
    } catch (const robot::ESyntaxError&) {
        // A program that does not compile is reported by the solve run.
    }
    // Only lines in the default style 0 turn grey and only grey ones are reset, so a line styled
    // for another purpose keeps its look. After a failed compile ignoredFrom is still -1, which
    // clears all the grey.
    for (int line = 0; line < FEditor.Lines()->Count(); ++line) {
        const bool ignored = ignoredFrom >= 0 && line >= ignoredFrom;
        const int style = FEditor.GetLineStyle(line);
        if (ignored && style == 0)
            FEditor.ChangeLineStyle(line, GreyStyle());
        else if (!ignored && FGreyStyle != 0 && style == FGreyStyle)
            FEditor.ChangeLineStyle(line, 0);
    }
    FNotice = strayEnd >= 0 && FTask.Is2013()
                  ? QStringLiteral("Строки после лишнего КОНЕЦ в строке %1 не выполняются")
                        .arg(strayEnd + 1)
                  : QString();
    FNotices.SetProgramNotice(FNotice);
}
