// The plain condition input forms (rigid zones, support springs, frame
// factors, forced displacements): one grid of the input grid template, saved
// by CloseForm, with a hidden 保存 button that has no action. Besides the
// template's own marking, a change of the typing box's text and of the edit
// line's text (after the first activation) marks the form changed, so that
// moving between cells of different text has the next close check and
// rewrite the work file; a member may turn that marking off.
#pragma once

#include "ui/input/InpGridTemplate.h"

class InpConditionTemplate : public InpGridTemplate {
    Q_OBJECT

public:
    void OK_Click() override {}

protected:
    InpConditionTemplate(const std::string& formName, const Captions& captions, QWidget* parent,
                         bool marksTextBoxChanges = true);
    void TextBoxChanged(bool editLine) override;

private:
    bool m_marksTextBoxChanges;
};
