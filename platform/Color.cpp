/*
 * Builds a QColor from the three low bytes, or from the application's current palette for a system
 * colour; system numbers without a case of their own take the button colour.
 */
#include "Color.h"

#include <QGuiApplication>
#include <QPalette>

QColor TColorToQColor(TColor c) {
    const auto v = static_cast<std::uint32_t>(c);
    if (IsSystemColor(c)) {
        const QPalette pal = QGuiApplication::palette();
        switch (v & 0xFF) {
        case 5:
            return pal.color(QPalette::Base);
        case 8:
            return pal.color(QPalette::Text);
        case 15:
        default:
            return pal.color(QPalette::Button);
        }
    }
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}
