#include "ui/design/timber/DesListWood.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

#include "analysis/driver_windows.h"
#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/settings.h"
#include "design/common/model_sections.h"
#include "design/timber/wood_bulk_kind.h"
#include "design/timber/wood_check.h"
#include "design/timber/wood_conditions.h"
#include "design/timber/wood_member_edit.h"
#include "design/timber/wood_member_list.h"
#include "design/timber/wood_members.h"
#include "platform/zentil.h"
#include "platform/error.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/ui_port.h"
#include "ui/design/common/current_results.h"
#include "ui/design/common/list_leaving.h"
#include "ui/design/common/typed_cells.h"
#include "ui/design/timber/DesInpWood.h"
#include "ui/design/timber/frmShubetuChange.h"
#include "ui/design/timber/step_opener.h"
#include "ui/input/input_form_font.h"

namespace korvel::design::timber {

namespace {

using korvel::platform::FlexGrid;

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* Caption = "木造（トラス部材）の断面算定";
constexpr const char* Ft031Message = "解析結果ファイル FT031 を読み込めませんでした";

bool ListingExists() { return core::FileExists(core::WithTrailingSlash(core::AnalysisWorkFolder) + WoodListingFileName); }

bool ListingTablesCurrent()
{
    return core::ListingTablesCurrent(core::WithTrailingSlash(core::AnalysisWorkFolder) + WoodListingFileName);
}

// Runs a step that reads FT031; false (the user told) when it cannot.
template <class Step>
bool WithForces(Step&& step)
{
    try {
        step();
        return true;
    } catch (const KorvelError& error) {
        if (std::string(error.what()).find("FT031") == std::string::npos) throw;
        ui::MsgBox(Ft031Message, ui::Buttons::Ok, Caption, ui::Icon::Critical);
        return false;
    }
}

}  // namespace

DesListWood::DesListWood(WoodStepOpener& opener, WoodDesignRec& design, WoodListingPrint& print, QWidget* parent)
    : QDialog(parent), m_opener(opener), m_design(design), m_print(print)
{
    setObjectName("DesListWood");
    setWindowTitle(Q(Caption));
    const ui::Twips tw(*this);
    setFixedSize(tw.X(14400), tw.Y(8400));
    auto place = [&](QWidget* w, int l, int t, int wd, int h) { w->setGeometry(tw.X(l), tw.Y(t), tw.X(wd), tw.Y(h)); };
    Frame = new QGroupBox(Q("判定結果一覧"), this);
    place(Frame, 120, 60, 14160, 7560);
    Grid1 = new FlexGrid(Frame);
    place(Grid1, 120, 260, 13920, 7180);
    cmdDefault = new QPushButton(Q("既定値に戻す"), this);
    place(cmdDefault, 120, 7800, 1500, 420);
    cmdShubetuChange = new QPushButton(Q("種別の一括修正"), this);
    place(cmdShubetuChange, 1740, 7800, 1700, 420);
    const char* right[] = {"結果印刷", "結果確認", "計算実行", "戻る", "終了"};
    QPushButton** buttons[] = {&cmdPrint, &cmdKakunin, &cmdOK, &cmdCancel, &cmdEnd};
    for (int i = 0; i < 5; ++i) {
        *buttons[i] = new QPushButton(Q(right[i]), this);
        place(*buttons[i], 7380 + 1380 * i, 7800, 1300, 420);
    }
    for (QPushButton* b : {cmdDefault, cmdShubetuChange, cmdPrint, cmdKakunin, cmdOK, cmdCancel, cmdEnd})
        b->setAutoDefault(false);

    connect(cmdDefault, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdDefault_Click(); }); });
    connect(cmdShubetuChange, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdShubetuChange_Click(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        Guarded(this, [&] {
            if (!ui::DesignListingOffered(WoodListingFileName)) return;
            core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "6");
            m_print.ShowTextPrint();
        });
    });
    connect(cmdKakunin, &QPushButton::clicked, this, [this] {
        Guarded(this, [&] {
            if (ui::DesignListingOffered(WoodListingFileName)) ShowListing();
        });
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Guarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Leave("BACK"); }); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Leave("END"); }); });
    Grid1->viewport()->installEventFilter(this);
    Grid1->horizontalHeader()->installEventFilter(this);

    if (!Guarded(this, [&] { Form_Load(); })) {
        m_tag = "UNLOAD";
        m_opener.SetTag("END");
    }
}

void DesListWood::Open(WoodStepOpener& opener, WoodDesignRec& design, WoodListingPrint& print, QWidget* parent)
{
    DesListWood list(opener, design, print, parent);
    if (list.Tag() == "UNLOAD") return;
    list.exec();
}

void DesListWood::Form_Load()
{
    m_tag = "Init";
    setWindowIcon(frmIcon::Icon());
    const int elements = std::max(core::CurrentModel.ElementCount, 0);
    Grid1->setCols(WoodListColumns);
    Grid1->setRows(elements + 1);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    QFont font = ui::InputFormFont();
    font.setPointSizeF(9.75);
    Grid1->setFont(font);
    QFont measure = ui::InputFormFont();
    measure.setPointSize(10);
    const QFontMetrics metrics(measure);
    for (int c = 0; c < WoodListColumns; ++c) {
        Grid1->setTextMatrix(0, c, Q(WoodListHeaders[static_cast<std::size_t>(c)]));
        Grid1->gridModel()->setCellAlignment(0, c, Qt::AlignCenter);
        Grid1->setColWidth(c, metrics.horizontalAdvance(Q(WoodListSamples[static_cast<std::size_t>(c)])));
    }

    auto leave = [&] {
        m_tag = "UNLOAD";
        m_opener.SetTag("END");
    };
    if (m_design.WoodMembersPending == WoodTrue) {
        if (!WithForces([this] { InitWoodMembers(m_design, core::CurrentModel); })) return leave();
        m_design.WoodMembersPending = 0;
    } else {
        // The members the user set keep every value through an analysis, as
        // the steel and RC rows do: each element takes the member of its
        // number, a new element its default member.
        if (!WithForces([this] { MatchWoodMembers(m_design, core::CurrentModel); })) return leave();
    }
    if (!WithForces([this] { RefreshWoodMemberForces(m_design, core::CurrentModel); })) return leave();
    // Without a listing no member has been judged with these results; a
    // listing made with grades or sections other than the tables' rows now
    // judged nothing either.
    if (!ListingExists() || !ListingTablesCurrent()) ForgetWoodResults(m_design);
    SetListingButtons();
    WoodMembersToGridRows();
    cmdShubetuChange->setEnabled(true);
    zentil::CenterForm(*this);
}

void DesListWood::SetListingButtons()
{
    const bool exists = ListingExists();
    cmdPrint->setEnabled(exists);
    cmdKakunin->setEnabled(exists);
}

void DesListWood::WoodMembersToGridRows()
{
    const std::vector<WoodGridRow> rows = timber::WoodMembersToGridRows(m_design);
    const bool redraw = Grid1->Redraw();
    Grid1->setRedraw(false);
    for (int i = 1; i <= static_cast<int>(rows.size()) && i < Grid1->Rows(); ++i) {
        const WoodGridRow& row = rows[static_cast<std::size_t>(i - 1)];
        for (int c = 0; c < WoodListColumns; ++c) {
            if (c == 4 && !row.KindKnown) continue;
            // The lengths and factors are kept in fields padded with blanks
            // (a typed "0" is "0       "): shown without them, they stand
            // right-aligned as the other numbers do.
            const std::string& text = row.Cells[static_cast<std::size_t>(c)];
            Grid1->setTextMatrix(i, c, Q(c == 10 || c == 11 ? zentil::TrimBlanks(text) : text));
        }
    }
    for (int i = 1; i < Grid1->Rows(); ++i)
        for (int c = 0; c < WoodListColumns; ++c)
            Grid1->gridModel()->setCellAlignment(
                i, c, (c == 0 || c == 10 || c == 11 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
    // The values the user set stand out from those the model gives.
    for (int i = 1; i < Grid1->Rows(); ++i) {
        const TypedMarks marks = m_design.Members.Has(i) ? m_design.Members(i).Typed : TypedMarks{};
        for (int c = 1; c < WoodListColumns; ++c) ui::ShowTypedCell(*Grid1, i, c, marks.Has(c) && c != 3);
    }
    Grid1->setRedraw(redraw);
}

void DesListWood::ShowListing()
{
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "6");
    analysis::TheResultTextViewer().ShowResultText();
}

void DesListWood::cmdDefault_Click()
{
    WoodDesignRec defaults = m_design;
    if (!WithForces([&defaults] { InitWoodMembers(defaults, core::CurrentModel); })) return;
    // The values typed into the members go only when the user says so.
    if (!MembersAre(defaults) &&
        ui::MsgBox(design::kDefaultsQuestion, ui::Buttons::YesNo, Caption, ui::Icon::Question, 2) != ui::Answer::Yes)
        return;
    m_design = std::move(defaults);
    WoodMembersToGridRows();
}

bool DesListWood::MembersAre(const WoodDesignRec& defaults) const
{
    if (defaults.MemberCount != m_design.MemberCount || defaults.Run.Items != m_design.Run.Items) return false;
    for (int i = 1; i <= m_design.MemberCount; ++i) {
        if (!m_design.Members.Has(i) || !defaults.Members.Has(i)) return false;
        WoodMemberRec member = m_design.Members(i);
        member.Passed = defaults.Members(i).Passed;  // a judgement, not a typed value
        // A value set as the model gives it is the user's all the same.
        if (member.Typed.Columns != 0) return false;
        member.Typed = defaults.Members(i).Typed;
        if (!(member == defaults.Members(i))) return false;
    }
    return true;
}

void DesListWood::cmdOK_Click()
{
    // Members are checked only with the results of the model as it is now.
    if (!ui::ResultsOfferedForDesign()) return;
    // A member is checked with the section the model was analysed with, and
    // with a typed buckling length the model's length has not changed under,
    // or left out of the run, as the user chooses.
    std::vector<design::OtherSectionMember> leftOut;
    const std::vector<design::OtherSectionMember> others = MembersWithOtherSections(m_design, core::CurrentModel);
    const std::vector<design::OtherSectionMember> changed = MembersWithChangedModel(m_design, core::CurrentModel);
    if (!others.empty() || !changed.empty()) {
        const ui::Answer answer = ui::MsgBox(design::ModelChangedQuestion(others, changed), ui::Buttons::YesNoCancel,
                                             Caption, ui::Icon::Warning);
        if (answer != ui::Answer::Yes && answer != ui::Answer::No) return;
        if (answer == ui::Answer::Yes) {
            for (const design::OtherSectionMember& m : others) TakeModelSection(m_design, core::CurrentModel, m.Row);
            for (const design::OtherSectionMember& m : changed) TakeModelValues(m_design, core::CurrentModel, m.Row);
            WoodMembersToGridRows();
        } else {
            leftOut = design::MembersOfBoth(others, changed);
        }
    }
    // Members whose analysed section is no timber are checked as timber only
    // when the user says so.
    std::vector<design::OtherMaterialMember> otherMaterial;
    if (!design::AskOtherMaterial(MembersRunOnOtherMaterial(m_design, core::CurrentModel), "木材", Caption,
                                  otherMaterial))
        return;
    if (!SaveWoodDesignForStep(m_design, Caption)) return;
    try {
        RunWoodDesign(m_design, leftOut,
                      design::WithOtherMaterial(MembersOfOtherMaterial(m_design, core::CurrentModel), otherMaterial));
    } catch (const KorvelError& error) {
        if (error.Number() != WoodFileErrorNumber) throw;
        // The members stay as they are (a rebuild would discard every edit).
        std::string what = error.what();
        const std::size_t colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        cmdPrint->setEnabled(false);
        cmdKakunin->setEnabled(false);
        WoodMembersToGridRows();
        ui::MsgBox("断面算定結果を書き込めませんでした\n" + what, ui::Buttons::Ok, "断面算定", ui::Icon::Critical);
        return;
    }
    SetListingButtons();
    if (!ListingExists()) ForgetWoodResults(m_design);
    WoodMembersToGridRows();
    ShowListing();
}

void DesListWood::ForgetJudgementsOfChangedMembers(const WoodDesignRec& before)
{
    // A member changed since its check shows no judgement (not yet checked)
    // until the next run. The restraint's label follows its choice: the
    // dialog writes it for a member it only showed.
    for (std::int32_t i = m_design.Members.Lower; i <= m_design.Members.Upper(); ++i) {
        if (!before.Members.Has(i) || !m_design.Result.Has(i)) continue;
        WoodMemberRec was = before.Members(i);
        was.RestraintText = m_design.Members(i).RestraintText;
        was.Typed = m_design.Members(i).Typed;
        if (!(was == m_design.Members(i))) m_design.Result(i) = -1;
    }
}

void DesListWood::cmdShubetuChange_Click()
{
    {
        frmShubetuChange dialog(this);
        dialog.exec();
    }
    if (BulkKindChangeOK == 0) return;
    const WoodDesignRec before = m_design;
    ApplyBulkKindChange(m_design, BulkKindChangeFirst, BulkKindChangeLast, BulkKindChangeKind);
    ForgetJudgementsOfChangedMembers(before);
    WoodMembersToGridRows();
}

void DesListWood::Grid1_MouseUp(int y)
{
    const int col = Grid1->Col();
    if (col == 0 || col == 1) {
        const int row = Grid1->Row();
        if (row < 1 || !m_design.Members.Has(row)) return;
        const WoodDesignRec before = m_design;
        {
            DesInpWood dialog(m_design, row, this);
            dialog.exec();
        }
        ForgetJudgementsOfChangedMembers(before);
        WoodMembersToGridRows();
    } else if (col == 2) {
        ToggleWoodRun(m_design, y <= Grid1->RowHeight(0) ? 0 : Grid1->Row());
        WoodMembersToGridRows();
    }
}

void DesListWood::Leave(const char* answer)
{
    if (m_leaving) return;
    // The members as edited here are saved, so that the next visit (which
    // reads the design file) shows them; the results shown stay those of the
    // last run.
    // A save that failed once does not hold the user: the next press leaves.
    // The data go beside the model's results as well, which the next
    // analysis restores into the work folder.
    if (!m_leave.Keep(true, [this] { return SaveWoodDesignForStep(m_design, Caption); },
                      {core::WithTrailingSlash(core::AnalysisWorkFolder) + WoodDesignFileName, WoodTypedMarksFile()},
                      Caption))
        return;
    m_leaving = true;
    m_opener.SetTag(answer);
    done(Rejected);
}

void DesListWood::reject()
{
    // Esc closes nothing; the buttons and the close box leave.
}

void DesListWood::closeEvent(QCloseEvent* event)
{
    if (m_leaving || m_tag == "UNLOAD" || QCoreApplication::closingDown()) {
        event->accept();
        return;
    }
    event->ignore();
    Guarded(this, [&] { Leave("END"); });
}

void DesListWood::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Guarded(this, [&] {
        if (m_tag == "UNLOAD") {
            m_leaving = true;
            done(Rejected);
            return;
        }
        if (m_tag != "Init") return;
        if (Grid1->Rows() > 1) {
            Grid1->setRow(1);
            Grid1->setCol(1);
        }
        Grid1->setFocus();
        m_tag.clear();
    });
}

bool DesListWood::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease) return false;
    Guarded(this, [&] {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = static_cast<QWidget*>(watched)->mapTo(Grid1, mouse->position().toPoint());
        if (watched == Grid1->horizontalHeader()) {
            // Only the 実行 header acts: it selects or clears every member.
            const QPoint onCells = Grid1->viewport()->mapFromGlobal(
                static_cast<QWidget*>(watched)->mapToGlobal(mouse->position().toPoint()));
            if (Grid1->columnAt(onCells.x()) != 2) return;
            Grid1->setCol(2);
            Grid1_MouseUp(0);
        } else {
            Grid1_MouseUp(std::max(at.y(), Grid1->RowHeight(0) + 1));
        }
    });
    return false;
}

}  // namespace korvel::design::timber
