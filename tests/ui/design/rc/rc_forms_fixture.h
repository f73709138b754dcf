// An RC dialog test: a temporary analysis work folder and settings folder, the
// scripted message port, a model with four load cases in engineering units,
// the RC design the dialogs are handed cleared, and a recording opener.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/results/output_units.h"
#include "core/forms/opener_tag.h"
#include "core/model.h"
#include "core/paths.h"
#include "design/rc/rc_design.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/file_bytes.h"

namespace rcforms {

namespace fs = std::filesystem;
using namespace korvel;

using korvel::testsupport::ReadBytes;

// The RC design the dialogs of a test are handed; RcFormTest sets it up
// afresh.
inline design::rc::RcDesign TestRc;

// The lines, each ended by CR LF.
inline std::string CrLf(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

class RcFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("korvel_rcforms_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "AN");
        m_savedWork = core::AnalysisWorkFolder;
        m_savedSettings = core::SettingsFolder;
        core::AnalysisWorkFolder = (m_dir / "AN").string() + "/";
        core::SettingsFolder = m_dir.string() + "/";
        core::CurrentModel.LoadCaseCount = 4;
        core::CurrentModel.OutputUnits = 0;
        TestRc = design::rc::RcDesign{};
    }
    void TearDown() override
    {
        core::AnalysisWorkFolder = m_savedWork;
        core::SettingsFolder = m_savedSettings;
        core::CurrentModel.LoadCaseCount = 0;
        core::CurrentModel.OutputUnits = 0;
        TestRc = design::rc::RcDesign{};
        fs::remove_all(m_dir);
    }
    fs::path AN(const char* name) const { return m_dir / "AN" / name; }
    void Put(const char* name, const std::string& bytes) const
    {
        std::ofstream(AN(name), std::ios::binary) << bytes;
    }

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
    static void Focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Types as the user does: the focus, the whole text replaced.
    static void Type(QLineEdit* box, const QString& text)
    {
        Focus(box);
        box->selectAll();
        box->insert(text);
    }
    static void Choose(QComboBox* list, const QString& text)
    {
        const int i = list->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        list->setCurrentIndex(i);
        QApplication::processEvents();
    }
    static std::vector<std::string> Items(const QComboBox* list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) items.push_back(list->itemText(i).toStdString());
        return items;
    }
    void SaveGrab(QWidget& dialog, const std::string& name) const
    {
        const char* tmp = std::getenv("TMPDIR");
        dialog.grab().save(QString::fromStdString(std::string(tmp ? tmp : "/tmp") + "/" + name));
    }

    ui::ScriptedUiPort port;
    std::string openerTag;
    forms::TextOpenerTag opener{openerTag};
    fs::path m_dir;
    std::string m_savedWork;
    std::string m_savedSettings;
};

}  // namespace rcforms
