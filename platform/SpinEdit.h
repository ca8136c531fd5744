#pragma once
// A spin edit for whole numbers: up and down buttons and the arrow keys step the value by
// Increment within MinValue..MaxValue; the user may also type.
//
// Typing never passes on a text that does not stand for a value: a whole number within the
// range acts at once; any other text (empty, letters, a lone sign, a number outside the range)
// leaves the value as it was until the control loses the focus (or Return is pressed). Then a
// number outside the range is brought to the nearest bound, and any other text gives way to
// the value the control still has. The change event is raised whenever the value changes, and
// only then.
//
// The wheel steps the value only while the control has the keyboard focus (one notch, one
// step); otherwise it goes on to the window under it.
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
    // Replaces the text as typing would.
    void SetText(const QString& Text);

    std::function<void()> OnChange;

    void stepBy(int Steps) override;

protected:
    QValidator::State validate(QString& Input, int& Pos) const override;
    int valueFromText(const QString& Text) const override;
    void fixup(QString& Input) const override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    // Whether a text is a whole number, and which (saturated at the int range).
    static bool WholeNumber(const QString& Text, long long& Number);
    void CheckValueChanged();
    int FLastValue = 0;
    int FWheelRemainder = 0; // eighths of a degree not yet stepped
};
