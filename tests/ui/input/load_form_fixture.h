// Test fixture of the tabbed load forms: the grid-form fixture with a host
// that stands in for the main window's load-case view (it keeps the captions
// of the drawing windows it opened and finds a case's window by its caption
// up to the first "　", as the main window does), and helpers for the tabs.
#pragma once

#include <QTabBar>

#include <string>
#include <vector>

#include "input_form_fixture.h"
#include "platform/strconv.h"
#include "ui/input/AskingTabBar.h"
#include "ui/input/InpTabbedGridTemplate.h"

namespace input_test {

struct LoadCaseHost : korvel::ui::InputFormHost {
    FakeHost& base;
    std::vector<std::string> windows;  // captions of the open drawing windows
    std::vector<std::string> events;   // "open <caption>" or "redraw <caption>"
    std::vector<int> drawFlagsSeen;
    std::vector<int> nodalLoadsSeen;
    std::vector<int> elementLoadsSeen;

    explicit LoadCaseHost(FakeHost& host) : base(host) {}
    QWidget& MainWindow() override { return base.MainWindow(); }
    void SetEditMenuVisible(bool visible) override { base.SetEditMenuVisible(visible); }
    void PopupEditMenu(const QPoint& at) override { base.PopupEditMenu(at); }

    static std::string Caption(int loadCase)
    {
        return "架構図 荷重ケース＝" +
               korvel::StrConvText(std::to_string(loadCase), korvel::kStrConvWide);
    }
    void ViewModelLoadCase(int loadCase) override
    {
        namespace core = korvel::core;
        nodalLoadsSeen.push_back(core::OpenModelView.NodalLoadCount);
        elementLoadsSeen.push_back(core::OpenModelView.ElementLoadCount);
        const std::string caption = Caption(loadCase);
        for (const std::string& window : windows) {
            if (window.substr(0, window.find("　")) == caption) {
                core::DrawFlags = 8;
                drawFlagsSeen.push_back(core::DrawFlags);
                events.push_back("redraw " + window);
                return;
            }
        }
        windows.push_back(caption);
        core::DrawFlags = -1;
        drawFlagsSeen.push_back(core::DrawFlags);
        events.push_back("open " + caption);
    }
};

class LoadFormTest : public InputFormTest {
protected:
    LoadCaseHost loadHost{host};

    void SetUp() override
    {
        InputFormTest::SetUp();
        korvel::ui::RegisterInputFormHost(&loadHost);
        namespace core = korvel::core;
        core::CurrentModel.LoadCaseCount = 3;
        core::CurrentModel.InputUnits = 1;
        core::OpenModelView.NodalLoads.assign(1, core::NodalLoadRec{});
        core::OpenModelView.NodalLoadCount = 0;
        core::OpenModelView.ElementLoads.assign(1, core::MemberLoadRec{});
        core::OpenModelView.ElementLoadCount = 0;
    }

    static std::vector<std::string> TabCaptions(const InpTabbedGridTemplate* form)
    {
        std::vector<std::string> captions;
        for (int i = 0; i < form->TabStrip1->count(); ++i) captions.push_back(form->TabStrip1->tabText(i).toStdString());
        return captions;
    }

    // Clicks tab n (1-based) with the mouse.
    static void ClickTab(InpTabbedGridTemplate* form, int n)
    {
        AskingTabBar* bar = form->TabStrip1;
        const QRect rect = bar->tabRect(n - 1);
        ASSERT_TRUE(bar->rect().contains(rect.center())) << "tab " << n << " is out of view";
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Types a row from column 1 on, as a user does, Enter after each cell.
    static void TypeRow(InpGridTemplate* form, int row, const std::vector<QString>& cells)
    {
        GoTo(form, row, 1);
        for (const QString& text : cells) {
            if (text.isEmpty()) {
                QTest::keyClick(&Grid(form), Qt::Key_Right);
                continue;
            }
            Type(text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    }

    std::vector<QString> Row(InpGridTemplate* form, int row) const
    {
        std::vector<QString> cells;
        for (int c = 1; c < Grid(form).Cols(); ++c) cells.push_back(Grid(form).TextMatrix(row, c));
        return cells;
    }
};

}  // namespace input_test
