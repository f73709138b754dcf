// The frame of the single-record input forms (InpCONT, InpUNIT, InpTITL,
// InpSUBT): a child window of the main window that shows the one card of its
// keyword in plain controls. It places itself by the cascade offsets, fills
// its controls from the work file at its first activation, keeps the changed
// flag, saves the card in CloseForm (never unloading), and closes by its
// 閉じる button or its close box only when CloseForm succeeds.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/interfaces.h"
#include "core/keywords.h"

class QMdiSubWindow;
class QPushButton;

class SingleRecordForm : public QWidget, public korvel::core::InputForm {
    Q_OBJECT

public:
    ~SingleRecordForm() override;

    // --- InputForm -----------------------------------------------------------------
    std::string Name() const override;
    // Saves the card when it changed. False when a check failed (the message
    // was shown and the control focused) or the file could not be written:
    // the form must stay open.
    bool CloseForm() override;
    // True while the card the controls give differs from the work file's.
    bool HoldsUnsavedValues() override;
    std::string Tag() const override { return m_tag; }
    void SetTag(const std::string& tag) override { m_tag = tag; }
    korvel::core::InputEditCommands* EditCommands() override { return nullptr; }

    // The values shown differ from the saved card.
    bool Changed = false;
    QPushButton* CANCEL = nullptr;

    // 閉じる: unloads the form when CloseForm succeeds.
    void CANCEL_Click();
    // Unloads the form without saving (the program's own close).
    void Unload();
    // Whether the form has been unloaded.
    bool Unloaded() const { return m_unloaded; }

protected:
    SingleRecordForm(const std::string& formName, const std::string& caption, int widthTwips, int heightTwips,
                     QWidget* parent);

    // The form's own first-fill steps; card is the one card of the work file,
    // or nullptr when it held none or more than one.
    virtual void FillControls(korvel::core::KeywordRecord* card) = 0;
    // The form's checks; on failure ShowProblem has been called.
    virtual bool ValidateFields() = 0;
    // Steps after a passed check, before the card is written; false keeps
    // the form open and writes nothing.
    virtual bool BeforeSave() { return true; }
    // The fields of the card written.
    virtual std::vector<std::string> CardFields() const = 0;
    // Steps after the card was saved (or found saved already).
    virtual void AfterSave() {}
    // Steps of the unload before the explanation window is reset.
    virtual void BeforeUnload() {}

    // The frame's validation message: the text and "！！！", OK only, titled
    // with the caption; then the control takes the focus.
    void ShowProblem(const std::string& text, QWidget* control);
    bool Initialising() const { return m_tag == "Init"; }
    int WidthTwips() const { return m_widthTwips; }
    int HeightTwips() const { return m_heightTwips; }
    // The form's client size in twips; the frame adds its borders.
    void SetClientSizeTwips(int widthTwips, int heightTwips);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The card the controls give now.
    korvel::core::KeywordRecord CardShown() const;
    // Every choice and text of the form is a value taken: whoever shows
    // results looks at the model again (core::ModelDataChanged).
    void WatchValues();
    void Form_FirstShow();
    void Form_Activate();
    void Form_Unload();
    void SetActive(bool active);
    void SubWindowActivated(QMdiSubWindow* window);

    std::string m_caption;
    std::string m_tag;
    // The card the controls were filled from and the fields they gave then:
    // a field whose control still gives it is written as it was read.
    std::optional<korvel::core::KeywordRecord> m_filledCard;
    std::vector<std::string> m_filledFields;
    int m_widthTwips;
    int m_heightTwips;
    int m_clientWidthTwips = 0;
    int m_clientHeightTwips = 0;
    bool m_shown = false;
    bool m_active = false;
    bool m_unloaded = false;
    bool m_programUnload = false;
    std::unique_ptr<korvel::core::InputFormRegistration> m_registration;
};
