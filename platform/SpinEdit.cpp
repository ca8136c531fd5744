#include "SpinEdit.h"

#include <QLineEdit>

TRxSpinEdit::TRxSpinEdit(QWidget* Parent) : QSpinBox(Parent) {
    setRange(0, 100);
    setSingleStep(1);
    setKeyboardTracking(true);
    FLastText = Text();
    // The line edit reports typing; the spin box reports the texts it writes itself while the
    // line edit's own signals are blocked.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { CheckTextChanged(); });
    connect(this, &QSpinBox::textChanged, this, [this] { CheckTextChanged(); });
    connect(this, &QSpinBox::valueChanged, this, [this] { CheckTextChanged(); });
}

TRxSpinEdit::~TRxSpinEdit() {
    // Qt may still change the text or the focus while it takes the control apart.
    OnChange = nullptr;
    QObject::disconnect(lineEdit(), nullptr, this, nullptr);
    QObject::disconnect(this, nullptr, this, nullptr);
}

int TRxSpinEdit::ValueOfText(const QString& Text) const {
    bool ok = false;
    const QString t = Text.trimmed();
    const long long v = t.toLongLong(&ok);
    if (!ok || t.isEmpty())
        return minimum();
    if (v < minimum())
        return minimum();
    if (v > maximum())
        return maximum();
    return static_cast<int>(v);
}

int TRxSpinEdit::Value() const {
    return ValueOfText(Text());
}

void TRxSpinEdit::SetValue(int V) {
    setValue(V);
    CheckTextChanged();
}

QString TRxSpinEdit::Text() const {
    return lineEdit()->text();
}

void TRxSpinEdit::SetText(const QString& Text) {
    lineEdit()->setText(Text);
}

QValidator::State TRxSpinEdit::validate(QString& /*Input*/, int& /*Pos*/) const {
    // Any text may be typed; Value says how it reads.
    return QValidator::Acceptable;
}

int TRxSpinEdit::valueFromText(const QString& Text) const {
    return ValueOfText(Text);
}

void TRxSpinEdit::fixup(QString& Input) const {
    Input = textFromValue(ValueOfText(Input));
}

void TRxSpinEdit::focusOutEvent(QFocusEvent* Event) {
    QSpinBox::focusOutEvent(Event);
    // Bring the text into range even when the value it reads as did not change.
    const QString canonical = textFromValue(Value());
    if (Text() != canonical) {
        lineEdit()->setText(canonical);
        setValue(Value());
    }
    CheckTextChanged();
}

void TRxSpinEdit::keyPressEvent(QKeyEvent* Event) {
    QSpinBox::keyPressEvent(Event);
    CheckTextChanged();
}

void TRxSpinEdit::stepBy(int Steps) {
    QSpinBox::stepBy(Steps);
    CheckTextChanged();
}

void TRxSpinEdit::CheckTextChanged() {
    const QString text = Text();
    if (text == FLastText)
        return;
    FLastText = text;
    if (OnChange)
        OnChange();
}
