// Recording fakes of the windows the main window's commands open: the
// project browser with its folder picker and name dialog, the print windows,
// the drawing windows, the result text viewer, the explanation window and
// input forms; and a fixture that registers them before the main window starts.
#pragma once

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/driver_windows.h"
#include "core/forms/remark_window.h"
#include "core/settings.h"
#include "core/view_data.h"
#include "main_window_fixture.h"
#include "ui/main/main_windows.h"

namespace korvel::test {

inline std::string PrintFlag() { return core::GetSettingIni("KOR", "PrnText", "PrintFlag", "<none>"); }

class FakeBrowser : public core::ProjectBrowser {
public:
    // The mode is recorded before the callback runs, and without an onSelect the answer is false,
    // so a test that sets nothing up gets a browser in which no project was chosen.
    bool SelectProject(core::ProjectBrowserMode mode) override
    {
        modes.push_back(mode);
        return onSelect ? onSelect(mode) : false;
    }
    bool GetDName(const std::string& caption) override
    {
        // Recorded before PickedFolder is overwritten below: startFolder is what the calling
        // command had put there, not the answer.
        pickers.push_back({caption, core::PickedFolder});
        const std::string answer = pickerAnswers.empty() ? std::string() : pickerAnswers.front();
        // The queue is checked because pop_front on an empty deque is undefined. With no answer
        // left the picker acts as cancelled: PickedFolder becomes empty and the result is false.
        if (!pickerAnswers.empty()) pickerAnswers.pop_front();
        core::PickedFolder = answer;
        return !answer.empty();
    }
    void frmFName(const std::string& operation, const std::string& source) override
    {
        // The target is not passed in; it is taken from PickedFolder as it stands at the call, so
        // the folder has to be picked before the name dialog opens.
        nameDialogs.push_back({operation, source, core::PickedFolder});
    }

    struct Picker {
        std::string caption;
        std::string startFolder;
    };
    struct NameDialog {
        std::string operation;
        std::string source;
        std::string target;
    };
    std::vector<core::ProjectBrowserMode> modes;
    std::function<bool(core::ProjectBrowserMode)> onSelect;
    std::vector<Picker> pickers;
    std::deque<std::string> pickerAnswers;  // "" cancels
    std::vector<NameDialog> nameDialogs;
};

class FakePrintWindows : public ui::PrintWindows {
public:
    void ShowPrinterSettings() override { shown.push_back("frmPrinterSet2"); }
    bool ShowPrintPreview() override
    {
        // The print kind is read while the preview is being asked for and becomes part of the
        // entry: a stored kind of 3 is recorded as "frmPrnText:3".
        shown.push_back("frmPrnText:" + PrintFlag());
        return false;
    }
    void ShowCsvExport() override { shown.push_back("frmCsvFile"); }
    std::vector<std::string> shown;
};

class FakeViewer : public analysis::ResultTextViewer {
public:
    void ShowResultText() override
    {
        // The flag is read before onShow runs, so a callback that changes the settings does not
        // alter what is recorded.
        flags.push_back(PrintFlag());
        if (onShow) onShow();
    }
    std::vector<std::string> flags;
    std::function<void()> onShow;
};

// The drawing windows as captions; each event goes to the log.
class FakeDrawing : public ui::DrawingWindows {
public:
    // Only a reference to the log is kept, so the log has to outlive the fake.
    explicit FakeDrawing(std::vector<std::string>& log) : m_log(log) {}
    std::vector<std::string> ModelWindowCaptions() const override { return captions; }
    void OpenModelWindow(const ui::ModelWindowRequest& request) override
    {
        // Both callbacks run before the request is recorded. They see the captions without the new
        // window, and an entry that onOpen writes to the log stands before the "model:" entry of
        // the same window.
        if (onOpen) onOpen();
        if (onRequest) onRequest(request);
        opened.push_back(request);
        captions.push_back(request.Caption);
        m_log.push_back("model:" + request.Caption);
    }
    bool DrawModel(const std::string& caption, std::int16_t flags) override
    {
        draws.push_back({caption, flags});
        return false;
    }
    void ShowSelectLoadCase(std::string& tag, int) override
    {
        // The tag is passed by reference. Its incoming value is kept for the test and the caller
        // gets it back empty.
        tags.push_back(tag);
        tag.clear();
    }

    struct Draw {
        std::string caption;
        int flags = 0;
    };
    std::vector<std::string> captions;
    std::vector<ui::ModelWindowRequest> opened;
    std::vector<Draw> draws;
    std::vector<std::string> tags;
    std::function<void()> onOpen;
    std::function<void(const ui::ModelWindowRequest&)> onRequest;

private:
    std::vector<std::string>& m_log;
};

// The explanation window: registered while it exists, a child of the
// main window's work area named "frmREMARK".
class FakeRemark : public QWidget, public core::RemarkWindow {
public:
    FakeRemark()
    {
        setObjectName(QStringLiteral("frmREMARK"));
        core::RegisterRemarkWindow(this);
    }
    ~FakeRemark() override
    {
        // Unregisters only itself: if another window has been registered since, that one stays.
        if (core::LoadedRemarkWindow() == this) core::RegisterRemarkWindow(nullptr);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // A closed window with WA_DeleteOnClose is deleted only later, from the event loop.
        // Without this step the closed window would still count as loaded until then, and
        // ShowRemarkWindow in the fixture would return without opening a new one.
        if (core::LoadedRemarkWindow() == this) core::RegisterRemarkWindow(nullptr);
        QWidget::closeEvent(event);
    }
    std::string Caption() const override { return "入力説明"; }
    void SetCaption(const std::string&) override {}
    void WriteRemark() override { ++refreshes; }
    void ClearPicture() override {}
    int refreshes = 0;
};

// An input form in the main window's work area: a valid one writes its
// work file and closes, a refusing one stays open.
class FakeInputForm : public QWidget, public core::InputForm {
public:
    // The registration is the last member, so it is built after the name and the other values and
    // destroyed before them; whoever finds the form through it finds its name in place.
    FakeInputForm(std::string name, bool valid, std::string workLine = {})
        : m_name(std::move(name)), m_valid(valid), m_workLine(std::move(workLine)), m_registration(this)
    {
        setObjectName(QString::fromStdString(m_name));
    }
    std::string Name() const override { return m_name; }
    bool CloseForm() override
    {
        // Counted before the refusal, so a form that stays open still shows that it was asked.
        ++closeCalls;
        if (!m_valid) return false;
        if (!m_workLine.empty()) {
            // The file name is the form's name without its first three characters: "InpPLOD"
            // writes PLOD in the work folder. A name shorter than three characters would make
            // substr throw.
            WriteFile(fs::path(core::WorkFolder) / m_name.substr(3), m_workLine);
            core::InputSaved = -1;
        }
        unsaved = false;
        // Under AddForm the parent is the sub-window, and closing it leaves the deletion to the
        // event loop, so the form still exists for the return. A form without a sub-window just
        // answers true.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        return true;
    }
    bool HoldsUnsavedValues() override { return unsaved; }
    std::string Tag() const override { return {}; }
    void SetTag(const std::string&) override {}
    core::InputEditCommands* EditCommands() override { return nullptr; }
    int closeCalls = 0;
    // Values taken that the work file does not hold yet.
    bool unsaved = false;

private:
    std::string m_name;
    bool m_valid;
    std::string m_workLine;
    core::InputFormRegistration m_registration;
};

// The fakes are members and are registered by address, so they live as long as the fixture. A
// derived fixture calls this SetUp first and this TearDown last, since the window and the fakes
// exist only in between.
class CommandFixture : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The fakes are registered before StartWindow, so the main window finds them from its
        // first moment. Each registration is held as an object and ends when m_registrations is
        // cleared.
        m_registrations.push_back(std::make_shared<core::ScopedRegistration<core::ProjectBrowser>>(
            core::RegisterProjectBrowser, &browser));
        m_registrations.push_back(
            std::make_shared<core::ScopedRegistration<ui::PrintWindows>>(ui::RegisterPrintWindows, &print));
        m_registrations.push_back(
            std::make_shared<core::ScopedRegistration<ui::DrawingWindows>>(ui::RegisterDrawingWindows, &drawing));
        m_registrations.push_back(std::make_shared<core::ScopedRegistration<analysis::ResultTextViewer>>(
            analysis::RegisterResultTextViewer, &viewer));
        // Writes "panel" whenever a drawing window opens while the panel exists. The log then
        // shows whether the panel came before the model window.
        drawing.onOpen = [this] {
            if (Window().InputMenu() != nullptr) log.push_back("panel");
        };
        BeforeStart();
        ASSERT_TRUE(StartWindow());
        // After the window is built: it installs the real explanation window.
        ui::Hooks().ShowRemarkWindow = [this] {
            // One explanation window at a time: while one is loaded, asking again neither logs nor
            // opens anything.
            if (core::LoadedRemarkWindow() != nullptr) return;
            log.push_back("remark");
            remark = new FakeRemark;
            QMdiSubWindow* sub = Window().mdiArea->addSubWindow(remark);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->show();
        };
        Window().show();
    }

    void TearDown() override
    {
        // The base tears down first, while the fakes are still registered; only then do the
        // registrations end. In the other order, code that runs during the teardown would no
        // longer find them.
        MainWindowTest::TearDown();
        m_registrations.clear();
        core::RegisterRemarkWindow(nullptr);
    }

    // What a fixture does to the folders before the program starts.
    virtual void BeforeStart() {}

    // Adds an input form to the main window's work area.
    FakeInputForm* AddForm(const std::string& name, bool valid, const std::string& workLine = {})
    {
        // The sub-window takes over the form and is deleted when it closes. The returned pointer
        // is valid only until that deletion has run.
        auto* form = new FakeInputForm(name, valid, workLine);
        QMdiSubWindow* sub = Window().mdiArea->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        return form;
    }

    // The objects names of the child windows, in their creation order.
    std::vector<std::string> ChildNames()
    {
        // Closed sub-windows wait for their deferred deletion and would still be listed.
        // Delivering those events first leaves the names of the windows that really remain.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<std::string> names;
        for (QMdiSubWindow* sub : Window().mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            if (sub->widget()) names.push_back(sub->widget()->objectName().toStdString());
        }
        return names;
    }

    fs::path DataRootPath() const { return fs::path(core::DataRoot); }

    FakeBrowser browser;
    FakePrintWindows print;
    std::vector<std::string> log;
    // Declared after log, because members are built in this order and the fake binds a reference
    // to it.
    FakeDrawing drawing{log};
    FakeViewer viewer;
    FakeRemark* remark = nullptr;

private:
    // The registrations have different types; shared_ptr<void> holds them in one vector and still
    // runs the right destructor for each.
    std::vector<std::shared_ptr<void>> m_registrations;
};

}  // namespace korvel::test
