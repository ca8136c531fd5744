#pragma once
// A spin edit for whole numbers: up and down buttons (and the arrow keys and the wheel) step
// the value by Increment within MinValue..MaxValue; the user may also type. The change event
// is raised on every change of the text, typed or not.
//
// While the user types, Value reads the text as it stands: a text that is not a whole number
// reads as MinValue, and a number outside the range reads as the nearest bound. The text
// itself is put back into range only when the control loses the focus (or on Return), which
// changes the text once more.
#include <QSpinBox>
#include <functional>

class TRxSpinEdit : public QSpinBox {
public:
    explicit TRxSpinEdit(QWidget* Parent = nullptr);
    ~TRxSpinEdit() override;

    int MinValue() const { return minimum(); }
    int MaxValue() const { return maximum(); }
    void SetMinValue(int V) { setMinimum(V); }
    void SetMaxValue(int V) { setMaximum(V); }
    int Increment() const { return singleStep(); }
    void SetIncrement(int V) { setSingleStep(V); }

    int Value() const;
    void SetValue(int V);
    QString Text() const;
    // Replaces the text as typing would (the value is not put into range yet).
    void SetText(const QString& Text);

    // The value a text reads as (see above).
    int ValueOfText(const QString& Text) const;

    std::function<void()> OnChange;

protected:
    QValidator::State validate(QString& Input, int& Pos) const override;
    int valueFromText(const QString& Text) const override;
    void fixup(QString& Input) const override;
    void focusOutEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

public:
    void stepBy(int Steps) override;

private:
    void CheckTextChanged();
    QString FLastText;
};
