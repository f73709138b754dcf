// The result CSV export dialog.
#include "ui/results/frmCsvFile.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/analysed_model.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "platform/qt/focus.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "results/csv_export.h"
#include "platform/qt/frmIcon.h"

// Builds the CSV export dialog and runs it from the folder choice to the written files. The
// constructor makes the controls, connects them, and fills in the project folder and a base name
// derived from the model file. The controls themselves hold the state: Label2 the folder, Text1
// the base name, Check1 the kinds of result wanted. OK_Click gathers them into one request for
// ExportResultCsv, but only while an analysed model is to be had. Clicks run through Guarded, and
// eventFilter turns Enter in the name box into a move to the next control.
frmCsvFile::frmCsvFile(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCsvFile"));
    setWindowTitle(QStringLiteral("CSVファイル出力"));
    setWindowIcon(frmIcon::Icon());

    Label1[0] = new QLabel(QStringLiteral("出力先フォルダ指定"), this);
    Label1[1] = new QLabel(QStringLiteral("ファイル名"), this);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFrameShape(QFrame::Panel);
    Label2->setFrameShadow(QFrame::Sunken);
    Label2->setMinimumWidth(360);
    CmndRef = new QPushButton(QStringLiteral("参照"), this);
    CmndRef->setObjectName(QStringLiteral("CmndRef"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);

    Frame1 = new QGroupBox(QStringLiteral("CSVファイル出力する解析結果項目"), this);
    // The index ties the arrays together: row 0 is displacements, 1 forces and 2 reactions, the
    // order in which OK_Click reads Check1.
    const char* checks[3] = {"変位結果データ", "応力結果データ", "反力結果データ"};
    const char* suffixes[3] = {"_D.CSV", "_S.CSV", "_R.CSV"};
    auto* items = new QGridLayout(Frame1);
    for (int i = 0; i < 3; ++i) {
        Check1[i] = new QCheckBox(QString::fromUtf8(checks[i]), Frame1);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        Label3[i] = new QLabel(Frame1);
        Label3[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label4[i] = new QLabel(QString::fromUtf8(suffixes[i]), Frame1);
        items->addWidget(Check1[i], i, 0);
        items->addWidget(Label3[i], i, 1);
        items->addWidget(Label4[i], i, 2);
    }
    items->setColumnStretch(1, 1);
    // With no gap between the columns, the right-aligned name and its suffix read as one file
    // name: "bridge" beside "_D.CSV" shows as bridge_D.CSV.
    items->setHorizontalSpacing(0);
    items->addItem(new QSpacerItem(16, 0), 0, 3);
    CmndSelect[0] = new QPushButton(QStringLiteral("全選択"), this);
    CmndSelect[1] = new QPushButton(QStringLiteral("全解除"), this);
    OK = new QPushButton(QStringLiteral("保存"), this);
    OK->setObjectName(QStringLiteral("OK"));
    CANCEL = new QPushButton(QStringLiteral("戻る"), this);
    CANCEL->setObjectName(QStringLiteral("CANCEL"));
    // A push button in a QDialog is an auto-default button unless told otherwise, and Enter could
    // then click one of these.
    for (QPushButton* b : {CmndRef, CmndSelect[0], CmndSelect[1], OK, CANCEL}) b->setAutoDefault(false);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Label2, 1);
    folderRow->addWidget(CmndRef);
    auto* selectRow = new QHBoxLayout;
    selectRow->addStretch();
    selectRow->addWidget(CmndSelect[0]);
    selectRow->addWidget(CmndSelect[1]);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(OK);
    buttonRow->addWidget(CANCEL);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Label1[0]);
    outer->addLayout(folderRow);
    outer->addWidget(Label1[1]);
    outer->addWidget(Text1);
    outer->addWidget(Frame1);
    outer->addLayout(selectRow);
    outer->addLayout(buttonRow);

    // Cancelling gives a null QString, which becomes the empty string that CmndRef_Click takes as
    // no choice.
    SelForderDialog1 = [](QWidget* owner, const std::string& start) {
        return QFileDialog::getExistingDirectory(owner, QString(), QString::fromStdString(start)).toStdString();
    };

    // Each change of the name is repeated in all three rows, without its outer blanks; the text in
    // the box itself stays as typed.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString shown = QString::fromStdString(korvel::zentil::TrimBlanks(text.toStdString()));
        for (QLabel* label : Label3) label->setText(shown);
    });
    connect(CmndRef, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { CmndRef_Click(); }); });
    for (int i = 0; i < 2; ++i) {
        connect(CmndSelect[i], &QPushButton::clicked, this,
                [this, i] { korvel::Guarded(this, [&] { CmndSelect_Click(i); }); });
    }
    connect(OK, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { OK_Click(); }); });
    connect(CANCEL, &QPushButton::clicked, this, [this] { korvel::Guarded(this, [&] { close(); }); });

    // Form_Load.
    for (QCheckBox* check : Check1) check->setChecked(true);
    Label2->setText(QString::fromStdString(korvel::core::DataRoot + korvel::core::ProjectFolder));
    // This has to come after the textChanged connection, since it is the signal from this call
    // that first fills the three Label3 names.
    Text1->setText(QString::fromStdString(korvel::results::CsvBaseNameFor(korvel::core::ModelFile)));
    adjustSize();
    korvel::zentil::CenterForm(*this);
}

// The picker opens at the folder shown now. An unset picker counts as cancelled, and then the
// folder stays as it was.
void frmCsvFile::CmndRef_Click()
{
    const std::string start = korvel::zentil::TrimBlanks(Label2->text().toStdString());
    const std::string chosen = SelForderDialog1 ? SelForderDialog1(this, start) : std::string();
    if (!chosen.empty()) Label2->setText(QString::fromStdString(korvel::zentil::TrimBlanks(chosen)));
}

// Index 0 is the select-all button, and any other index clears: a click on CmndSelect[1] passes 1,
// so each box gets false.
void frmCsvFile::CmndSelect_Click(int index)
{
    for (QCheckBox* check : Check1) check->setChecked(index == 0);
}

void frmCsvFile::OK_Click()
{
    // Only the results of the model as it is now are written out, in the
    // units and with the nodes of the model analysed.
    const std::optional<korvel::core::AnalysisModelRec> model = korvel::analysis::AnalysedModel();
    // The optional is dereferenced further down, so the empty case has to leave here; the dialog
    // stays open and nothing is exported.
    if (!model) {
        korvel::ui::MsgBox(korvel::core::ResultsNotCurrentText, korvel::ui::Buttons::Ok, windowTitle().toStdString(),
                           korvel::ui::Icon::Warning);
        return;
    }
    korvel::results::CsvRequest request;
    request.Folder = Label2->text().toStdString();
    request.BaseName = Text1->text().toStdString();
    request.Displacements = Check1[0]->isChecked();
    request.Forces = Check1[1]->isChecked();
    request.Reactions = Check1[2]->isChecked();
    const std::string message = korvel::results::ExportResultCsv(request, *model, korvel::core::AnalysisWorkFolder);
    // The export reports success and failure alike as a text, so comparing it with CsvDoneMessage
    // is what picks the icon. The dialog stays open afterwards, ready for another folder or name.
    korvel::ui::MsgBox(message, korvel::ui::Buttons::Ok, windowTitle().toStdString(),
                       message == korvel::results::CsvDoneMessage ? korvel::ui::Icon::Information
                                                                  : korvel::ui::Icon::Warning);
}

bool frmCsvFile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true ends the
        // event here, so neither the line edit nor the dialog acts on it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            korvel::Guarded(this, [&] { korvel::FocusNextControl(*this); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
