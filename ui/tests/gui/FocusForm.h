#pragma once

#include "testkit/Patience.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// A dialog with a plain edit before and after the control under test, shown and active,
// so that a key sent to the control shows where the focus goes.
struct FocusForm {
    QDialog dialog;
    QLineEdit* before = new QLineEdit(&dialog);
    QWidget* control = nullptr;
    QLineEdit* after = new QLineEdit(&dialog);
    QPushButton* defaultButton = nullptr;
    int defaultClicks = 0;

    enum Where { Previous, Same, Next };

    // `control` must have `dialog` as its parent; `withDefaultButton` adds a default
    // push button at the end.
    void build(QWidget* c, bool withDefaultButton = false)
    {
        control = c;
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(before);
        layout->addWidget(control);
        layout->addWidget(after);
        QWidget::setTabOrder(before, control);
        QWidget::setTabOrder(control, after);
        if (withDefaultButton) {
            defaultButton = new QPushButton(QStringLiteral("OK"), &dialog);
            defaultButton->setDefault(true);
            layout->addWidget(defaultButton);
            QObject::connect(defaultButton, &QPushButton::clicked, [this] { ++defaultClicks; });
        }
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, testkit::kPatienceMs));
        control->setFocus(Qt::TabFocusReason);
    }

    Where where() const
    {
        QWidget* f = dialog.focusWidget();
        if (f == before)
            return Previous;
        if (f == after)
            return Next;
        return Same;
    }
};

inline const char* whereName(FocusForm::Where w)
{
    return w == FocusForm::Previous ? "previous" : w == FocusForm::Next ? "next" : "same";
}
