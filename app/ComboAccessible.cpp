/*
 * Registers a factory with QAccessible that answers for a QComboBox carrying its own accessible
 * name. The interface it hands out takes the name from QAccessibleWidget and adds the value and
 * the actions that open the list.
 */
#include "ComboAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

class TNamedComboAccessible : public QAccessibleWidget {
public:
    explicit TNamedComboAccessible(QComboBox* Box)
        : QAccessibleWidget(Box, QAccessible::ComboBox) {}

    // Only the value is answered here; the name falls through to the base class, which reads the
    // widget's accessible name.
    QString text(QAccessible::Text T) const override {
        const auto* box = static_cast<const QComboBox*>(widget());
        if (T == QAccessible::Value) {
            QString s = box->currentText();
            while (s.endsWith(u' '))
                s.chop(1);
            return s;
        }
        return QAccessibleWidget::text(T);
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& Name) override {
        auto* box = static_cast<QComboBox*>(widget());
        if (Name == showMenuAction() || Name == pressAction())
            box->showPopup();
        else
            QAccessibleWidget::doAction(Name);
    }
};

QAccessibleInterface* ComboFactory(const QString& ClassName, QObject* Object) {
    // Qt asks once per class name up the inheritance chain, so a derived list box also gets here.
    // Null leaves the object to Qt's other factories.
    if (ClassName == QLatin1String("QComboBox"))
        if (auto* box = qobject_cast<QComboBox*>(Object); box && !box->accessibleName().isEmpty())
            return new TNamedComboAccessible(box);
    return nullptr;
}

} // namespace

void InstallNamedComboAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(ComboFactory);
        return true;
    }();
    (void)installed;
}
