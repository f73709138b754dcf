// The control data form.
#include "ui/input/InpCONT.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/fileops.h"
#include "core/forms/form_items.h"
#include "core/forms/form_placement.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/qt/guarded.h"
#include "platform/strconv.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "ui/input/input_form_font.h"
#include "ui/input/input_form_host.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
namespace fs = std::filesystem;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The number of a card field; NaN for a value that is no number at all.
double FieldNumber(const core::KeywordRecord& card, int field)
{
    if (field >= static_cast<int>(card.Fields.size()) || field > card.Count) return 0;
    try {
        return korvel::numtext::Val(core::FieldText(card.Fields[static_cast<std::size_t>(field)]));
    } catch (const korvel::KorvelError&) {
        return std::numeric_limits<double>::infinity();
    }
}

QVariant WholeNumber(double value)
{
    if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 1e9) return {};
    return QVariant(static_cast<qlonglong>(value));
}

}  // namespace

InpCONT::InpCONT(QWidget* parent) : SingleRecordForm("InpCONT", "コントロール", 5535, 3900, parent)
{
    const ui::Twips tw(*this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(tw.X(120), tw.Y(60), tw.X(5175), tw.Y(2880));

    struct Row {
        int index;
        const char* label;
        std::vector<std::pair<std::string, int>> entries;
    };
    std::vector<std::pair<std::string, int>> counts;
    for (int n = 1; n <= 20; ++n)
        counts.emplace_back(korvel::StrConvText(korvel::zentil::NoSpc(korvel::numtext::ShortForm(n)), korvel::kStrConvWide), n);
    const Row rows[4] = {
        {0, "解析タイプ番号", {{"1：一般任意平面骨組み", 1}, {"2：同一変形条件付平面骨組み", 2}, {"3：平面格子梁", 3}}},
        {3, "傾斜ローラの有無", {{"0：無し", 0}, {"1：有り", 1}}},
        {1, "最大荷重ケース", counts},
        {2, "入力リスト出力", {{"0：出力しない", 0}, {"1：出力する", 1}}},
    };
    QWidget* previous = nullptr;
    for (int r = 0; r < 4; ++r) {
        const Row& row = rows[r];
        auto* label = new QLabel(Q(row.label), Frame1);
        label->setObjectName(QString("Label1_%1").arg(row.index));
        label->setGeometry(tw.X(240), tw.Y(330 + r * 480), tw.X(1800), tw.Y(300));
        auto* combo = new QComboBox(Frame1);
        combo->setObjectName(QString("Combo1_%1").arg(row.index));
        combo->setEditable(false);
        combo->setGeometry(tw.X(2040), tw.Y(300 + r * 480), tw.X(2900), tw.Y(330));
        for (const auto& [text, data] : row.entries) combo->addItem(Q(text), data);
        combo->setCurrentIndex(-1);
        Label1[static_cast<std::size_t>(row.index)] = label;
        Combo1[static_cast<std::size_t>(row.index)] = combo;
        const int index = row.index;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, index](int chosen) {
            if (chosen < 0) return;
            korvel::Guarded(this, [&] { Combo1_Click(index); });
        });
        if (previous != nullptr) setTabOrder(previous, combo);
        previous = combo;
    }
    setTabOrder(previous, CANCEL);

    Label2 = new QLabel(Frame1);
    Label2->setObjectName("Label2");
    Label2->setGeometry(tw.X(120), tw.Y(2250), tw.X(5000), tw.Y(520));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    CANCEL->setGeometry(tw.X(120 + 5175 - 1230), tw.Y(3030), tw.X(1230), tw.Y(375));
    SavedLoadCaseCount = 0;
    LoadCaseCountChanged = false;
}

void InpCONT::SetRollerRow(int analysisType)
{
    if (analysisType == 3) {
        Combo1[3]->setCurrentIndex(0);
        Combo1[3]->setEnabled(false);
        Label2->setText(GridNote);
    } else {
        Combo1[3]->setEnabled(true);
        Label2->setText(RollerNote);
    }
}

void InpCONT::FillControls(core::KeywordRecord* card)
{
    SavedLoadCaseCount = 0;
    if (card != nullptr) {
        if (card->Count < 4) {
            card->Fields.resize(5, std::monostate{});
            card->Fields[4] = std::string("0");
            card->Count = 4;
            Changed = true;
        }
        for (int i = 0; i < 4; ++i) core::SelectComboByItemData(Combo1[static_cast<std::size_t>(i)], WholeNumber(FieldNumber(*card, i + 1)));
        const auto count = korvel::numtext::TryRoundInt16(FieldNumber(*card, 2));
        SavedLoadCaseCount = count.value_or(0);
    }
    // The roller row follows the type the model holds, not the one just read.
    SetRollerRow(core::CurrentModel.AnalysisType);
    Combo1[0]->setFocus();
}

void InpCONT::Combo1_Click(int Index)
{
    // The program's own choices outside the first fill come here too: type 3
    // choosing "0：無し" in the roller list, and the empty lists chosen before
    // the card is saved. They count as the user's choices.
    if (Initialising()) return;
    Changed = true;
    const int chosen = Combo1[static_cast<std::size_t>(Index)]->currentData().toInt();
    core::AnalysisModelRec& model = core::CurrentModel;
    switch (Index) {
    case 0:
        model.AnalysisType = static_cast<std::int16_t>(chosen);
        SetRollerRow(chosen);
        break;
    case 1:
        LoadCaseCountChanged = chosen != SavedLoadCaseCount;
        model.LoadCaseCount = chosen;
        break;
    case 2:
        model.InputListFlag = static_cast<std::int16_t>(chosen);
        break;
    case 3:
        model.InclinedRollerFlag = static_cast<std::int16_t>(chosen);
        break;
    default:
        return;
    }
    if (model.AnalysisType != 0 && model.LoadCaseCount != 0 && ui::InputFormHostRegistered())
        ui::TheInputFormHost().ControlDataChosen();
    if (LoadCaseCountChanged) DeleteAnalysisResults();
}

void InpCONT::DeleteAnalysisResults()
{
    if (core::AnalysisWorkFolder.empty()) return;
    const fs::path folder = core::FsPath(core::AnalysisWorkFolder);
    std::error_code ec;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f') || (name[1] != 'T' && name[1] != 't')) continue;
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind)) continue;
        names.push_back(it->path());
    }
    std::string failed;
    for (const fs::path& file : names) {
        std::error_code removeError;
        fs::remove(file, removeError);
        if (removeError && failed.empty()) failed = file.filename().string();
    }
    if (!failed.empty()) ui::MsgBox("解析結果ファイル " + failed + " を削除できません", ui::Buttons::Ok, "コントロール");
}

bool InpCONT::ValidateFields()
{
    for (int i : {0, 1}) {
        if (Combo1[static_cast<std::size_t>(i)]->currentIndex() < 0) {
            ShowProblem(Label1[static_cast<std::size_t>(i)]->text().toStdString() + "の入力は省略できません",
                        Combo1[static_cast<std::size_t>(i)]);
            return false;
        }
    }
    return true;
}

bool InpCONT::CutMemberLoads()
{
    // An open member-load form saves first; when it refuses (its data fail
    // their check) both forms stay open and nothing is written.
    for (core::InputForm* form : core::OpenInputForms()) {
        if (form->Name() != "InpELOD") continue;
        if (!form->CloseForm()) return false;
        if (auto* widget = dynamic_cast<QWidget*>(form)) core::FormFrame(*widget).close();
        break;
    }
    core::LoadSaveKeywordFile(0, "ELOD");
    const int count = Combo1[1]->currentData().toInt();
    std::vector<core::KeywordRecord> kept(1);
    for (std::int32_t i = 1; i <= core::KeywordRecordCount; ++i) {
        const core::KeywordRecord& card = core::KeywordRecords[static_cast<std::size_t>(i)];
        if (FieldNumber(card, 1) > count) continue;  // a load case beyond the count
        kept.push_back(card);
    }
    core::KeywordRecordCount = static_cast<std::int32_t>(kept.size()) - 1;
    core::KeywordRecords = std::move(kept);
    core::LoadSaveKeywordFile(1, "ELOD");
    return true;
}

bool InpCONT::BeforeSave()
{
    if (LoadCaseCountChanged) {
        try {
            if (!CutMemberLoads()) return false;
        } catch (const korvel::KorvelError& error) {
            ui::MsgBox(error.what(), ui::Buttons::Ok, "コントロール");
            return false;
        }
    }
    if (Combo1[2]->currentIndex() < 0) Combo1[2]->setCurrentIndex(0);
    if (Combo1[3]->currentIndex() < 0) Combo1[3]->setCurrentIndex(0);
    return true;
}

std::vector<std::string> InpCONT::CardFields() const
{
    std::vector<std::string> fields;
    for (const QComboBox* combo : Combo1) fields.push_back(korvel::numtext::ShortForm(combo->currentData().toInt()));
    return fields;
}

void InpCONT::BeforeUnload()
{
    if (core::InputMenuPanelRegistered()) core::RefreshInputMenu();
}
