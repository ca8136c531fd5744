#pragma once
// Assistive technology listening, for widget tests: Qt hands accessibility events on only while
// its platform says a screen reader is on, which no test platform does by itself. Qt's own
// tests switch it on the same way. Tests using it link Qt6::GuiPrivate.
#include <QAccessible>
#include <QGuiApplication>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// False when the platform has no accessibility at all.
inline bool TurnAccessibilityOn(bool On = true) {
    QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!a)
        return false;
    a->setActive(On);
    return true;
}

// Accessibility on, and every event handed to Handler, for the lifetime of the object.
class TAccessibilityOn {
public:
    explicit TAccessibilityOn(QAccessible::UpdateHandler Handler) {
        FPrevious = QAccessible::installUpdateHandler(Handler);
        FOn = TurnAccessibilityOn(true);
    }
    ~TAccessibilityOn() {
        TurnAccessibilityOn(false);
        QAccessible::installUpdateHandler(FPrevious);
    }
    TAccessibilityOn(const TAccessibilityOn&) = delete;
    TAccessibilityOn& operator=(const TAccessibilityOn&) = delete;
    bool On() const { return FOn; }

private:
    QAccessible::UpdateHandler FPrevious = nullptr;
    bool FOn = false;
};
