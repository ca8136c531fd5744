#include "SpinEdit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

TRxSpinEdit::TRxSpinEdit(QWidget* Parent) : QSpinBox(Parent) {
    setRange(0, 100);
    setSingleStep(1);
    setKeyboardTracking(true);
    // Clicks and Tab give the focus, the wheel does not: a wheel turned over the control on
    // its way elsewhere must not change the value.
    setFocusPolicy(Qt::StrongFocus);
    FLastValue = value();
    connect(this, &QSpinBox::valueChanged, this, [this] { CheckValueChanged(); });
}

TRxSpinEdit::~TRxSpinEdit() {
    // Qt may still change the text or the focus while it takes the control apart.
    OnChange = nullptr;
    QObject::disconnect(this, nullptr, this, nullptr);
}

bool TRxSpinEdit::WholeNumber(const QString& Text, long long& Number) {
    // An optional sign and at least one digit, blanks around allowed.
    static const QRegularExpression whole(QStringLiteral("^\\s*([+-]?)(\\d+)\\s*$"));
    const QRegularExpressionMatch m = whole.match(Text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    Number = m.captured(2).toLongLong(&ok);
    if (!ok || Number > INT_MAX)
        Number = static_cast<long long>(INT_MAX) + 1; // far beyond any range the control has
    if (m.captured(1) == QLatin1String("-"))
        Number = -Number;
    return true;
}

int TRxSpinEdit::Value() const {
    return value();
}

void TRxSpinEdit::SetValue(int V) {
    setValue(V);
    CheckValueChanged();
}

QString TRxSpinEdit::Text() const {
    return lineEdit()->text();
}

void TRxSpinEdit::SetText(const QString& Text) {
    lineEdit()->setText(Text);
}

QValidator::State TRxSpinEdit::validate(QString& Input, int& /*Pos*/) const {
    // Anything may be typed; only a whole number within the range stands for a value.
    long long n = 0;
    if (WholeNumber(Input, n) && n >= minimum() && n <= maximum())
        return QValidator::Acceptable;
    return QValidator::Intermediate;
}

int TRxSpinEdit::valueFromText(const QString& Text) const {
    long long n = 0;
    if (!WholeNumber(Text, n))
        return value();
    return static_cast<int>(std::clamp<long long>(n, minimum(), maximum()));
}

void TRxSpinEdit::fixup(QString& Input) const {
    // Called when the text is to become a value (focus loss, Return, a step): a number is
    // brought into range; any other text stays, and the spin box then shows its value again.
    long long n = 0;
    if (WholeNumber(Input, n))
        Input = textFromValue(static_cast<int>(std::clamp<long long>(n, minimum(), maximum())));
}

void TRxSpinEdit::wheelEvent(QWheelEvent* Event) {
    if (!hasFocus()) {
        FWheelRemainder = 0;
        Event->ignore();
        return;
    }
    // One notch (120 eighths of a degree) is one step, whatever the modifiers.
    FWheelRemainder += Event->angleDelta().y();
    const int steps = FWheelRemainder / 120;
    FWheelRemainder -= steps * 120;
    if (steps != 0)
        stepBy(steps);
    Event->accept();
}

void TRxSpinEdit::stepBy(int Steps) {
    QSpinBox::stepBy(Steps);
    CheckValueChanged();
}

void TRxSpinEdit::CheckValueChanged() {
    // The spin box also announces a value it merely confirms (Return); only a change counts.
    const int v = value();
    if (v == FLastValue)
        return;
    FLastValue = v;
    if (OnChange)
        OnChange();
}
