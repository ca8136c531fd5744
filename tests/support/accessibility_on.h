#pragma once
// Assistive technology listening, for widget tests: Qt hands accessibility events on only while
// its platform says a screen reader is on, which no test platform does by itself. Qt's own
// tests switch it on the same way. Tests using it link Qt6::GuiPrivate.
#include <QGuiApplication>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// False when the platform has no accessibility at all.
inline bool TurnAccessibilityOn() {
    QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!a)
        return false;
    a->setActive(true);
    return true;
}
