// A settings folder and work folder of their own for the table editor tests,
// with the scripted message port and an empty clipboard.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QPixmap>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/paths.h"
#include "core/sections/timber_tables.h"
#include "core/selected_section.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "support/message_box_picture.h"

namespace korvel::ui::tabletest {

namespace fs = std::filesystem;

inline std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TableEditorTest : public ::testing::Test {
protected:
    TableEditorTest()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("korvel_tables_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "鋼材TABLE");
        fs::create_directories(root / "木材TABLE");
        fs::create_directories(root / "WK");
        m_settings = core::SettingsFolder;
        m_work = core::WorkFolder;
        core::SettingsFolder = root.string() + "/";
        core::WorkFolder = root.string() + "/WK/";
        QApplication::clipboard()->clear();
    }
    ~TableEditorTest() override
    {
        textfile::testing::FailNextWrites(0);
        core::SettingsFolder = m_settings;
        core::WorkFolder = m_work;
        core::SelectedSectionText.clear();
        core::TimberTableKind.clear();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path Steel(const std::string& file) const { return root / "鋼材TABLE" / file; }
    fs::path Timber(const std::string& file) const { return root / "木材TABLE" / file; }

    // The program's own table, as shipped.
    void CopyShipped(const std::string& folder, const std::string& file) const
    {
        fs::copy_file(fs::path(KORVEL_SOURCE_DIR) / "programdata" / folder / file, root / folder / file,
                      fs::copy_options::overwrite_existing);
    }

    // Opens the shipped table `kind` & ".CSV" of the folder in a new editor
    // (the opener's shared text `chosen` set to the kind) and presses OK with
    // no cell touched: the table and its backup are the shipped bytes.
    template <class Editor>
    void SaveShippedUntouched(const std::string& folder, const std::string& kind, std::string& chosen)
    {
        SCOPED_TRACE(kind);
        const std::string file = kind + ".CSV";
        CopyShipped(folder, file);
        const std::string shipped = Bytes(root / folder / file);
        Editor editor;
        chosen = kind;
        ASSERT_TRUE(editor.Load());
        editor.cmdOK_Click();
        EXPECT_EQ(Bytes(root / folder / file), shipped);
        EXPECT_EQ(Bytes(root / folder / (file + "_bak")), shipped);
    }

    static void SetClipboard(const std::string& text) { QApplication::clipboard()->setText(QString::fromStdString(text)); }
    static std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }

    // Saves a picture of the window for a look at it.
    static void Grab(QWidget& window, const std::string& name)
    {
        const char* dir = std::getenv("TMPDIR");
        window.grab().save(QString::fromStdString(std::string(dir ? dir : "/tmp") + "/" + name));
    }

    // Saves a picture of the box a recorded message is shown in.
    static void GrabBox(const Message& message, const std::string& name) { test::SaveMessageBoxPicture(message, name); }

    fs::path root;
    ScriptedUiPort port;

private:
    std::string m_settings;
    std::string m_work;
};

}  // namespace korvel::ui::tabletest
