#include "StrayEnd.h"

#include "AnalysisLayer.h"
#include "Application.h"
#include "Unit1.h"

#include <QTimer>

TStrayEnd::TStrayEnd(TMainForm& Form) : FForm(Form) {
    FGreyStyle = FForm.SyntaxMemo->StyleList()->AddStyle(clGray, clWhite, 0);
    auto previous = FForm.SyntaxMemo->OnChange;
    FForm.SyntaxMemo->OnChange = [this, previous](QObject* Sender) {
        if (previous)
            previous(Sender);
        CheckSoon();
    };
    Check();
}

void TStrayEnd::CheckSoon() {
    if (FPending)
        return;
    FPending = true;
    QTimer::singleShot(0, this, [this] { Guarded([this] { Check(); }); });
}

void TStrayEnd::Check() {
    FPending = false;
    int strayEnd = -1, ignoredFrom = -1;
    try {
        robot::TCompiler compiler;
        robot::TStrings program;
        compiler.CompileProgram(FForm.ProgramLines(), program);
        strayEnd = compiler.StrayEndLine;
        ignoredFrom = compiler.IgnoredFromLine;
    } catch (const robot::ESyntaxError&) {
        // A program that does not compile is reported by the solve run.
    }
    TqxSyntaxMemo& memo = *FForm.SyntaxMemo;
    for (int line = 0; line < memo.Lines()->Count(); ++line) {
        const bool ignored = ignoredFrom >= 0 && line >= ignoredFrom;
        const int style = memo.GetLineStyle(line);
        if (ignored && style == 0)
            memo.ChangeLineStyle(line, FGreyStyle);
        else if (!ignored && style == FGreyStyle)
            memo.ChangeLineStyle(line, 0);
    }
    FNotice = strayEnd >= 0 && FForm.Is2013
                  ? QStringLiteral("Строки после лишнего КОНЕЦ в строке %1 не выполняются")
                        .arg(strayEnd + 1)
                  : QString();
    if (FForm.Analysis)
        FForm.Analysis->SetProgramNotice(FNotice);
}
