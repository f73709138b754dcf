// InpTITL and InpSUBT: the title and subtitle forms (keywords TITL, SUBT),
// each one line of text of at most 72 Shift-JIS bytes, saved without blanks.
#pragma once

#include "ui/input/single_record_form.h"

class QLabel;
class QLineEdit;

// What the two forms share; they differ in the name, the texts and the left
// edge of the text box.
class TitleFormBase : public SingleRecordForm {
    Q_OBJECT

public:
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;

    // The problem of a title text, or "" when it may be saved: a character
    // that would split or cut the card ("," "%") or that the model file cannot
    // hold, or more than 72 Shift-JIS bytes (blanks counted).
    static std::string TitleProblem(const std::string& text);

protected:
    TitleFormBase(const std::string& formName, const std::string& caption, int widthTwips, int textLeft,
                  QWidget* parent);

    void FillControls(korvel::core::KeywordRecord* card) override;
    bool ValidateFields() override;
    std::vector<std::string> CardFields() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class InpTITL : public TitleFormBase {
    Q_OBJECT

public:
    explicit InpTITL(QWidget* parent = nullptr);

protected:
    // The saved title is the model's title: the input model window's title
    // line shows it at once, before the model is first saved.
    void AfterSave() override;
};

class InpSUBT : public TitleFormBase {
    Q_OBJECT

public:
    explicit InpSUBT(QWidget* parent = nullptr);
};
