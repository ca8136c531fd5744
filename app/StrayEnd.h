#pragma once
// Text after the top-level КОНЕЦ of the program is not run: the compiler stops reading there,
// and the compiled program stays exactly as it is. The window says so: while the page
// "ЕГЭ-2013" is shown, the bottom panel reads "Строки после лишнего КОНЕЦ в строке K не
// выполняются", and the lines of that text are grey in the editor. The program is looked at
// again after every change of its text (once per burst of changes) and on a page change.
#include <QObject>
#include <QString>

class TMainForm;

class TStrayEnd : public QObject {
public:
    explicit TStrayEnd(TMainForm& Form);

    // Looks at the editor's program now: the notice and the grey lines.
    void Check();
    // The notice for the program as last looked at, "" when all of its text is run.
    const QString& Notice() const { return FNotice; }
    // The editor's style of a line that is not run.
    int GreyStyle() const { return FGreyStyle; }

private:
    void CheckSoon();

    TMainForm& FForm;
    int FGreyStyle = 0;
    QString FNotice;
    bool FPending = false;
};
