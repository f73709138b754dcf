// The program's own commands on a disk that fills up: every file a command
// replaces holds its old bytes or the whole new ones (the files of an
// analysis: the whole new set or none of it), nothing is left beside them,
// and a write that did not happen is said, naming the file.
#include "analysed_frame_fixture.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "core/settings.h"
#include "support/small_disk.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace full_disk_test {

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr int OpenItem = 2;
constexpr int SaveItem = 4;

// One command that replaces files.
struct WritePoint {
    std::string what;
    std::vector<fs::path> files;
    // An analysis: its files are the whole new set, the old one untouched or
    // none, never old ones beside new ones.
    bool resultSet = false;
    std::function<void()> change;  // makes the command's new bytes differ from the old
    std::function<void()> act;     // the command, as the user gives it
    // The command says why its file is missing (its readers do): a notice
    // stands whether or not the write goes through.
    bool saysItsFailure = true;
};

}  // namespace

class FullDiskFrame : public AnalysedFrame {
protected:
    void BeforeStart() override
    {
        // The settings folder, the work folders and the data root on one small disk.
        m_disk = std::make_unique<testsupport::SmallDisk>(Documents(), 8 * 1024 * 1024);
    }
    void SetUp() override
    {
        AnalysedFrame::SetUp();
        if (!m_disk || !m_disk->Mounted()) GTEST_SKIP() << (m_disk ? m_disk->Why() : "");
    }
    void TearDown() override
    {
        // The window goes while its folders are still there, then the disk.
        m_window.reset();
        m_disk.reset();
        AnalysedFrame::TearDown();
    }
    fs::path DataFolder() const override { return Documents() / "data"; }

    fs::path ResultFolder() const { return DataRootPath() / "P.kor" / "F.ANA"; }

    // The bytes of a file, none when it is missing.
    static std::optional<std::string> Held(const fs::path& file)
    {
        if (!fs::exists(file)) return std::nullopt;
        return ReadBytes(file);
    }
    static void Put(const fs::path& file, const std::optional<std::string>& bytes)
    {
        if (bytes) {
            WriteFile(file, *bytes);
        } else {
            fs::remove(file);
        }
    }

    // Temporary files that a write left anywhere on the disk.
    std::vector<std::string> LeftTemporaries() const
    {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(Documents())) {
            const std::string name = entry.path().filename().string();
            if (name != ".filler" && textfile::IsAtomicTemporaryName(name)) left.push_back(entry.path().string());
        }
        return left;
    }

    // Runs the write point on the disk filled up to 0, 4096, 8192 ... bytes
    // free, until it writes; returns how many times it was refused.
    int Survey(const WritePoint& point)
    {
        std::map<fs::path, std::optional<std::string>> old, fresh;
        point.change();
        for (const fs::path& f : point.files) old[f] = Held(f);
        // What the command writes with room enough.
        m_port.messages.clear();
        m_port.answers.clear();
        m_port.Queue(ui::Answer::Yes, 8);
        point.act();
        if (point.saysItsFailure) EXPECT_TRUE(m_port.messages.empty()) << point.what << ": " << Messages();
        for (const fs::path& f : point.files) {
            fresh[f] = Held(f);
            EXPECT_TRUE(fresh[f].has_value()) << point.what << ": " << f;
            EXPECT_TRUE(fresh[f] != old[f]) << point.what << ": the command changes " << f;
        }
        int refused = 0;
        for (std::size_t room = 0;; room += 4096) {
            SCOPED_TRACE(point.what + ", room " + std::to_string(room));
            if (room > 2u * 1024u * 1024u) {
                ADD_FAILURE() << "never written";
                break;
            }
            m_disk->Free();
            for (const fs::path& f : point.files)
                if (Held(f) != old[f]) Put(f, old[f]);
            point.change();
            m_disk->Fill(room);
            m_port.messages.clear();
            m_port.answers.clear();
            // Yes to a question (the model file put back is newer than the one
            // the program wrote), Ok to a message.
            m_port.Queue(ui::Answer::Yes, 8);
            point.act();
            m_disk->Free();
            EXPECT_EQ(LeftTemporaries(), std::vector<std::string>{});
            bool allNew = true, allOld = true, allGone = true;
            for (const fs::path& f : point.files) {
                const std::optional<std::string> now = Held(f);
                const bool isNew = now == fresh[f];
                allNew = allNew && isNew;
                allOld = allOld && now == old[f];
                allGone = allGone && !now;
                if (!point.resultSet)
                    EXPECT_TRUE(isNew || now == old[f]) << f << " is neither the old file nor the new one";
            }
            if (point.resultSet) EXPECT_TRUE(allNew || allOld || allGone) << "a set of old, new and missing files";
            std::string said;
            for (const auto& m : m_port.messages)
                if (m.buttons != ui::Buttons::YesNo) said += m.text + "\n";
            if (allNew && (said.empty() || !point.saysItsFailure)) break;
            ++refused;
            // Said, with the path of the file that could not be written.
            if (point.saysItsFailure)
                EXPECT_NE(said.find(Documents().string()), std::string::npos) << "not said with the path: " << Messages();
            if (HasFatalFailure()) break;
        }
        return refused;
    }

    std::unique_ptr<testsupport::SmallDisk> m_disk;
};

TEST_F(FullDiskFrame, EveryCommandKeepsItsFilesWholeOnAFullDisk)
{
    const fs::path wk = fs::path(core::WorkFolder);
    const std::string elod = ReadBytes(wk / "ELOD");
    const std::vector<WritePoint> points = {
        {"解析結果のリスト確認 (the settings store)",
         {Settings() / "Setting.Ini"},
         false,
         [&] {
             core::SaveSettingIni("KOR", "Survey", "Round", "1");
             core::DeleteSettingIni("KOR", "PrnText");
         },
         [&] { Window().mnuAnalysisStatic_Click(2); }},
        {"上書き保存 (the model file)",
         {ModelPath()},
         false,
         [&] {
             WriteFile(wk / "TITL", textfile::Utf8ToCp932("２スパン３層ラーメン 改\r\n"));
             core::InputSaved = -1;
         },
         [&] { Window().mnuFileItem_Click(SaveItem); }},
        {"静解析 (the listing and the results)",
         {ListingPath(), ResultFolder() / "FT021", ResultFolder() / "FT031", ResultFolder() / "FT022",
          ResultFolder() / core::ResultStampFileName},
         true,
         [&] {
             // A load of element 10 other than the one analysed.
             WriteFile(wk / "ELOD", elod + "2,10,-3,0,0,1,1\r\n");
             core::InputSaved = -1;
         },
         [&] { Window().mnuAnalysisStatic_Click(1); }},
        {"a form's save (the keyword work file)",
         {wk / "NODE"},
         false,
         [] {},
         [&] {
             InpGridTemplate* form = GridForm("InpNODE");
             ASSERT_NE(form, nullptr);
             Type(*form, RowHolding(*form, 1, "5"), 2, QStringLiteral("7.5"));
             if (form->CloseForm()) form->Unload();
             Settle();
             // A form that could not save stays open with what was typed.
             if (GridForm("InpNODE") != nullptr) GridForm("InpNODE")->Unload();
             Settle();
         }},
        {"開く (the path file and the work files)",
         {Settings() / core::DataPathFileName, wk / "NODE"},
         false,
         [&] {
             // Another model of the project, and the work files of the one open.
             WriteFile(DataRootPath() / "P.kor" / "G.inp",
                       ReadBytes(ModelPath()));
             WriteFile(wk / "NODE", "1,0,0,1,1,1\r\n");
             core::InputSaved = 0;
         },
         [&] {
             browser.onSelect = [](core::ProjectBrowserMode mode) {
                 return mode == core::ProjectBrowserMode::OpenModel && core::ReadModelFile("P.kor/", "G.inp");
             };
             Window().mnuFileItem_Click(OpenItem);
         }},
        {"起動 (a missing section table seeded again)",
         {Settings() / "鋼材TABLE" / "H.CSV"},
         true,
         [&] { fs::remove(Settings() / "鋼材TABLE" / "H.CSV"); },
         [&] {
             m_window.reset();
             StartWindow();
         },
         false},
    };
    for (const WritePoint& point : points) {
        const int refused = Survey(point);
        EXPECT_GT(refused, 0) << point.what;
        // The rooms a write point was refused at, for a reviewer: run with KORVEL_FULL_DISK_REPORT set.
        if (std::getenv("KORVEL_FULL_DISK_REPORT") != nullptr)
            std::cerr << point.what << ": refused at " << refused << " rooms before it was written\n";
    }
}

}  // namespace full_disk_test
