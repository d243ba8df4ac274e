/*
 * Acts on a modal box from a zero-delay timer, which must be set before the box starts its
 * blocking event loop. The timer checks the box's type, runs the test's closer and then deals with
 * a box left open.
 */
#include "support/ui/ModalBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace morva::test {

void CloseModal(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else if (window)
        window->close();
}

void WhenModalWidget(const QMetaObject& type, std::function<void(QWidget*)> act, int closeWithinMs)
{
    QTimer::singleShot(0, qApp, [&type, act = std::move(act), closeWithinMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !type.cast(modal)) {
            ADD_FAILURE() << "expected a modal " << type.className() << ", found "
                          << (modal ? modal->metaObject()->className() : "none");
            CloseModal(modal);
            return;
        }
        // The closer may delete the box, so it is watched through a QPointer that turns null.
        const QPointer<QWidget> box = modal;
        act(modal);
        const auto closeIfOpen = [box] {
            if (box && box->isVisible()) {
                ADD_FAILURE() << box->metaObject()->className() << " stayed open";
                CloseModal(box);
            }
        };
        // With the box as context, the timer is dropped if the box is destroyed first.
        if (closeWithinMs <= 0 || !box)
            closeIfOpen();
        else
            QTimer::singleShot(closeWithinMs, box, closeIfOpen);
    });
}

} // namespace morva::test
