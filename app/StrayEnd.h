#pragma once
// Text after the top-level КОНЕЦ of the program is not run: the compiler stops reading there,
// and the compiled program stays exactly as it is. The window says so: while the task's form
// is the 2013 one, the bottom panel reads "Строки после лишнего КОНЕЦ в строке K не
// выполняются", and the lines of that text are grey in the editor. The program is looked at
// again after every change of its text or of the form (once per burst of changes).
//
// Reads the task and writes only the editor's line styles and the analysis layer's program
// notice.
#include <QObject>
#include <QString>

class TAnalysisLayer;
class TTaskModel;
class TqxSyntaxMemo;

class TStrayEnd : public QObject {
public:
    TStrayEnd(TTaskModel& Task, TqxSyntaxMemo& Editor, TAnalysisLayer& Notices);
    ~TStrayEnd() override;
    TStrayEnd(const TStrayEnd&) = delete;
    TStrayEnd& operator=(const TStrayEnd&) = delete;

    // Looks at the task's program now: the notice and the grey lines.
    void Check();
    // The notice for the program as last looked at, "" when all of its text is run.
    const QString& Notice() const { return FNotice; }
    // The editor's style of a line that is not run.
    int GreyStyle();

private:
    void CheckSoon();

    TTaskModel& FTask;
    TqxSyntaxMemo& FEditor;
    TAnalysisLayer& FNotices;
    int FObserver = 0;
    int FGreyStyle = 0; // 0 until first needed
    QString FNotice;
    bool FPending = false;
};
