// Showing a window of the program in a Qt test as a person meets it: shown,
// raised and active, so that focus and key events behave as on a desktop.
#pragma once

#include <QTest>
#include <QWidget>

namespace kv::test {

// Shows `window`, makes it the active window and waits until it is; false
// when it does not become active.
inline bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace kv::test
