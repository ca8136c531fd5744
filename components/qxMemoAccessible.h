#pragma once
// The editor as assistive technology sees it: an editable multi-line text whose characters,
// caret and selection screen readers read and change through Qt's accessibility interfaces.
#include <QAccessibleWidget>

class TqxCustomMemo;

class TqxMemoAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TqxMemoAccessible(TqxCustomMemo* Memo);

    QAccessible::State state() const override;
    QString text(QAccessible::Text T) const override;
    void* interface_cast(QAccessible::InterfaceType T) override;

    // QAccessibleTextInterface
    void selection(int SelectionIndex, int* StartOffset, int* EndOffset) const override;
    int selectionCount() const override;
    void addSelection(int StartOffset, int EndOffset) override;
    void removeSelection(int SelectionIndex) override;
    void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int Position) override;
    QString text(int StartOffset, int EndOffset) const override;
    int characterCount() const override;
    QRect characterRect(int Offset) const override;
    int offsetAtPoint(const QPoint& Point) const override;
    void scrollToSubstring(int StartIndex, int EndIndex) override;
    QString attributes(int Offset, int* StartOffset, int* EndOffset) const override;

    // QAccessibleEditableTextInterface: nothing changes in a read-only editor.
    void deleteText(int StartOffset, int EndOffset) override;
    void insertText(int Offset, const QString& Text) override;
    void replaceText(int StartOffset, int EndOffset, const QString& Text) override;

private:
    TqxCustomMemo* Memo() const;
    // Selects StartOffset..EndOffset with the caret at EndOffset.
    void Select(int StartOffset, int EndOffset);
};

// Makes every editor of the program answer as a TqxMemoAccessible; once per program run.
void InstallMemoAccessible();
