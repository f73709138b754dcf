// A display dialog test: a temporary settings folder, the scripted message
// port, a scripted font and colour chooser, and the display settings at
// their defaults.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/paths.h"
#include "drawing/display_settings.h"
#include "drawing/drawing_state.h"
#include "platform/ui_port.h"
#include "ui/display/display_family.h"
#include "support/file_bytes.h"

namespace korvel::test {

namespace fs = std::filesystem;

// Answers the font and colour dialogs from queues (nothing queued = the
// user cancels) and records what each dialog started with.
class ScriptedChooser : public ui::DisplayChooser {
public:
    ScriptedChooser() { ui::InstallChooser(this); }
    ~ScriptedChooser() override { ui::InstallChooser(nullptr); }

    std::optional<drawing::FontChoice> ChooseFont(QWidget*, const drawing::FontChoice& preset) override
    {
        fontPresets.push_back(preset);
        if (fonts.empty()) return std::nullopt;
        auto answer = fonts.front();
        fonts.pop_front();
        // An empty face stands for "keep what the dialog started with".
        if (answer && answer->face.empty()) return preset;
        return answer;
    }
    std::optional<drawing::Colour> ChooseColour(QWidget*, drawing::Colour start) override
    {
        colourStarts.push_back(start);
        if (colours.empty()) return std::nullopt;
        auto answer = colours.front();
        colours.pop_front();
        return answer;
    }

    std::deque<std::optional<drawing::FontChoice>> fonts;
    std::deque<std::optional<drawing::Colour>> colours;
    std::vector<drawing::FontChoice> fontPresets;
    std::vector<drawing::Colour> colourStarts;
};

using korvel::testsupport::ReadBytes;

class DisplayDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("korvel_display_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        core::SettingsFolder = m_dir.string() + "/";
        drawing::SetModelDisplayDefaults();
        drawing::SetDesignDisplayDefaults();
        drawing::SetResultDisplayDefaults();
        drawing::DisplayInMemory.RangeMin = {-drawing::kSingleMax, -drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMax = {drawing::kSingleMax, drawing::kSingleMax};
        drawing::DisplayInMemory.RangeMode = "1";
        ui::DisplayDialogOk = false;
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        core::SettingsFolder.clear();
    }
    fs::path File(const std::string& name) const { return m_dir / name; }

    // Shows a dialog and makes it the active window.
    static void Open(QWidget& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        QApplication::processEvents();
        (void)QTest::qWaitForWindowActive(&dialog, 1000);
    }
    static void Click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Types into a field as the user does: the focus, the whole text
    // selected and replaced.
    static void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        field->selectAll();
        QTest::keyClicks(field, text);
        QApplication::processEvents();
    }
    static void Leave(QWidget* to)
    {
        to->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    ui::ScriptedUiPort port;
    ScriptedChooser chooser;
    fs::path m_dir;
};

}  // namespace korvel::test
