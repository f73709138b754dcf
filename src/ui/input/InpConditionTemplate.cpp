// The plain condition input forms' shared steps.
#include "ui/input/InpConditionTemplate.h"

#include <QPushButton>

InpConditionTemplate::InpConditionTemplate(const std::string& formName, const Captions& captions, QWidget* parent,
                                           bool marksTextBoxChanges)
    : InpGridTemplate(formName, captions, parent), m_marksTextBoxChanges(marksTextBoxChanges)
{
    // 保存 has no action; hidden, it keeps its place in the layout.
    OK->hide();
}

void InpConditionTemplate::TextBoxChanged(bool)
{
    if (m_marksTextBoxChanges) MarkChanged();
}
