// Test fixture of the timber design dialogs: a temporary analysis work folder,
// small grade and section tables, a model of a few load cases and elements,
// the scripted message port and an opener that records the answers.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/paths.h"
#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "design/timber/wood_design.h"
#include "platform/ui_port.h"
#include "ui/design/timber/step_opener.h"
#include "support/file_bytes.h"

namespace timber_test {

namespace core = korvel::core;
namespace timber = korvel::design::timber;
namespace fs = std::filesystem;

// Keeps the tags in the order they were set, so a test can compare the whole sequence.
struct RecordingOpener : timber::WoodStepOpener {
    std::vector<std::string> tags;
    void SetTag(const std::string& tag) override { tags.push_back(tag); }
};

using korvel::testsupport::ReadBytes;

// The timber design the forms of a test are handed; the fixture sets it up
// afresh.
inline timber::WoodDesignRec TestWood;

using korvel::testsupport::WriteBytes;

// Types the text into whatever control has the focus, one key at a time.
inline void Type(const QString& text)
{
    // The focus is looked up again for each character, since a key may move it. Without a focus
    // widget the rest of the text is dropped silently.
    for (QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) return;
        QTest::keyClicks(focus, QString(ch));
    }
}

// Does nothing when no widget has the focus, so a test that depends on the key should make sure of
// the focus first.
inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr) QTest::keyClick(focus, key, modifiers);
}

// The dialogs read global paths, tables and the current model. SetUp saves the paths and the model
// before overwriting them, and TearDown puts them back.
class TimberFormTest : public ::testing::Test {
protected:
    // Destroyed with the fixture object, after TearDown, so the global paths no longer point into
    // the folder when it is removed.
    QTemporaryDir root;
    korvel::ui::ScriptedUiPort port;
    RecordingOpener opener;
    fs::path work;
    std::string savedWork, savedRoot, savedProject, savedModelFile;
    core::AnalysisModelRec savedModel;

    void SetUp() override
    {
        savedWork = core::AnalysisWorkFolder;
        savedRoot = core::DataRoot;
        savedProject = core::ProjectFolder;
        savedModelFile = core::ModelFile;
        savedModel = core::CurrentModel;
        work = fs::path(root.path().toStdString()) / "AN";
        fs::create_directories(work);
        // Matches the strings set below: DataRoot, then ProjectFolder, then a folder with the
        // model file's base name and the ending ANA.
        fs::create_directories(fs::path(root.path().toStdString()) / "DATA" / "p.kor" / "m.ANA");
        core::AnalysisWorkFolder = work.string() + "/";
        core::DataRoot = root.path().toStdString() + "/DATA/";
        core::ProjectFolder = "p.kor/";
        core::ModelFile = "m.inp";
        // Sets just these two counts; the rest of the model stays as it was when saved.
        core::CurrentModel.LoadCaseCount = 3;
        core::CurrentModel.ElementCount = 0;
        core::FillWoodFixedTables();
        // Entry 0 is a blank placeholder, so the grades are numbered 1 to 3 and the count leaves
        // the blank out. The two section tables below follow the same rule.
        core::TimberGrades = {{}, {"SPF 1級", "S1", 24, 18, 12, 1.8, 10000},
                              {"D．Fir-L 1級", "D1", 27, 21, 15, 2.1, 11000}, {"ヒノキ", "H", 22, 17, 11, 1.8, 9000}};
        core::TimberGradeCount = 3;
        core::TimberSectionRec a;
        a.Name = "2-204";
        a.SizeFactorC = a.SizeFactorT = a.SizeFactorB = 1.0;
        a.Area = 3.5;
        a.ix = 25.4;
        a.iy = 11.0;
        a.Zx = 30.0;
        a.Zy = 13.0;
        a.BraceRadius = 11.0;
        // Copied from the first section, so the values not set again, such as Zx 30 and Zy 13, are
        // the same in both.
        core::TimberSectionRec b = a;
        b.Name = "105角";
        b.Area = 11.0;
        b.ix = b.iy = 30.3;
        b.BraceRadius = 30.3;
        core::TimberSections = {{}, a, b};
        core::TimberSectionCount = 2;
        core::TimberSectionTable = {{}, a, b};
        core::TimberSectionTableCount = 2;
        core::SectionTablesLoaded = 1;
        core::TimberTablesLoaded = true;
        TestWood = {};
    }

    void TearDown() override
    {
        core::AnalysisWorkFolder = savedWork;
        core::DataRoot = savedRoot;
        core::ProjectFolder = savedProject;
        core::ModelFile = savedModelFile;
        core::CurrentModel = savedModel;
        core::TimberTablesLoaded = false;
        TestWood = {};
    }

    // Gives the path without creating the file; valid once SetUp has set the work folder.
    fs::path DesignFile() const { return work / "DSN.WD"; }
};

}  // namespace timber_test
