#include "ui/design/rc/DesListRC.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <exception>

#include "analysis/driver_windows.h"
#include "analysis/results/output_units.h"
#include "core/fileops.h"
#include "core/forms/form_placement.h"
#include "core/forms/leave_note.h"
#include "core/interfaces.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/view_data.h"
#include "ui/design/rc/DesColCondRC.h"
#include "design/rc/rc_conditions.h"
#include "design/rc/rc_member_cells.h"
#include "design/rc/rc_member_file.h"
#include "design/rc/rc_member_rows.h"
#include "design/rc/rc_members.h"
#include "design/rc/rc_ratio.h"
#include "design/rc/rc_result_print.h"
#include "design/rc/rc_run.h"
#include "drawing/drawing_state.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/cell_visibility.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/frmIcon.h"
#include "ui/input/work_area.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/design/common/current_results.h"
#include "ui/design/common/typed_cells.h"
#include "ui/input/char_class.h"
#include "ui/input/input_form_font.h"
#include "ui/input/input_form_host.h"
#include "ui/main/main_windows.h"

namespace korvel::design::rc::forms {

namespace {

using korvel::platform::FlexGrid;

constexpr const char* kCaption = "断面算定部材リスト";

// The member forces the rows belong to are still in the analysis work folder.
constexpr const char* kHandOverApplication = "KORVELVer2";
constexpr const char* kHandOverSection = "DES_RC";
constexpr const char* kNumberClass = "-0.e";
constexpr int kNumberLength = 10;
// The window's size as designed, in twips.
constexpr int kWidthTwips = 11580;
constexpr int kHeightTwips = 8130;
// The buttons as designed, in twips.
constexpr int kButtonWidth = 1000;
constexpr int kButtonHeight = 375;
constexpr int kDefaultButtonWidth = 1335;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

constexpr const char* kListingName = "DSNRC";

bool ListingExists() { return core::FileExists(core::WithTrailingSlash(core::AnalysisWorkFolder) + kListingName); }

// The list's own Tag as the answer slot of the member parameter dialog.
class FormTag : public korvel::forms::OpenerTag {
public:
    explicit FormTag(core::InputForm& form) : m_form(form) {}
    void SetTag(const std::string& tag) override { m_form.SetTag(tag); }

private:
    core::InputForm& m_form;
};

// Removes the hand-over section however the exchange ends.
class HandOverSection {
public:
    HandOverSection() = default;
    HandOverSection(const HandOverSection&) = delete;
    HandOverSection& operator=(const HandOverSection&) = delete;
    ~HandOverSection()
    {
        try {
            core::DeleteSettingIni(kHandOverApplication, kHandOverSection);
        } catch (const std::exception&) {
        }
    }
};

}  // namespace

// --- Loading ------------------------------------------------------------------------------

DesListRC::DesListRC(korvel::forms::OpenerTag& opener, RcDesign& design, QWidget* parent)
    : InpGridTemplate("DesListRC", {kCaption, "部材リスト", "計算実行", kWidthTwips, 2, 1}, parent),
      m_opener(opener),
      m_design(design)
{
    RunDesign = [this] { return RunRcDesign(m_design, PrintRcResult, m_leftOut, m_otherMaterial); };
    ShowMemberDialog = [](korvel::forms::OpenerTag& answer, const RcDesign& design, QWidget* owner) {
        DesColCondRC dialog(answer, design.RcCond, design.Model, owner);
        dialog.exec();
    };

    const ui::Twips tw(*this);
    cmdOK = OK;
    cmdCancel = CANCEL;
    cmdCancel->setText("戻る");
    cmdOK->resize(tw.X(kButtonWidth), tw.Y(kButtonHeight));
    cmdCancel->resize(cmdOK->size());
    auto button = [&](const char* name, const char* caption, int widthTwips) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->resize(tw.X(widthTwips), tw.Y(kButtonHeight));
        b->setAutoDefault(false);
        return b;
    };
    cmdEnd = button("cmdEnd", "終了", kButtonWidth);
    cmdDefault = button("cmdDefault", "既定値に戻す", kDefaultButtonWidth);
    cmdPrint = button("cmdPrint", "結果印刷", kButtonWidth);
    cmdKakunin = button("cmdKakunin", "結果確認", kButtonWidth);
    connect(cmdEnd, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { cmdEnd_Click(); }); });
    connect(cmdDefault, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { cmdDefault_Click(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { cmdPrint_Click(); }); });
    connect(cmdKakunin, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { cmdKakunin_Click(); }); });
    // The buttons sit above the cell editor, which must stay on top.
    InputBox->raise();

    // The grid's pointer events are the list's own: the right button selects
    // a row before the Edit menu pops up, a release acts on the cell.
    FlexGrid& grid = Grid();
    disconnect(&grid, &FlexGrid::MouseDown, this, nullptr);
    connect(&grid, &FlexGrid::MouseDown, this, [this](int button, int shift, int x, int y) {
        korvel::Guarded(this, [&] { InputGrid_MouseDown(button, shift, x, y); });
    });
    connect(&grid, &FlexGrid::MouseUp, this, [this](int button, int shift, int x, int y) {
        korvel::Guarded(this, [&] { InputGrid_MouseUp(button, shift, x, y); });
    });
    grid.horizontalHeader()->viewport()->installEventFilter(this);

    setWindowIcon(frmIcon::Icon());
    // The design drawing window that the wizard opens shows the RC ratios.
    drawing::ViewOpener = "DesListRC";
    Form_Load();
    connect(Grid().gridModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (m_renderingRows || Tag() == "Init") return;
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole)) return;
                // A value the list took by a click, a pick or the member
                // dialog is kept on leaving as a typed one is.
                const bool ratioOnly = topLeft.column() == RcColRatio && bottomRight.column() == RcColRatio;
                if (!ratioOnly && bottomRight.row() >= 1) MarkChanged();
                const int top = topLeft.isValid() ? topLeft.row() : 1;
                const int bottom = bottomRight.isValid() ? bottomRight.row() : Grid().Rows() - 1;
                korvel::Guarded(this, [&] {
                    if (!ratioOnly) {
                        // The values the user put into the rows are typed:
                        // they outlive every analysis.
                        const int left = topLeft.isValid() ? topLeft.column() : 1;
                        const int right = bottomRight.isValid() ? bottomRight.column() : Grid().Cols() - 1;
                        for (int r = std::max(top, 1); r <= bottom && r < Grid().Rows(); ++r)
                            for (int c = std::max(left, 1); c <= right; ++c) MarkTyped(r, c);
                    }
                    ShowRatiosOfDesignedRows(top, bottom);
                });
            });
    setWindowTitle(kCaption);
    if (ui::InputFormHostRegistered()) ui::TheInputFormHost().MemberListLoaded();
    SetListingButtons();
    m_leave.NoteModel();
    m_modelWatch = std::make_unique<core::ModelDataWatch>(
        [this] { korvel::Guarded(this, [&] { WithholdRatiosNoLongerCurrent(); }); });
}

QWidget* DesListRC::Open(korvel::forms::OpenerTag& opener, RcDesign& design, QWidget* parent)
{
    QWidget* main = ui::InputFormHostRegistered() ? &ui::TheInputFormHost().MainWindow() : parent;
    return ui::ShowInWorkArea(new DesListRC(opener, design), main);
}

void DesListRC::SetColumns()
{
    FlexGrid& grid = Grid();
    const int icol = m_design.RcCond.ICOL;
    grid.setCols(RcMemberGridColumns(icol));
    // The force unit of the design's analysed model.
    const std::string force =
        analysis::ToOutputUnitLabel("(t)", m_design.Model.OutputUnits, m_design.Model.SmallForceUnit);
    grid.setFormatString(Q(RcMemberGridFormat(icol, force)));
}

void DesListRC::ReadWorkFile()
{
    m_forcesRead = SetElementConditionRC(m_design, core::CurrentModel, m_resultForces);
}

int DesListRC::GridRowCount() const
{
    return std::max(core::CurrentModel.ElementCount, 0) + 1;
}

std::string DesListRC::RowHeaderText(std::int32_t row) const
{
    const auto& elements = core::CurrentModel.Elements;
    if (row < 1 || row > core::CurrentModel.ElementCount || static_cast<std::size_t>(row) >= elements.size()) return {};
    return numtext::ShortForm(elements[static_cast<std::size_t>(row)].Elem);
}

std::optional<ui::RowProblem> DesListRC::CheckRow(const std::vector<std::string>&) const
{
    // The list takes every row; the design run reports what it cannot use.
    return std::nullopt;
}

void DesListRC::SetListingButtons()
{
    const bool exists = ListingExists();
    cmdPrint->setEnabled(exists);
    cmdKakunin->setEnabled(exists);
}

// --- Showing, activation and unloading -------------------------------------------------------

void DesListRC::Form_FirstShow()
{
    InpGridTemplate::Form_FirstShow();
    QWidget& frame = core::FormFrame(*this);
    const ui::Twips tw(*this);
    frame.resize(tw.X(kWidthTwips), tw.Y(kHeightTwips));
    // Every visit opens the list where the user left it, the first at the
    // top left corner of the work area.
    frame.move(ui::LastWorkAreaPlace(Name()).value_or(QPoint(0, 0)));
    QWidget* owner = ui::InputFormHostRegistered() ? &ui::TheInputFormHost().MainWindow() : nullptr;
    if (owner != nullptr)
        korvel::Guarded(this, [&] { core::RestoreFormPlacement(*this, S(owner->objectName()), true, owner); });
}

void DesListRC::Form_Activate()
{
    if (ui::InputModelViewRegistered()) ui::TheInputModelView().SetMouseInputTarget(*this, 3);
    if (ui::InputFormHostRegistered()) ui::TheInputFormHost().MemberListActivated();
    core::SetActiveInputForm(this);
    if (Tag() != "Init") return;
    m_designedRows.Clear();
    RcMembersToGridRows();
    m_designedRows.Note(Grid());
    FlexGrid& grid = Grid();
    grid.setCol(1);
    grid.setRow(1);
    InputGrid_RowColChange(GridIndex);
    grid.setFocus();
    SetTag("");
}

void DesListRC::Form_Unload()
{
    // Every step runs; the form goes even when one of them fails.
    auto step = [this](auto&& action) { korvel::Guarded(this, action); };
    step([&] { ui::LastWorkAreaPlace(Name()) = core::FormFrame(*this).pos(); });
    step([&] {
        if (core::ActiveInputForm() == this) core::SetActiveInputForm(nullptr);
    });
    step([&] {
        if (ui::InputModelViewRegistered()) ui::TheInputModelView().SetMouseInputTarget();
    });
    step([&] {
        if (ui::InputFormHostRegistered()) ui::TheInputFormHost().MemberListUnloaded();
    });
    FinishUnload();
}

bool DesListRC::CloseForm()
{
    if (!m_answered) m_opener.SetTag("END");
    m_answered = true;
    return true;
}

void DesListRC::Answer(const std::string& tag)
{
    m_opener.SetTag(tag);
    m_answered = true;
    Unload();
}

void DesListRC::CANCEL_Click() { LeaveKeepingEdits("BACK"); }

void DesListRC::cmdEnd_Click() { LeaveKeepingEdits("END"); }

// --- Layout -------------------------------------------------------------------------------------

void DesListRC::PlaceExtraControls()
{
    // 戻る, 計算実行 and 終了 at the right, 既定値に戻す, 結果印刷 and 結果確認 at
    // the left, 50 twips apart; the left ones below when the window is too
    // narrow for one row.
    PlaceButtonRows({cmdDefault, cmdPrint, cmdKakunin}, {cmdCancel, cmdOK, cmdEnd});
}

// --- Rows ----------------------------------------------------------------------------------------

FlexGrid& DesListRC::Grid() const
{
    return *InputGrid[static_cast<std::size_t>(GridIndex)];
}

void DesListRC::CellTyped(int row, int col)
{
    if (Tag() == "Init") return;
    MarkTyped(row, col);
}

void DesListRC::MarkTyped(int row, int col)
{
    if (row < 1 || col < 1 || col == RcColRatio || col >= Grid().Cols()) return;
    if (static_cast<std::size_t>(row) >= m_design.RcMembers.size()) return;
    MarkTypedValue(m_design, core::CurrentModel, row, col);
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    korvel::ui::ShowTypedCell(Grid(), row, col, true);
}

void DesListRC::ShowTypedValues()
{
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    korvel::ui::ShowTypedRows(Grid(), m_design.RcMembers, Grid().Cols() - 1);
}

void DesListRC::RcMembersToGridRows()
{
    const std::vector<std::vector<std::string>> rows = rc::RcMembersToGridRows(m_design);
    FlexGrid& grid = Grid();
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    for (int r = 1; r < static_cast<int>(rows.size()) && r < grid.Rows(); ++r) {
        const auto& cells = rows[static_cast<std::size_t>(r)];
        // Every data cell is written, the empty ones included, so that a
        // cell never keeps a value the member no longer has.
        for (int c = 1; c < static_cast<int>(cells.size()) && c < grid.Cols(); ++c)
            grid.setTextMatrix(r, c, Q(zentil::NoSpc(cells[static_cast<std::size_t>(c)])));
    }
    grid.setRedraw(redraw);
    ShowTypedValues();
    // Rows that are not the ones designed (the defaults) show no ratio.
    if (m_ratiosWithheld) ShowNoRatios();
    else ShowRatiosOfDesignedRows(1, grid.Rows() - 1);
    if (grid.Row() >= 1 && grid.Col() >= 1) InputGrid_RowColChange(GridIndex);
}

bool DesListRC::RowIsDesigned(int r) const
{
    // Whether the member is in the next run changes nothing of its design.
    return m_designedRows.Holds(Grid(), r, {RcColRatio, RcColSkip});
}

// Only a run writes a ratio, and only beside the values it designed: a row
// typed into since shows no ratio (not yet designed) until the next run, or
// until its values are typed back; a text pasted or cut into the column
// never shows as a ratio.
void DesListRC::ShowRatiosOfDesignedRows(int top, int bottom)
{
    if (m_designedRows.Empty()) return;
    FlexGrid& grid = Grid();
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    const QString none = QString::fromStdString(rc::RcRatioText(0.0));
    for (int r = std::max(top, 1); r <= bottom && r < grid.Rows(); ++r) {
        const QString ratio = RowIsDesigned(r) ? m_designedRows.Text(r, RcColRatio) : none;
        if (grid.TextMatrix(r, RcColRatio) != ratio) grid.setTextMatrix(r, RcColRatio, ratio);
    }
}

void DesListRC::WithholdRatiosNoLongerCurrent()
{
    if (Unloaded() || m_designedRows.Empty() || core::ResultsAreCurrent()) return;
    m_ratiosWithheld = true;
    m_designedRows.Clear();
    ShowNoRatios();
    RedrawDesignDrawing();
}

void DesListRC::ShowNoRatios()
{
    const korvel::ui::OwnRowWriting own(m_renderingRows);
    korvel::ui::FillColumn(Grid(), RcColRatio, QString::fromStdString(rc::RcRatioText(0.0)));
}

void DesListRC::ForgetRatiosOfChangedRows()
{
    if (m_designedRows.Empty()) return;
    bool forgotten = false;
    std::vector<double>& ratio = m_design.RcRatio;
    for (int r = 1; r < Grid().Rows() && static_cast<std::size_t>(r) < ratio.size(); ++r) {
        if (RowIsDesigned(r)) continue;
        forgotten = forgotten || ratio[static_cast<std::size_t>(r)] != 0.0;
        ratio[static_cast<std::size_t>(r)] = 0.0;
    }
    if (forgotten && core::FileExists(RcRatioFilePath())) LoadSaveRcRatio(m_design, 1);
}

rc::RcGridTexts DesListRC::GridTexts() const
{
    const FlexGrid& grid = Grid();
    rc::RcGridTexts rows(static_cast<std::size_t>(grid.Rows()));
    for (int r = 0; r < grid.Rows(); ++r) {
        auto& row = rows[static_cast<std::size_t>(r)];
        row.resize(static_cast<std::size_t>(grid.Cols()));
        for (int c = 0; c < grid.Cols(); ++c) row[static_cast<std::size_t>(c)] = S(grid.TextMatrix(r, c));
    }
    return rows;
}

void DesListRC::SetGridTexts(const rc::RcGridTexts& rows)
{
    FlexGrid& grid = Grid();
    std::vector<std::pair<int, int>> changed;
    {
        const korvel::ui::OwnRowWriting own(m_renderingRows);
        const bool redraw = grid.Redraw();
        grid.setRedraw(false);
        for (int r = 1; r < static_cast<int>(rows.size()) && r < grid.Rows(); ++r) {
            const auto& row = rows[static_cast<std::size_t>(r)];
            for (int c = 0; c < static_cast<int>(row.size()) && c < grid.Cols(); ++c) {
                const QString text = Q(row[static_cast<std::size_t>(c)]);
                if (grid.TextMatrix(r, c) == text) continue;
                grid.setTextMatrix(r, c, text);
                changed.emplace_back(r, c);
            }
        }
        grid.setRedraw(redraw);
    }
    if (changed.empty()) return;
    // The cells the user's command changed hold typed values; the others keep
    // their marks.
    MarkChanged();
    for (const auto& [r, c] : changed) MarkTyped(r, c);
    ShowRatiosOfDesignedRows(1, grid.Rows() - 1);
}

void DesListRC::MoveTypedMarks(const std::vector<int>& from)
{
    // Row r takes the marks of row from[r] (0: an empty row, nothing typed
    // in it yet).
    std::vector<TypedMarks> moved(m_design.RcMembers.size());
    for (std::size_t r = 1; r < moved.size() && r < from.size(); ++r) {
        const int source = from[r];
        moved[r] = source >= 1 && static_cast<std::size_t>(source) < moved.size()
                       ? m_design.RcMembers[static_cast<std::size_t>(source)].Typed
                       : TypedMarks{true};
        moved[r].Known = true;
    }
    for (std::size_t r = 1; r < moved.size() && r < from.size(); ++r) m_design.RcMembers[r].Typed = moved[r];
    ShowTypedValues();
}

// --- Buttons ------------------------------------------------------------------------------------

void DesListRC::cmdDefault_Click()
{
    CommitEdit();
    RcDesign defaults = m_design;
    SetDefaultElementConditionRC(defaults, core::CurrentModel, m_resultForces);
    // The values typed into the rows go only when the user says so.
    if (!RowsAre(defaults) && ui::MsgBox(korvel::design::kDefaultsQuestion, ui::Buttons::YesNo, kCaption,
                                         ui::Icon::Question, 2) != ui::Answer::Yes)
        return;
    m_design.RcMembers = std::move(defaults.RcMembers);
    RcMembersToGridRows();
    // The defaults are kept on leaving as typed values are.
    MarkChanged();
}

bool DesListRC::RowsAre(RcDesign& design) const
{
    // A value typed as the model gives it is the user's all the same.
    for (std::size_t r = 1; r < m_design.RcMembers.size(); ++r)
        if (m_design.RcMembers[r].Typed.Columns != 0) return false;
    const std::vector<std::vector<std::string>> rows = rc::RcMembersToGridRows(design);
    const FlexGrid& grid = Grid();
    for (int r = 1; r < static_cast<int>(rows.size()) && r < grid.Rows(); ++r) {
        const auto& cells = rows[static_cast<std::size_t>(r)];
        for (int c = 1; c < static_cast<int>(cells.size()) && c < grid.Cols(); ++c) {
            if (c == RcColRatio) continue;
            if (S(grid.TextMatrix(r, c)) != zentil::NoSpc(cells[static_cast<std::size_t>(c)])) return false;
        }
    }
    return true;
}

void DesListRC::cmdKakunin_Click()
{
    if (!ui::DesignListingOffered(kListingName)) return;
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "4");
    analysis::TheResultTextViewer().ShowResultText();
}

void DesListRC::cmdPrint_Click()
{
    if (!ui::DesignListingOffered(kListingName)) return;
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "4");
    ui::ThePrintWindows().ShowPrintPreview();
}

void DesListRC::OK_Click()
{
    CommitEdit();
    // Members are designed only with the results of the model as it is now.
    if (!ui::ResultsOfferedForDesign()) return;
    if (!m_forcesRead) {
        // Zero forces would let every member pass.
        ui::MsgBox(kFt031Message, ui::Buttons::Ok, kCaption, ui::Icon::Critical);
        return;
    }
    if (!SaveGridRows({})) return;
    // The rows the answers leave out belong to this run alone, however it
    // ends (a question answered キャンセル included).
    struct ForgetLeftOut {
        std::vector<OtherSectionMember>& rows;
        std::vector<OtherMaterialMember>& others;
        ~ForgetLeftOut()
        {
            rows.clear();
            others.clear();
        }
    } forget{m_leftOut, m_otherMaterial};
    // A member is designed with the section the model was analysed with, and
    // with typed face lengths the model has not changed under, or left out
    // of the run, as the user chooses.
    const std::vector<OtherSectionMember> others = MembersWithOtherSections(m_design, core::CurrentModel);
    const std::vector<OtherSectionMember> changed = MembersWithChangedModel(m_design, core::CurrentModel);
    if (!others.empty() || !changed.empty()) {
        const ui::Answer answer = ui::MsgBox(korvel::design::ModelChangedQuestion(others, changed),
                                             ui::Buttons::YesNoCancel, kCaption, ui::Icon::Warning);
        if (answer != ui::Answer::Yes && answer != ui::Answer::No) return;
        if (answer == ui::Answer::Yes) {
            for (const OtherSectionMember& m : others) TakeModelSection(m_design, core::CurrentModel, m.Row);
            for (const OtherSectionMember& m : changed)
                TakeModelValues(m_design, core::CurrentModel, m_resultForces, m.Row);
            RcMembersToGridRows();
            if (!SaveGridRows({})) return;
        } else {
            m_leftOut = korvel::design::MembersOfBoth(others, changed);
        }
    }
    // Members whose analysed section is not B×D are not designed as RC,
    // unless the user gave them a section and says so.
    std::vector<OtherMaterialMember> otherMaterial;
    if (!AskOtherMaterial(MembersRunOnOtherMaterial(m_design, core::CurrentModel), "ＢｘＤ（鉄筋コンクリート）", kCaption,
                          otherMaterial))
        return;
    m_otherMaterial = WithOtherMaterial(MembersOfOtherMaterial(m_design, core::CurrentModel), otherMaterial);
    const bool ran = RunDesign();
    m_ratiosWithheld = false;
    if (ListingExists()) {
        cmdPrint->setEnabled(true);
        cmdKakunin->setEnabled(true);
        if (ui::InputFormHostRegistered()) ui::TheInputFormHost().DesignListingWritten(2);
    }
    m_designedRows.Clear();
    RcMembersToGridRows();
    m_designedRows.Note(Grid());
    RedrawDesignDrawing();
    if (!ran) return;
    cmdKakunin_Click();
}

bool DesListRC::SaveGridRows(const std::string& afterFault)
{
    FlexGrid& grid = Grid();
    const RcCellFault fault = RcGridToMembers(m_design.RcMembers, GridTexts(), m_design.RcCond.ICOL);
    if (fault.row != 0) {
        const auto& elements = core::CurrentModel.Elements;
        const int elemNo = static_cast<std::size_t>(fault.row) < elements.size()
                               ? elements[static_cast<std::size_t>(fault.row)].Elem
                               : fault.row;
        ui::MsgBox(RcOutOfRangeMessage(elemNo, fault.column) + afterFault, ui::Buttons::Ok, kCaption,
                   ui::Icon::Critical);
        grid.setCol(fault.column);
        grid.setRow(fault.row);
        EnsureCellVisible(grid);
        grid.setFocus();
        return false;
    }
    try {
        WriteRcMemberFile(m_design.RcMembers, m_design.Model.ElementCount);
    } catch (const KorvelError&) {
        ui::MsgBox("部材データファイルを保存できませんでした\n" + RcMemberFilePath().string() + afterFault, ui::Buttons::Ok,
                   kCaption, ui::Icon::Critical);
        return false;
    }
    m_rowsEdited = false;
    // Rows written that are not the rows designed go with no ratio: the next
    // visit and the drawing show them as not yet designed.
    ForgetRatiosOfChangedRows();
    return true;
}

void DesListRC::LeaveKeepingEdits(const std::string& tag)
{
    if (!KeepEdits(korvel::forms::LeaveAgainNote(tag == "BACK" ? "戻る" : "終了"))) return;
    Answer(tag);
}

bool DesListRC::KeepEdits(const std::string& againNote)
{
    CommitEdit();
    return m_leave.Keep(m_rowsEdited, [&] { return SaveGridRows(againNote); },
                        {RcMemberFilePath(), TypedMarksPath(RcMemberFilePath()), RcRatioFilePath()}, kCaption);
}

void DesListRC::closeEvent(QCloseEvent* event)
{
    // The close box, and the program closing the list, leave like 終了: the
    // rows typed since the last save are kept, or the list stays open after
    // saying why. Once the model the rows belong to is no longer the open
    // one, they are never written for another.
    if (!m_answered && !Unloaded() && !QCoreApplication::closingDown()) {
        bool stay = false;
        korvel::Guarded(this, [&] {
            stay = m_leave.ModelStillOpen() && !KeepEdits(korvel::forms::CloseAgainNote());
        });
        if (stay) {
            event->ignore();
            return;
        }
    }
    InpGridTemplate::closeEvent(event);
}

void DesListRC::MarkChanged()
{
    // The rows are design data, not the model's: an edit here withholds no
    // result (the template's Changed would).
    m_rowsEdited = true;
    m_leave.EditAccepted();
}

void DesListRC::RedrawDesignDrawing()
{
    // Only a design drawing window that is open is redrawn; none is made.
    if (!ui::DrawingWindowsRegistered()) return;
    ui::DrawingWindows& windows = ui::TheDrawingWindows();
    if (ui::OpenModelWindowCaption(windows, kRcDrawingCaption).empty()) return;
    windows.DrawModel(kRcDrawingCaption, -1);
}

// --- Typing ------------------------------------------------------------------------------------

bool DesListRC::TakesTyping(int col) { return col < RcColSkip || col > RcColKind; }

ui::ColumnRule DesListRC::ColumnRuleOf(int, int col) const
{
    if (!TakesTyping(col)) return {"", 0};
    return {kNumberClass, kNumberLength};
}

bool DesListRC::InputGrid_KeyPress(int KeyAscii)
{
    // Enter opens the typing box only where typing is taken; every other
    // character is judged by the column's class.
    return !(KeyAscii == 13 && !TakesTyping(Grid().Col()));
}

bool DesListRC::StartEdit(int KeyAscii)
{
    FlexGrid& grid = Grid();
    EnsureCellVisible(grid);
    if (!TakesTyping(grid.Col()) || grid.Row() < 1) return false;
    if (KeyAscii != 0 && !ui::CharAllowed(KeyAscii, kNumberClass)) return false;
    int key = KeyAscii == 0 ? 13 : KeyAscii;
    emit grid.KeyPress(key);
    return true;
}

void DesListRC::InputGrid_DblClick(int Index)
{
    FlexGrid& grid = Grid();
    // A double click on an element number is two clicks that open its dialog.
    const QModelIndex at = grid.indexAt(m_lastPress);
    if (at.isValid() && at.column() < grid.FixedCols()) return;
    if (!TakesTyping(grid.Col())) return;
    InpGridTemplate::InputGrid_DblClick(Index);
}

void DesListRC::InputGrid_RowColChange(int Index)
{
    InpGridTemplate::InputGrid_RowColChange(Index);
    // The edit line of a column without typing only shows the cell.
    InputEditBox->setReadOnly(!TakesTyping(Grid().Col()));
}

bool DesListRC::eventFilter(QObject* watched, QEvent* event)
{
    FlexGrid& grid = Grid();
    if (watched == &grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers() == Qt::NoModifier && !InputGrid_KeyPress(13)) return true;
    }
    if (watched == grid.horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        korvel::Guarded(this, [&] {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int button = mouse->button() == Qt::RightButton ? 2 : mouse->button() == Qt::LeftButton ? 1 : 4;
            InputGrid_MouseUp(button, 0, mouse->position().toPoint().x(), -1);
        });
        return false;
    }
    return InpGridTemplate::eventFilter(watched, event);
}

// --- Mouse ------------------------------------------------------------------------------------------

namespace {

// True when x (in the cell area) lies on the element-number column, which
// stays at the left however far the grid is scrolled.
bool IsNumberColumn(const FlexGrid& grid, int x)
{
    const int c = grid.columnAt(x);
    return c >= 0 && c < grid.FixedCols();
}

}  // namespace

void DesListRC::InputGrid_MouseUp(int Button, int, int X, int Y)
{
    // The right button's press popped up the Edit menu, which takes its release.
    if (Button == 2) return;
    FlexGrid& grid = Grid();
    const bool heading = Y < 0;
    const bool numberColumn = grid.Cols() > 1 && IsNumberColumn(grid, X);
    if (numberColumn) {
        // The element number: the member's dialog (the heading names no member).
        if (heading) return;
        const int r = grid.rowAt(Y);
        if (r < 1) return;
        if (grid.Row() != r) grid.setRow(r);
        EditMember(r);
        return;
    }
    // A release on the heading row leaves the current cell where it was; it
    // acts on the column under the pointer.
    const int c = heading ? grid.columnAt(X) : grid.Col();
    const int r = grid.Row();
    if (r < 1) return;
    if (c == RcColSkip) {
        if (heading) {
            rc::RcGridTexts rows = GridTexts();
            RcSwitchAllSkips(rows);
            SetGridTexts(rows);
        } else {
            grid.setTextMatrix(r, c, Q(RcSwitchedSkipText(S(grid.TextMatrix(r, c)))));
        }
    } else if (c == RcColKind) {
        grid.setTextMatrix(r, c, Q(RcSwitchedKindText(S(grid.TextMatrix(r, c)))));
    } else {
        return;
    }
    InputGrid_RowColChange(GridIndex);
}

void DesListRC::InputGrid_MouseDown(int Button, int, int X, int Y)
{
    m_lastPress = QPoint(X, Y);
    if (Button != 2) return;
    FlexGrid& grid = Grid();
    if (grid.Cols() > 1 && IsNumberColumn(grid, X)) {
        // The row under the pointer, the last one below the last row's top.
        const int last = grid.Rows() - 1;
        int row = grid.rowAt(Y);
        if (last >= 1 && Y >= grid.rowViewportPosition(last)) row = last;
        if (row >= 1) {
            grid.setRow(row);
            grid.setCol(1);
            grid.setRowSel(row);
            grid.setColSel(grid.Cols() - 1);
        }
    }
    PopupEditMenu(grid.viewport()->mapToGlobal(QPoint(X, Y)));
}

void DesListRC::EditMember(int r)
{
    FlexGrid& grid = Grid();
    if (r < 1 || r >= grid.Rows()) return;
    CommitEdit();
    rc::RcGridTexts rows = GridTexts();
    const int columns = grid.Cols();
    const std::vector<std::string> buf = RcHandOverTexts(rows, r, columns);
    const std::string passedKind = rows[static_cast<std::size_t>(r)].size() > RcColKind
                                       ? rows[static_cast<std::size_t>(r)][RcColKind]
                                       : std::string();
    HandOverSection section;
    core::SaveSettingIni(kHandOverApplication, kHandOverSection, "ID", numtext::ShortForm(r));
    const int count = static_cast<int>(buf.size()) - 1;
    for (int n = 1; n <= count; ++n)
        core::SaveSettingIni(kHandOverApplication, kHandOverSection, "BUF" + numtext::ShortForm(n),
                             buf[static_cast<std::size_t>(n)]);
    core::SaveSettingIni(kHandOverApplication, kHandOverSection, "BUFNUM", numtext::ShortForm(count));
    SetTag("");
    FormTag answer(*this);
    ShowMemberDialog(answer, m_design, this);
    if (Tag() != "X") return;
    SetTag("");
    std::vector<std::string> back(1);
    for (int n = 1; n <= count; ++n)
        back.push_back(core::GetSettingIni(kHandOverApplication, kHandOverSection, "BUF" + numtext::ShortForm(n), ""));
    RcTakeBackHandOver(rows, r, columns, passedKind, back);
    SetGridTexts(rows);
    InputGrid_RowColChange(GridIndex);
}

bool DesListRC::SetMouseData(const std::vector<int>& ModelDat)
{
    bool result = false;
    korvel::Guarded(this, [&] {
        if (core::OpenModelView.Elements.size() <= 1) return;
        FlexGrid& grid = Grid();
        for (std::size_t i = 1; i < ModelDat.size(); ++i) {
            const int r = RcRowOfElement(GridTexts(), ModelDat[i]);
            if (r < 1) continue;
            if (drawing::PickFromDesignList == 1) {
                grid.setRow(r);
                EditMember(r);
            } else {
                grid.setTextMatrix(r, RcColSkip, "実行");
            }
        }
        InputGrid_RowColChange(GridIndex);
        result = true;
    });
    return result;
}

// --- Edit commands -----------------------------------------------------------------------------------

void DesListRC::mnuAddLine_Click()
{
    korvel::Guarded(this, [&] {
        CommitEdit();
        FlexGrid& grid = Grid();
        rc::RcGridTexts rows = GridTexts();
        RcInsertRow(rows, core::CurrentModel, grid.Row());
        // The marks go with the values the rows move.
        std::vector<int> from(static_cast<std::size_t>(grid.Rows()));
        for (int r = 1; r < grid.Rows(); ++r)
            from[static_cast<std::size_t>(r)] = r < grid.Row() ? r : r == grid.Row() ? 0 : r - 1;
        MoveTypedMarks(from);
        SetGridTexts(rows);
        InputGrid_RowColChange(GridIndex);
        grid.setFocus();
    });
}

void DesListRC::mnuDelLine_Click()
{
    korvel::Guarded(this, [&] {
        CommitEdit();
        FlexGrid& grid = Grid();
        rc::RcGridTexts rows = GridTexts();
        RcDeleteRows(rows, core::CurrentModel, grid.Row(), grid.RowSel());
        // The marks go with the values the rows move.
        const int last = grid.Rows() - 1;
        const int a = std::clamp(std::min(grid.Row(), grid.RowSel()), 1, std::max(last, 1));
        const int b = std::clamp(std::max(grid.Row(), grid.RowSel()), 1, std::max(last, 1));
        std::vector<int> from(static_cast<std::size_t>(grid.Rows()));
        for (int r = 1; r <= last; ++r) {
            const int source = r < a ? r : r + (b - a + 1);
            from[static_cast<std::size_t>(r)] = source <= last ? source : 0;
        }
        MoveTypedMarks(from);
        SetGridTexts(rows);
        InputGrid_RowColChange(GridIndex);
        grid.setFocus();
    });
}

}  // namespace korvel::design::rc::forms
