// A tab bar that asks before the selected tab changes, for the mouse, the
// keys and the wheel alike: BeforeClick may refuse the switch, and Click
// follows only a switch that happened (the tab strip events of the tabbed
// grid forms).
#pragma once

#include <QTabBar>

#include <functional>

class AskingTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit AskingTabBar(QWidget* parent = nullptr);

    // Asked before a switch away from the selected tab: false keeps it.
    std::function<bool()> BeforeClick;
    // Told after the selected tab changed.
    std::function<void()> Click;

    // Selects tab `index` as a user's click does: BeforeClick first, then the
    // switch and Click. False when nothing changed.
    bool RequestIndex(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* event) override;
#endif

private:
    void CurrentChanged(int index);

    bool m_switching = false;
    int m_shown = -1;  // the index Click last announced (or the first one)
};
