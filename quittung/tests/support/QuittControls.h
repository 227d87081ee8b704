#pragma once

#include "Quitt.h"

#include <QTest>

// The form keeps its controls to itself; tests find them by their names on the form.
// Only its central widget is searched: the dialogs opened from the form are its
// children too and reuse names such as Command1.
template <class T> T* control(Quitt& quitt, const char* name) {
    T* found = quitt.centralWidget()->findChild<T*>(QString::fromLatin1(name));
    QTest::qVerify(found != nullptr, name, "control not found on the form", __FILE__, __LINE__);
    return found;
}
